#pragma once
// What a loaded window and its units need of the runtime. The runtime hands
// itself to each window it builds as these services; a unit reaches them
// through its window, so nothing below the entry points looks for the runtime.

#include <windows.h>

#include <cstdint>
#include <cstdlib>

#include "../../runtime/runtime.h"
#include "unit.h"

namespace core {

class RuntimeServices {
public:
    // Event dispatch: runs the handler bound to a unit's event, if any, unless
    // events are held back.
    virtual rt::EventResult RaiseEvent(rt::WindowId window, rt::UnitId unit, int eventIndex,
                                       const rt::ArgumentRecord* args, int count) = 0;
    virtual void HoldEvents() = 0;
    virtual void ReleaseEvents() = 0;

    // The factory of a unit type that a connected support library gave; null
    // for any other type.
    virtual UnitFactory FactoryFor(rt::UnitDataType type) const = 0;

    // The owner of a top-level window kept out of the taskbar.
    virtual HWND hiddenOwner() const = 0;
    // Called when a loaded window's system window has been destroyed.
    virtual void OnWindowDestroyed() = 0;

    // Fatal error: shows the error box and ends the process with exit code -1.
    [[noreturn]] void ReportRuntimeError(std::int32_t code, const char* message) {
        EndWithRuntimeError(code, message);
        std::abort();  // not reached; a call through the interface cannot carry the promise not to return
    }

protected:
    ~RuntimeServices() = default;
    // Reports the error and ends the process; never returns.
    virtual void EndWithRuntimeError(std::int32_t code, const char* message) = 0;
};

// Holds the events of one runtime back for its lifetime.
class EventHold {
public:
    explicit EventHold(RuntimeServices& runtime) : runtime_(runtime) { runtime_.HoldEvents(); }
    EventHold(const EventHold&) = delete;
    EventHold& operator=(const EventHold&) = delete;
    ~EventHold() { runtime_.ReleaseEvents(); }

private:
    RuntimeServices& runtime_;
};

}  // namespace core
