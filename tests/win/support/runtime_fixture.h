#pragma once
// Runs the runtime in the test's own process on the program's real window
// template, with a handler table of the test's own in place of the
// program's handlers (numbered as the program numbers its handlers).

#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "support/core/loaded_window.h"
#include "support/core/runtime_state.h"
#include "viewer/main_window.h"

namespace assets {
extern const unsigned char window_template[];
extern const std::size_t window_template_size;
}  // namespace assets

namespace testing_support {

constexpr rt::WindowId kStartupWindow = viewer::kStartupWindowId;

// Handlers numbered from 1; the program's template names 1 for the window's
// created event, 2 for 时钟1's tick and 3 for 时钟2's tick.
using HandlerTable = std::vector<rt::EventHandler>;

// An image of the program's template (or of `templateBytes`, a test's own)
// with `handlers`. The image refers to both: they must outlive the run.
rt::ProgramImage ImageWith(const HandlerTable& handlers);
rt::ProgramImage ImageWith(const HandlerTable& handlers, const std::vector<std::uint8_t>& templateBytes);

// The program's template, read, for tests that change it before a run.
std::vector<std::uint8_t> ProgramTemplateBytes();

// StartRuntime with that image, then LoadStartupWindow. The window is built,
// its created event raised, and it is shown.
core::LoadedWindow& StartAndLoad(const rt::ProgramImage& image);

// Destroys whatever is left and runs the exit step; the returned code is the
// quit message's.
int EndRun();

// The loaded start-up window of the run, its units and their windows.
core::LoadedWindow& Window();
core::Unit& UnitOf(rt::UnitId id);
HWND UnitWindow(rt::UnitId id);
// WriteUnitProperty on the start-up window, the whole value, high half 0.
void Write(rt::UnitId unit, int property, std::uint32_t value);

// A handler that does nothing.
void NoOp();
// A created-event handler that makes the window 760 x 760 and fits the
// browser box above a 50-pixel strip, as the program does on a large screen,
// so that the units along the strip are in sight.
void GrowWindow();

// A test suite on the program's window, grown by GrowWindow and settled,
// with no other handler running.
class GrownProgramWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite() { EndRun(); }
};

}  // namespace testing_support
