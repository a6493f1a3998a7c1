#pragma once
// The `HtmlViewer` unit type (超文本浏览框): a plain child window that hosts
// the system's web-browser control over its whole client area and shows web
// pages in it. The control's notifications become the unit's events 0 to 9.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "../core/unit.h"
#include "../format/htmlviewer_settings.h"
#include "ole_host.h"

namespace htmlview {

class HtmlViewerUnit final : public core::Unit, private BrowserEvents {
public:
    static constexpr wchar_t kClassName[] = L"QuorvaneHtmlViewer";

    HtmlViewerUnit(core::LoadedWindow& window, const core::UnitDefinition& definition, HtmlViewerSettings settings);
    ~HtmlViewerUnit() override;

    bool CreateUnitWindow(HWND parent, DWORD style) override;
    void WriteOwnProperty(int index, int subIndex, core::PropertyValue value) override;
    core::PropertyValue ReadOwnProperty(int index, int subIndex) override;
    bool PreTranslateMessage(MSG& message) override;

    // The hosted control's window; null when there is none.
    HWND controlWindow() const { return host_ ? host_->controlWindow() : nullptr; }
    // The hosted control; null when there is none.
    IWebBrowser2* browser() const { return host_ ? &host_->browser() : nullptr; }
    const HtmlViewerSettings& own() const { return own_; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSystemWindowGone() override;

private:
    void ApplyOffline();
    void ApplySilent();
    void ApplyFontSize();
    void Navigate();
    std::string CurrentUrl();
    std::string CurrentTitle();

    void OnSize();
    void OnSetFocus();
    void OnDestroy();

    // BrowserEvents
    bool OnBeforeNavigate(const std::wstring& url) override;
    void OnNavigateComplete(const std::wstring& url) override;
    void OnDownloadBegin() override;
    void OnProgressChange(long progress, long maximum) override;
    void OnDownloadComplete() override;
    void OnDocumentComplete(const std::wstring& url) override;
    void OnStatusTextChange(const std::wstring& text) override;
    void OnTitleChange(const std::wstring& title) override;
    void OnCommandStateChange(long command, bool enabled) override;
    bool OnNewWindow() override;

    // Raises an event during which `url` reads as the address it concerns.
    rt::EventResult RaiseWithUrl(int eventIndex, const std::wstring& url);

    HtmlViewerSettings own_;
    std::unique_ptr<BrowserHost> host_;
    std::string statusText_;                 // GBK, as the control last reported it
    std::string caption_;                    // GBK, the title last read
    std::optional<std::string> eventUrl_;    // GBK, while events 0, 1 and 5 run
    std::optional<std::string> eventTitle_;  // GBK, while event 7 runs
};

}  // namespace htmlview
