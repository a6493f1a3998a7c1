#pragma once
// The runtime's own state: the program image and its template, the exit
// routines, the loaded windows, the unit types of the connected support
// libraries and the event-suppression counter. One per process, used only on
// the user-interface thread; each window it loads is handed it as the
// window's runtime services.

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "../../runtime/runtime.h"
#include "../format/window_definition.h"
#include "loaded_window.h"
#include "runtime_services.h"
#include "unit.h"
#include "win_handles.h"

namespace core {

class Runtime final : public RuntimeServices {
public:
    static Runtime& Get();

    // StartRuntime with a given program image (the program's, or a test's).
    void Start(const rt::ProgramImage& image);
    void RegisterExitRoutine(void (*routine)());
    void LoadStartupWindow(rt::WindowId id);
    void RunMessageLoop();
    // The exit step: clean-up with events held back, every exit routine in
    // order of registration (once), then the code of the quit message.
    int ExitStep();

    void RegisterUnitType(rt::UnitDataType type, UnitFactory factory);
    UnitFactory FactoryFor(rt::UnitDataType type) const override;

    // Event dispatch.
    const rt::EventHandler* FindEventHandler(rt::WindowId window, rt::UnitId unit, int eventIndex);
    rt::EventResult RaiseEvent(rt::WindowId window, rt::UnitId unit, int eventIndex, const rt::ArgumentRecord* args,
                               int count) override;
    bool EventsHeld() const { return suppression_ > 0; }
    void HoldEvents() override { ++suppression_; }
    void ReleaseEvents() override { --suppression_; }

    LoadedWindow* FindWindow(rt::WindowId id) const;
    void OnWindowDestroyed() override;
    bool AnyWindowAlive() const;

    HWND hiddenOwner() const override { return hiddenOwner_.get(); }
    // The thread StartRuntime ran on: every window, unit and handler lives on it.
    DWORD uiThread() const { return uiThread_; }
    bool loopStarted() const { return loopStarted_; }

private:
    Runtime() = default;
    // The end of ReportRuntimeError: shows the error box, drops the exit
    // routines unrun, cleans up and ends the process with exit code -1.
    void EndWithRuntimeError(std::int32_t code, const char* message) override;
    void CleanUp();
    bool PreTranslate(MSG& message);

    bool oleInitialised_ = false;
    DWORD uiThread_ = 0;
    UniqueWindow hiddenOwner_;
    rt::ProgramImage image_;
    ProgramTemplate template_;
    std::map<rt::UnitDataType, UnitFactory> unitTypes_;
    std::vector<void (*)()> exitRoutines_;
    std::vector<std::unique_ptr<LoadedWindow>> windows_;
    int suppression_ = 0;
    bool loopStarted_ = false;
    bool cleaningUp_ = false;
    int quitCode_ = 0;
};

// Support libraries connect themselves by registering their unit types.
void ConnectCoreLibrary();

}  // namespace core
