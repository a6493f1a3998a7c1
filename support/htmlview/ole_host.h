#pragma once
// An OLE container for one instance of the system's web-browser control
// (CLSID_WebBrowser), in-place active over the whole client area of a host
// window, with a DWebBrowserEvents2 sink that passes the control's
// notifications on.

#include <windows.h>
#include <exdisp.h>
#include <oleidl.h>

#include <memory>
#include <string>

#include "com_ptr.h"

namespace htmlview {

// What the host hears from its control. Texts are the control's own (wide).
class BrowserEvents {
public:
    // false cancels the navigation.
    virtual bool OnBeforeNavigate(const std::wstring& url) = 0;
    virtual void OnNavigateComplete(const std::wstring& url) = 0;
    virtual void OnDownloadBegin() = 0;
    virtual void OnProgressChange(long progress, long maximum) = 0;
    virtual void OnDownloadComplete() = 0;
    virtual void OnDocumentComplete(const std::wstring& url) = 0;
    virtual void OnStatusTextChange(const std::wstring& text) = 0;
    virtual void OnTitleChange(const std::wstring& title) = 0;
    virtual void OnCommandStateChange(long command, bool enabled) = 0;
    // false cancels the new window.
    virtual bool OnNewWindow() = 0;

protected:
    ~BrowserEvents() = default;
};

class ControlSite;
class EventSink;

class BrowserHost {
public:
    // Creates the control in `host` over its whole client area, in-place
    // active, and connects `events`. Null when the control cannot be created
    // or activated there, or offers no IWebBrowser2; nothing is left behind.
    static std::unique_ptr<BrowserHost> Create(HWND host, BrowserEvents& events);

    // Disconnects the sink, deactivates and closes the control, withdraws
    // the client site and destroys the control's window if it is still there.
    ~BrowserHost();
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    IWebBrowser2& browser() const { return *browser_.get(); }
    // The control's own window; null once it is gone.
    HWND controlWindow() const;

    // Places the control at the host's client origin with the client size.
    void FitToHost();
    void Focus();
    // The control's chance to translate a key message (true: it has).
    bool TranslateAccelerator(MSG& message);

private:
    BrowserHost() = default;

    HWND host_ = nullptr;
    HWND control_ = nullptr;
    ComPtr<ControlSite> site_;
    ComPtr<IOleObject> object_;
    ComPtr<IOleInPlaceObject> inPlace_;
    ComPtr<IWebBrowser2> browser_;
    ComPtr<EventSink> sink_;
    ComPtr<IConnectionPoint> connection_;
    DWORD cookie_ = 0;
};

// The host's own COM objects (client sites and event sinks) that are still
// referenced by anyone: 0 once every control has let go of them.
long LiveHostObjects();

}  // namespace htmlview
