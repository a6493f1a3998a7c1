#pragma once
// A window's one notification-area icon (icon id 100).

#include <windows.h>

#include <string>

#include "win_handles.h"

namespace core {

class TrayIcon {
public:
    static constexpr UINT kIconId = 100;
    // The tip holds at most this many bytes of GBK text.
    static constexpr std::size_t kTipLimit = 62;

    TrayIcon() = default;
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon() { Remove(); }

    // Adds the icon with its tip, or replaces the one shown. An icon the shell
    // refuses to add leaves none shown.
    void Show(HWND owner, UniqueIcon icon, const std::string& tipGbk);
    // Removes the icon shown, if any.
    void Remove();
    bool shown() const { return owner_ != nullptr; }

private:
    HWND owner_ = nullptr;
    UniqueIcon icon_;
};

}  // namespace core
