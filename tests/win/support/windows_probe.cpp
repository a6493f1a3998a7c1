/*
 * Finds and reads windows by polling while this thread's messages keep flowing. The waits all go
 * through PumpUntil, which empties the queue, tests a condition and sleeps briefly.
 * WaitForErrorBox builds on that: it finds the dialog by caption, walks its children for text and
 * buttons, and identifies the icon by comparing screen pixels with a freshly drawn one.
 */
#include "windows_probe.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testing_support {

void PumpMessages(DWORD milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
}

// The condition is tested only once the queue is empty, and at least once even when `milliseconds`
// is 0. A handler that runs long can carry the call past its deadline.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // The quit message has been taken off the queue here, so it is posted again for
                // the message loop further out, and the wait ends early.
                PostQuitMessage(static_cast<int>(message.wParam));
                return done();
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done()) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return done();
        // Sleeps at most 20 ms, because `done` may depend on another process that sends this
        // thread no message. With 50 ms left it waits up to 20, with 5 left up to 5.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 20)),
                                  QS_ALLINPUT);
    }
}

std::wstring WindowText(HWND hwnd) {
    // Zeroed, so a window that gives no answer reads as an empty caption. Longer text is cut to
    // 511 characters plus the terminator.
    wchar_t text[512] = {};
    // WM_GETTEXT works across processes; GetWindowText would not for controls of another process.
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, nullptr);
    return text;
}

std::wstring ClassName(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

namespace {

struct Search {
    const std::wstring* caption;
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    // TRUE carries the enumeration on. Testing the process first avoids sending a text request to
    // windows that cannot match.
    if (search->processId != 0 && owner != search->processId) return TRUE;
    if (WindowText(hwnd) != *search->caption) return TRUE;
    search->found = hwnd;
    return FALSE;
}

constexpr int kIconSize = 32;

std::vector<COLORREF> Pixels(HDC dc, int left, int top) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) pixels.push_back(GetPixel(dc, left + x, top + y));
    return pixels;
}

// An icon as a dialog draws it: at its top-left corner, on the button face.
std::vector<COLORREF> DrawnIcon(HICON icon) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kIconSize, kIconSize);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const RECT all{0, 0, kIconSize, kIconSize};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    DrawIconEx(dc, 0, 0, icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    std::vector<COLORREF> pixels = Pixels(dc, 0, 0);
    // A bitmap must be out of the device context before it can be deleted.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Another process's icon handle means nothing here: compare what the screen shows.
bool ShowsIcon(HWND iconControl, LPCWSTR systemIcon) {
    RECT r{};
    GetWindowRect(iconControl, &r);
    HDC screen = GetDC(nullptr);
    // Reads the screen itself, so anything covering the control makes the exact comparison fail.
    const std::vector<COLORREF> shown = Pixels(screen, r.left, r.top);
    ReleaseDC(nullptr, screen);
    return shown == DrawnIcon(LoadIconW(nullptr, systemIcon));
}

}  // namespace

HWND WaitForTopLevelWindow(const std::wstring& caption, DWORD processId, DWORD milliseconds) {
    Search search{&caption, processId, nullptr};
    PumpUntil(
        [&] {
            EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        milliseconds);
    return search.found;
}

std::wstring Wide(const char* utf8) {
    // The length counts the terminator: "错误" gives 3, hence a string of 2. A failed conversion
    // gives 0 and an empty string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
    return wide;
}

ErrorBox WaitForErrorBox(DWORD processId, DWORD milliseconds) {
    ErrorBox box;
    box.hwnd = WaitForTopLevelWindow(Wide("错误"), processId, milliseconds);
    if (box.hwnd == nullptr) return box;
    for (HWND child = GetWindow(box.hwnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring cls = ClassName(child);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (_wcsicmp(cls.c_str(), L"Button") == 0) {
            ++box.buttonCount;
        } else if (_wcsicmp(cls.c_str(), L"Static") == 0) {
            if ((style & SS_TYPEMASK) == SS_ICON) {
                // Other tests' windows share the screen: raise the box above them, and give it
                // time to paint, before reading what it shows.
                for (int attempt = 0; attempt < 20 && !box.hasStopIcon; ++attempt) {
                    SetWindowPos(box.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                    PumpMessages(150);
                    // The second test rejects a match when both system icons look alike. Twenty
                    // rounds of 150 ms add up to about 3 s beyond `milliseconds`.
                    box.hasStopIcon = ShowsIcon(child, IDI_HAND) && !ShowsIcon(child, IDI_ASTERISK);
                }
            } else if (const std::wstring text = WindowText(child); !text.empty())
                box.text = text;
        }
    }
    return box;
}

void DismissErrorBox(const ErrorBox& box) {
    // Posted, not sent: the box may still be open when this returns.
    if (box.hwnd != nullptr) PostMessageW(box.hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

}  // namespace testing_support
