#pragma once
// What the program uses of the visual-application runtime: its operations and
// the handler table through which the runtime calls the program.

#include <cstddef>
#include <cstdint>

#include "ids.h"

namespace rt {

// A handler bound to an event. The program's handlers take no arguments and
// return nothing (`plain`); handlers that read the event's arguments or give
// the event a result use `withArguments`.
struct EventResult {
    bool present = false;
    std::int64_t value = 0;
};
struct EventHandler {
    void (*plain)() = nullptr;
    EventResult (*withArguments)(const ArgumentRecord* args, int count) = nullptr;
};

// A support library as the program hands it over. `prepare`, when there is
// one, starts what the library can do ahead on threads of its own; the runtime
// calls it once OLE is initialised on the user-interface thread, before it makes
// its hidden owner window. `connect` connects the library to the runtime
// (registers its unit types).
struct SupportLibrary {
    void (*prepare)() = nullptr;
    void (*connect)() = nullptr;
};

// What the program hands the runtime: its start routine, its window template,
// its handlers, numbered from 1 in the order of the table (bindings in the
// template name handlers by that number), and the support libraries it uses
// besides the core one.
struct ProgramImage {
    std::int32_t (*programStart)() = nullptr;
    const std::uint8_t* templateData = nullptr;
    std::size_t templateSize = 0;
    const EventHandler* handlers = nullptr;
    std::size_t handlerCount = 0;
    const SupportLibrary* libraries = nullptr;
    std::size_t libraryCount = 0;
};

// Defined by the program.
const ProgramImage& GetProgramImage();

void StartRuntime();
void RegisterExitRoutine(void (*routine)());
void LoadStartupWindow(WindowId windowId);
void RunMessageLoop();
void WriteUnitProperty(WindowId windowId, UnitId unitId, int propertyIndex, int subIndex, std::uint32_t valueLow,
                       std::uint32_t valueHigh);
ArgumentRecord CallLibraryCommand(LibraryCommand command, int argumentCount, const ArgumentRecord* arguments);

}  // namespace rt
