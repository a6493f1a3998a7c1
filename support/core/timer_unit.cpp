/*
 * Runs a system timer on the unit's own window and turns its WM_TIMER messages into tick events.
 * Creation and interval writes both go through Restart, which needs the window to exist already.
 * The interval in own_ outlasts each restart and is what a property read returns.
 */
#include "timer_unit.h"

#include "../../runtime/ids.h"

namespace core {
namespace {
constexpr wchar_t kTimerClass[] = L"QuorvaneTimer";
}

TimerUnit::TimerUnit(LoadedWindow& window, const UnitDefinition& definition, TimerSettings settings)
    : Unit(window, definition), own_(settings) {}

bool TimerUnit::CreateUnitWindow(HWND parent, DWORD style) {
    RegisterUnitClass(kTimerClass, 0, nullptr, nullptr);
    const UnitDefinition& place = settings();
    if (CreateOwnedWindow(0, kTimerClass, L"", style, place.left, place.top, place.width, place.height, parent) ==
        nullptr)
        return false;
    Restart();
    return true;
}

// An interval of 0 (or less) never ticks; a timer the system refuses never
// ticks either, and nothing is reported.
void TimerUnit::Restart() {
    // Stopping first lets a write of 0 end a running timer; a positive interval starts a full new
    // wait.
    KillTimer(hwnd(), kTimerId);
    if (own_.interval > 0) SetTimer(hwnd(), kTimerId, static_cast<UINT>(own_.interval), nullptr);
}

void TimerUnit::WriteOwnProperty(int index, int /*subIndex*/, PropertyValue value) {
    if (index != kTimerInterval) return;
    // The low word is read as signed: 0xFFFFFFFF becomes -1, which leaves the timer stopped.
    own_.interval = static_cast<std::int32_t>(value.low);
    Restart();
}

PropertyValue TimerUnit::ReadOwnProperty(int index, int /*subIndex*/) {
    return index == kTimerInterval ? IntegerValue(own_.interval) : PropertyValue{};
}

LRESULT TimerUnit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == kTimerId) RaiseEvent(rt::kEventTimerTick);
        return 0;
    case WM_DESTROY:
        // hwnd() is still set here, since WindowProc clears it only after WM_NCDESTROY.
        KillTimer(hwnd(), kTimerId);
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

}  // namespace core
