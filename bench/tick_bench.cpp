// The cost of one tick of the viewer's 500 ms timer, in process: the runtime
// is started with the program's own image (template, handlers, libraries) and
// its start-up window loaded, as the program's start routine does; then the
// timer unit's window is handed its timer message again and again, and the
// repaints that each tick causes are handled (tick_timing.h).
//
//   tick_bench.exe <ticks> <result file>

#include <windows.h>

#include <cstdlib>

#include "bench/tick_timing.h"
#include "runtime/runtime.h"
#include "support/core/loaded_window.h"
#include "support/core/runtime_state.h"
#include "support/core/timer_unit.h"
#include "viewer/main_window.h"

namespace {

HWND UnitWindow(rt::UnitId id) {
    core::LoadedWindow* window = core::Runtime::Get().FindWindow(viewer::kStartupWindowId);
    core::Unit* unit = window != nullptr ? window->FindUnit(id) : nullptr;
    return unit != nullptr ? unit->hwnd() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    LARGE_INTEGER entered;
    QueryPerformanceCounter(&entered);
    const int ticks = std::atoi(argv[1]);
    rt::StartRuntime();
    rt::LoadStartupWindow(viewer::kStartupWindowId);
    const double startUs = bench::MicrosecondsSince(entered);
    bench::SettleFor(1000);

    HWND timer1 = UnitWindow(viewer::kTimer1);
    HWND timer2 = UnitWindow(viewer::kTimer2);
    if (timer1 == nullptr || timer2 == nullptr) return 1;
    // Only the timed ticks: the system timers of both Timer units stop.
    KillTimer(timer1, core::TimerUnit::kTimerId);
    KillTimer(timer2, core::TimerUnit::kTimerId);

    bench::TickFigures figures = bench::TimeTicks(timer1, core::TimerUnit::kTimerId, ticks);
    figures.startUs = startUs;
    wchar_t path[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, argv[2], -1, path, MAX_PATH);
    const bool written = bench::WriteFigures(path, figures);

    if (HWND window = UnitWindow(viewer::kWindowUnit)) DestroyWindow(window);
    core::Runtime::Get().ExitStep();
    return written ? 0 : 1;
}
