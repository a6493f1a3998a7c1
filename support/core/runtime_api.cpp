// The runtime operations as the program calls them.

#include "../../runtime/runtime.h"

#include "../format/messages.h"
#include "commands.h"
#include "loaded_window.h"
#include "runtime_state.h"

namespace rt {

// Must come before LoadStartupWindow: Start clears the loaded windows and reads the template in
// which window ids are looked up. Exit routines already registered survive it.
void StartRuntime() { core::Runtime::Get().Start(GetProgramImage()); }

// A routine registered twice is kept once, at its first place in the order.
void RegisterExitRoutine(void (*routine)()) { core::Runtime::Get().RegisterExitRoutine(routine); }

void LoadStartupWindow(rt::WindowId windowId) { core::Runtime::Get().LoadStartupWindow(windowId); }

// Returns at once when no window is alive, as no later destruction would then post the quit
// message.
void RunMessageLoop() { core::Runtime::Get().RunMessageLoop(); }

void WriteUnitProperty(rt::WindowId windowId, rt::UnitId unitId, int propertyIndex, int subIndex, std::uint32_t valueLow,
                       std::uint32_t valueHigh) {
    // Tested before the lookups, so a negative index is ignored even when the window or unit does
    // not exist.
    if (propertyIndex < 0) return;
    core::Runtime& runtime = core::Runtime::Get();
    core::LoadedWindow* window = runtime.FindWindow(windowId);
    // ReportRuntimeError does not return, so window is non-null below; the same holds for unit.
    if (window == nullptr) runtime.ReportRuntimeError(0, core::messages::kPropertyWindowNotLoaded);
    core::Unit* unit = window->FindUnit(unitId);
    if (unit == nullptr) runtime.ReportRuntimeError(0, core::messages::kReferencedUnitMissing);
    const core::PropertyValue value{valueLow, valueHigh};
    // Common properties pass to the window with no live-window test here. Own properties need the
    // unit's system window: TimerUnit, for one, restarts its timer on it.
    if (propertyIndex < kFirstOwnProperty) {
        window->WriteCommonProperty(*unit, propertyIndex, value);
        return;
    }
    if (!unit->HasLiveWindow()) runtime.ReportRuntimeError(0, core::messages::kUnitWindowNotLoaded);
    unit->WriteOwnProperty(propertyIndex, subIndex, value);
}

ArgumentRecord CallLibraryCommand(LibraryCommand command, int argumentCount, const ArgumentRecord* arguments) {
    switch (command) {
    case LibraryCommand::RandomInRange: return core::RandomInRangeCommand(argumentCount, arguments);
    case LibraryCommand::ScreenWidth: return core::ScreenWidthCommand(argumentCount, arguments);
    case LibraryCommand::ScreenHeight: return core::ScreenHeightCommand(argumentCount, arguments);
    case LibraryCommand::ClientWidth: return core::ClientWidthCommand(argumentCount, arguments);
    case LibraryCommand::ClientHeight: return core::ClientHeightCommand(argumentCount, arguments);
    case LibraryCommand::MakeRgb: return core::MakeRgbCommand(argumentCount, arguments);
    case LibraryCommand::SetTrayIcon: return core::SetTrayIconCommand(argumentCount, arguments);
    }
    // A value outside the cases gives a value-initialised record and no error.
    return {};
}

}  // namespace rt
