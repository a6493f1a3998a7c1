/*
 * Carries out the core library's commands on argument records and returns each result as a record.
 * Commands that work on a window or unit look it up through the Runtime first, and a failed lookup
 * ends in the fatal error report. RandomInRange and MakeRgb do the arithmetic; the code here
 * unpacks their arguments.
 */
#include "commands.h"

#include <windows.h>

#include <cstdlib>
#include <optional>

#include "../format/messages.h"
#include "../format/random_range.h"
#include "icon_maker.h"
#include "loaded_window.h"
#include "runtime_state.h"
#include "window_unit.h"

namespace core {
namespace {

// An argument is present when its type tag is not 0.
std::optional<std::int32_t> IntegerArgument(int count, const rt::ArgumentRecord* args, int index) {
    if (index >= count || args[index].typeTag == 0) return std::nullopt;
    return static_cast<std::int32_t>(args[index].low);
}

std::int32_t DrawFromRunTimeLibrary() { return std::rand(); }

// Must not return: callers go on to use the pointer or argument they have just found missing.
[[noreturn]] void ReportMissingUnit() { Runtime::Get().ReportRuntimeError(0, messages::kReferencedUnitMissing); }

RECT ClientRectOf(int count, const rt::ArgumentRecord* args) {
    if (count < 1) ReportMissingUnit();
    RECT client{};
    GetClientRect(ReferencedUnit(args[0]).hwnd(), &client);
    return client;
}

}  // namespace

// The low half of the reference holds the window id, the high half the unit id within that window.
Unit& ReferencedUnit(const rt::ArgumentRecord& reference) {
    LoadedWindow* window = Runtime::Get().FindWindow(reference.low);
    Unit* unit = window != nullptr ? window->FindUnit(reference.high) : nullptr;
    if (unit == nullptr || !unit->HasLiveWindow()) ReportMissingUnit();
    return *unit;
}

rt::ArgumentRecord RandomInRangeCommand(int count, const rt::ArgumentRecord* args) {
    return rt::IntegerRecord(
        RandomInRange(IntegerArgument(count, args, 0), IntegerArgument(count, args, 1), DrawFromRunTimeLibrary));
}

rt::ArgumentRecord MakeRgbCommand(int count, const rt::ArgumentRecord* args) {
    // A missing channel counts as 0, so a single argument of 255 gives MakeRgb(255, 0, 0).
    auto channel = [&](int i) { return IntegerArgument(count, args, i).value_or(0); };
    return rt::IntegerRecord(static_cast<std::int32_t>(MakeRgb(channel(0), channel(1), channel(2))));
}

rt::ArgumentRecord ScreenWidthCommand(int, const rt::ArgumentRecord*) {
    return rt::IntegerRecord(GetSystemMetrics(SM_CXSCREEN));
}

rt::ArgumentRecord ScreenHeightCommand(int, const rt::ArgumentRecord*) {
    return rt::IntegerRecord(GetSystemMetrics(SM_CYSCREEN));
}

rt::ArgumentRecord ClientWidthCommand(int count, const rt::ArgumentRecord* args) {
    const RECT client = ClientRectOf(count, args);
    return rt::IntegerRecord(client.right - client.left);
}

rt::ArgumentRecord ClientHeightCommand(int count, const rt::ArgumentRecord* args) {
    const RECT client = ClientRectOf(count, args);
    return rt::IntegerRecord(client.bottom - client.top);
}

rt::ArgumentRecord SetTrayIconCommand(int count, const rt::ArgumentRecord* args) {
    // The first argument names the window by its window id alone.
    LoadedWindow* window = count >= 1 ? Runtime::Get().FindWindow(args[0].low) : nullptr;
    if (window == nullptr || !window->IsAlive()) ReportMissingUnit();

    UniqueIcon icon;
    if (count >= 2 && args[1].typeTag != 0) {
        const Bytes data = ByteSetOf({args[1].low, args[1].high});
        // The try with 32 runs only when the one with 16 made no icon.
        icon = MakeIconFromFile(data, 16);
        if (!icon) icon = MakeIconFromFile(data, 32);
    }
    std::string tip;
    if (count >= 3 && args[2].typeTag != 0) tip = TextOf({args[2].low, args[2].high});

    TrayIcon& tray = window->windowUnit()->trayIcon();
    // An empty icon removes the tray icon, whether the argument was left out or neither try could
    // make one.
    if (icon)
        tray.Show(window->hwnd(), std::move(icon), tip);
    else
        tray.Remove();
    // The empty record has type tag 0, the mark of an absent value.
    return {};
}

}  // namespace core
