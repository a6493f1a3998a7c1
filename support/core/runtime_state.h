#pragma once
// The runtime's own state: the program image and its template, the exit
// routines, the loaded windows, the unit types of the connected support
// libraries and the event-suppression counter. One per process, owned by the
// runtime, used only on the user-interface thread.

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "../../runtime/runtime.h"
#include "loaded_window.h"
#include "unit.h"
#include "win_handles.h"
#include "window_definition.h"

namespace core {

class Runtime {
public:
    static Runtime& Get();

    // StartRuntime with a given program image (the program's, or a test's).
    void Start(const rt::ProgramImage& image);
    void RegisterExitRoutine(void (*routine)());
    void LoadStartupWindow(WindowId id);
    void RunMessageLoop();
    // The exit step: clean-up with events held back, every exit routine in
    // order of registration (once), then the code of the quit message.
    int ExitStep();

    void RegisterUnitType(UnitDataType type, UnitFactory factory);
    UnitFactory FactoryFor(UnitDataType type) const;

    // Event dispatch.
    const rt::EventHandler* FindEventHandler(WindowId window, UnitId unit, int eventIndex);
    rt::EventResult RaiseEvent(WindowId window, UnitId unit, int eventIndex, const rt::ArgumentRecord* args,
                               int count);
    bool EventsHeld() const { return suppression_ > 0; }
    void HoldEvents() { ++suppression_; }
    void ReleaseEvents() { --suppression_; }

    LoadedWindow* FindWindow(WindowId id) const;
    // Called when a loaded window's system window has been destroyed.
    void OnWindowDestroyed();
    bool AnyWindowAlive() const;

    // The owner of windows that have no taskbar button; made when a window first
    // needs it, so that a run whose windows all have one makes no such window
    // (each window made costs start-up time).
    HWND hiddenOwner();
    // The thread StartRuntime ran on: every window, unit and handler lives on it.
    DWORD uiThread() const { return uiThread_; }
    HANDLE heap() const { return heap_; }
    bool loopStarted() const { return loopStarted_; }

    // Fatal error: shows the error box, drops the exit routines unrun, cleans
    // up and ends the process with exit code -1.
    [[noreturn]] void ReportRuntimeError(std::int32_t code, const char* message);

private:
    Runtime() = default;
    void CleanUp();
    bool PreTranslate(MSG& message);

    HANDLE heap_ = nullptr;
    bool oleInitialised_ = false;
    DWORD uiThread_ = 0;
    UniqueWindow hiddenOwner_;
    rt::ProgramImage image_;
    ProgramTemplate template_;
    std::map<UnitDataType, UnitFactory> unitTypes_;
    std::vector<void (*)()> exitRoutines_;
    std::vector<std::unique_ptr<LoadedWindow>> windows_;
    int suppression_ = 0;
    bool loopStarted_ = false;
    bool cleaningUp_ = false;
    int quitCode_ = 0;
};

// Holds events back for its lifetime.
class EventHold {
public:
    EventHold() { Runtime::Get().HoldEvents(); }
    EventHold(const EventHold&) = delete;
    EventHold& operator=(const EventHold&) = delete;
    ~EventHold() { Runtime::Get().ReleaseEvents(); }
};

[[noreturn]] inline void ReportRuntimeError(std::int32_t code, const char* message) {
    Runtime::Get().ReportRuntimeError(code, message);
}

// Support libraries connect themselves by registering their unit types.
void ConnectCoreLibrary();

}  // namespace core
