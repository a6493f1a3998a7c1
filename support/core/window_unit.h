#pragma once
// The `window` unit type: the program window itself, a top-level window.

#include <windows.h>

#include <memory>

#include "../format/window_settings.h"
#include "tray_icon.h"
#include "unit.h"

namespace core {

class WindowUnit : public Unit {
public:
    WindowUnit(LoadedWindow& window, const UnitDefinition& definition, WindowSettings settings);

    bool CreateUnitWindow(HWND parent, DWORD style) override;
    void WriteOwnProperty(int index, int subIndex, PropertyValue value) override;
    PropertyValue ReadOwnProperty(int index, int subIndex) override;
    bool PreTranslateMessage(MSG& message) override;
    void ShowFromWrite() override { ShowAsSettingsSay(); }

    // The first showing and every later `visible` true: as `Placement` says.
    void ShowAsSettingsSay();

    const WindowSettings& own() const { return own_; }
    TrayIcon& trayIcon() { return tray_; }

    // Default window class for program windows.
    static constexpr wchar_t kDefaultClassName[] = L"QuorvaneProgramWindow";

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSystemWindowGone() override;

private:
    DWORD BuildStyle() const;
    void MakeIcons();
    void ApplyShape();
    void OnPaint();
    void OnSetFocus();
    void OnActivate(WPARAM wParam);
    void PassFocusTo(Unit* unit);

    WindowSettings own_;
    std::wstring caption_;
    std::string captionGbk_;
    UniqueIcon bigIcon_;
    UniqueIcon smallIcon_;
    HWND lastFocus_ = nullptr;
    TrayIcon tray_;
};

}  // namespace core
