// The core support library's unit types.

#include "hyperlinker_unit.h"
#include "label_unit.h"
#include "runtime_state.h"
#include "timer_unit.h"
#include "window_unit.h"

namespace core {

void ConnectCoreLibrary() {
    Runtime& runtime = Runtime::Get();
    runtime.RegisterUnitType(rt::kTypeWindow, &WindowUnit::Make);
    runtime.RegisterUnitType(rt::kTypeLabel, &LabelUnit::Make);
    runtime.RegisterUnitType(rt::kTypeHyperLinker, &HyperLinkerUnit::Make);
    runtime.RegisterUnitType(rt::kTypeTimer, &TimerUnit::Make);
}

}  // namespace core
