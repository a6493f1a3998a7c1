// The core support library's unit types.

#include "hyperlinker_unit.h"
#include "label_unit.h"
#include "runtime_state.h"
#include "timer_unit.h"
#include "window_unit.h"

namespace core {

// Each type number gets a MakeUnit instance that pairs the unit class with its own settings type,
// so a further core unit type needs its own line here.
void ConnectCoreLibrary() {
    Runtime& runtime = Runtime::Get();
    runtime.RegisterUnitType(rt::kTypeWindow, &MakeUnit<WindowUnit, WindowSettings>);
    runtime.RegisterUnitType(rt::kTypeLabel, &MakeUnit<LabelUnit, LabelSettings>);
    runtime.RegisterUnitType(rt::kTypeHyperLinker, &MakeUnit<HyperLinkerUnit, HyperLinkerSettings>);
    runtime.RegisterUnitType(rt::kTypeTimer, &MakeUnit<TimerUnit, TimerSettings>);
}

}  // namespace core
