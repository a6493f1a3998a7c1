#include "tray_icon.h"

#include <shellapi.h>

#include <cwchar>

#include "commands.h"
#include "gbk.h"
#include "icon_maker.h"
#include "loaded_window.h"
#include "messages.h"
#include "runtime_state.h"
#include "unit.h"
#include "window_unit.h"

namespace core {

std::string CutGbk(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = 0;
    while (end < limit) {
        const bool lead = IsDBCSLeadByteEx(kGbkCodePage, static_cast<BYTE>(text[end])) != 0;
        const std::size_t width = lead ? 2 : 1;
        if (end + width > limit) break;
        end += width;
    }
    return text.substr(0, end);
}

void TrayIcon::Show(HWND owner, UniqueIcon icon, const std::string& tipGbk) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = kIconId;
    data.uFlags = NIF_ICON | NIF_TIP;
    data.hIcon = icon.get();
    const std::wstring tip = GbkToWide(CutGbk(tipGbk, kTipLimit));
    wcsncpy(data.szTip, tip.c_str(), sizeof data.szTip / sizeof data.szTip[0] - 1);
    const bool replacing = owner_ == owner;
    if (owner_ != nullptr && !replacing) Remove();
    Shell_NotifyIconW(replacing ? NIM_MODIFY : NIM_ADD, &data);
    owner_ = owner;
    icon_ = std::move(icon);
}

void TrayIcon::Remove() {
    if (owner_ == nullptr) return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = kIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
    owner_ = nullptr;
    icon_.reset();
}

rt::ArgumentRecord SetTrayIconCommand(int count, const rt::ArgumentRecord* args) {
    // The first argument names the window by its window id alone.
    LoadedWindow* window = count >= 1 ? Runtime::Get().FindWindow(args[0].low) : nullptr;
    if (window == nullptr || !window->IsAlive()) ReportRuntimeError(0, messages::kReferencedUnitMissing);

    UniqueIcon icon;
    if (count >= 2 && args[1].typeTag != 0) {
        const Bytes data = ByteSetOf({args[1].low, args[1].high});
        icon = MakeIconFromFile(data, 16);
        if (!icon) icon = MakeIconFromFile(data, 32);
    }
    std::string tip;
    if (count >= 3 && args[2].typeTag != 0) tip = TextOf({args[2].low, args[2].high});

    TrayIcon& tray = window->windowUnit()->trayIcon();
    if (icon)
        tray.Show(window->hwnd(), std::move(icon), tip);
    else
        tray.Remove();
    return {};
}

}  // namespace core
