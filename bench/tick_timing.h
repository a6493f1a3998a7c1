#pragma once
// Times ticks of a 500 ms timer in process, the same way for the viewer and
// for the bare host: the timer message goes to the window procedure as the
// message loop would hand it over (DispatchMessageW), then the paint messages
// that the tick caused are handled. The system timer itself is stopped by the
// caller, so that only these ticks happen while timing.

#include <windows.h>

#include <vector>

namespace bench {

struct TickFigures {
    std::vector<double> whole;       // µs: dispatch and paints
    std::vector<double> dispatch;    // µs: the timer message's dispatch alone
    std::vector<double> paint;       // µs: the paint messages alone
    std::vector<long> allocations;   // operator new calls in one tick
    int paintMessages = 0;           // over all ticks
    double startUs = 0;              // µs from the program's entry point to its window shown
};

// µs since `from` (a QueryPerformanceCounter reading).
double MicrosecondsSince(LARGE_INTEGER from);

// Handles every message for `milliseconds` (the browser control's start-up among them).
void SettleFor(DWORD milliseconds);

// `ticks` timed ticks of timer `timerId` of `timerWindow`, after a few untimed ones.
TickFigures TimeTicks(HWND timerWindow, UINT_PTR timerId, int ticks);

// "name value" lines: medians, 99th percentiles and counts.
bool WriteFigures(const wchar_t* path, const TickFigures& figures);

}  // namespace bench
