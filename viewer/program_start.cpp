#include "main_window.h"

#include "../runtime/runtime.h"

namespace viewer {

// The program keeps no state of its own: nothing to set up or free.
void InitGlobals() {}
void FreeGlobals() {}

std::int32_t ProgramStart() {
    rt::StartRuntime();
    InitGlobals();
    rt::RegisterExitRoutine(&FreeGlobals);
    rt::LoadStartupWindow(kStartupWindowId);
    rt::RunMessageLoop();
    return 0;
}

}  // namespace viewer
