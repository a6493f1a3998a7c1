/*
 * Keeps at most one notification icon, with owner_ recording the window it is registered under and
 * icon_ holding its handle while it is shown.
 */
#include "tray_icon.h"

#include <shellapi.h>

#include <cwchar>

#include "../format/gbk_text.h"
#include "gbk.h"

namespace core {

void TrayIcon::Show(HWND owner, UniqueIcon icon, const std::string& tipGbk) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = kIconId;
    data.uFlags = NIF_ICON | NIF_TIP;
    data.hIcon = icon.get();
    const std::wstring tip = GbkToWide(CutGbk(tipGbk, kTipLimit));
    // Copies at most one character less than the array holds, so the zeroed last element ends the
    // text.
    wcsncpy(data.szTip, tip.c_str(), sizeof data.szTip / sizeof data.szTip[0] - 1);
    const bool replacing = owner_ == owner;
    // Runs before owner_ changes, because Remove deletes by the old owner. If the add then fails,
    // no icon is left.
    if (owner_ != nullptr && !replacing) Remove();
    const bool taken = Shell_NotifyIconW(replacing ? NIM_MODIFY : NIM_ADD, &data) != FALSE;
    // An icon the shell did not add is not shown: the next request adds it again.
    if (!replacing && !taken) return;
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

}  // namespace core
