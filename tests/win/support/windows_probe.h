#pragma once
// Looking at windows from a test: finding them (in this or another process),
// pumping this thread's messages for a bounded time, reading an error box.

#include <windows.h>

#include <functional>
#include <string>

namespace testing_support {

// Handles this thread's messages for `milliseconds`.
void PumpMessages(DWORD milliseconds);
// Handles messages until `done` holds or `milliseconds` have passed; the result is `done()`.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds);

// A top-level window of process `processId` (any process for 0) whose caption
// is `caption`, waiting up to `milliseconds`; null when none appears.
HWND WaitForTopLevelWindow(const std::wstring& caption, DWORD processId, DWORD milliseconds);

std::wstring WindowText(HWND hwnd);
std::wstring ClassName(HWND hwnd);

// The runtime's error box: a dialog captioned "错误" of `processId`.
struct ErrorBox {
    HWND hwnd = nullptr;
    std::wstring text;   // the message text
    bool hasStopIcon = false;
    int buttonCount = 0;
};
ErrorBox WaitForErrorBox(DWORD processId, DWORD milliseconds);
// Presses the box's OK button.
void DismissErrorBox(const ErrorBox& box);

// UTF-8 (test sources) to wide.
std::wstring Wide(const char* utf8);

}  // namespace testing_support
