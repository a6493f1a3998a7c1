// Process start and end. The application object's initialisation step runs
// the program's start routine; a result of 0 means the application did not
// initialise, so no message loop of the application's own runs and the exit
// step follows at once. The exit step's result, the code of the quit
// message, is the process's exit code.

#include <windows.h>

#include "../../runtime/runtime.h"
#include "runtime_state.h"

namespace {

int InitialisationStep() { return rt::GetProgramImage().programStart(); }

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (InitialisationStep() != 0) rt::RunMessageLoop();
    return core::Runtime::Get().ExitStep();
}
