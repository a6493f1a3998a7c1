/*
 * Drives timer ticks by hand and measures them. TimeTicks sends the timer message straight to the
 * window procedure, handles the paints that follow, and reads the clock around both halves;
 * WriteFigures reduces the samples to medians and 99th percentiles. The replaced global operator
 * new feeds the allocation figures with a count for the whole process. The caller must be on the
 * thread that owns the windows, since PeekMessageW sees only its own thread's messages.
 */
#include "bench/tick_timing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

long allocationCount = 0;

double Microseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

int HandlePaints() {
    int handled = 0;
    MSG message{};
    // PM_REMOVE does not take away a WM_PAINT whose window still has an update region, so the loop
    // ends only once the window procedures have validated their areas.
    while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        DispatchMessageW(&message);
        ++handled;
    }
    return handled;
}

// Everything but timer messages, untimed, between two ticks.
void HandleOthers() {
    MSG message{};
    // WM_PAINT lies in the first range, so repaints left over from before are done here and not
    // charged to the next tick.
    while (PeekMessageW(&message, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
           PeekMessageW(&message, nullptr, WM_TIMER + 1, 0xFFFF, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Nearest rank on a sorted copy: of 5 values, 0.5 gives ceil(2.5) = 3, so index 2; of 4 values it
// gives index 1, the lower middle one.
template <class T>
T Percentile(std::vector<T> values, double fraction) {
    // With no timed ticks the figures come out as 0.
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

}  // namespace

// Counted, so that the figures show what a tick allocates. Built without
// exceptions, as the program is: no memory ends the process.
void* operator new(std::size_t size) {
    ++allocationCount;
    // malloc(0) may return null, which would pass for exhausted memory; asking for 1 byte avoids
    // that.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    std::abort();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace bench {

double MicrosecondsSince(LARGE_INTEGER from) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return Microseconds(from, Now(), frequency);
}

void SettleFor(DWORD milliseconds) {
    const ULONGLONG until = GetTickCount64() + milliseconds;
    MSG message{};
    while (GetTickCount64() < until) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Waits at most 10 ms, so the deadline is checked even when no message arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

TickFigures TimeTicks(HWND timerWindow, UINT_PTR timerId, int ticks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // The lParam must stay 0: DispatchMessageW would take another value for a timer callback and
    // call that instead of the window procedure.
    const MSG tick{timerWindow, WM_TIMER, timerId, 0, 0, {}};
    constexpr int kWarmUp = 20;
    TickFigures figures;
    // Negative rounds are the warm-up: with ticks = 3, i runs from -20 to 2 and only 0, 1 and 2
    // are recorded.
    for (int i = -kWarmUp; i < ticks; ++i) {
        HandleOthers();
        const long allocationsBefore = allocationCount;
        const LARGE_INTEGER start = Now();
        DispatchMessageW(&tick);
        const LARGE_INTEGER dispatched = Now();
        const int paints = HandlePaints();
        const LARGE_INTEGER painted = Now();
        if (i < 0) continue;
        figures.whole.push_back(Microseconds(start, painted, frequency));
        figures.dispatch.push_back(Microseconds(start, dispatched, frequency));
        figures.paint.push_back(Microseconds(dispatched, painted, frequency));
        figures.allocations.push_back(allocationCount - allocationsBefore);
        figures.paintMessages += paints;
    }
    return figures;
}

bool WriteFigures(const wchar_t* path, const TickFigures& figures) {
    FILE* out = _wfopen(path, L"wb");
    if (out == nullptr) return false;
    std::fprintf(out, "ticks %u\n", static_cast<unsigned>(figures.whole.size()));
    std::fprintf(out, "start_us %.0f\n", figures.startUs);
    std::fprintf(out, "tick_median_us %.1f\ntick_p99_us %.1f\n", Percentile(figures.whole, 0.5),
                 Percentile(figures.whole, 0.99));
    std::fprintf(out, "dispatch_median_us %.1f\ndispatch_p99_us %.1f\n", Percentile(figures.dispatch, 0.5),
                 Percentile(figures.dispatch, 0.99));
    std::fprintf(out, "paint_median_us %.1f\npaint_p99_us %.1f\n", Percentile(figures.paint, 0.5),
                 Percentile(figures.paint, 0.99));
    std::fprintf(out, "allocations_median %ld\n", Percentile(figures.allocations, 0.5));
    std::fprintf(out, "allocations_in_process %ld\n", allocationCount);
    std::fprintf(out, "paints_per_tick %.2f\n",
                 figures.whole.empty() ? 0.0 : static_cast<double>(figures.paintMessages) / figures.whole.size());
    // Closing writes out what is still buffered, so a failure there also makes the result false.
    return std::fclose(out) == 0;
}

}  // namespace bench
