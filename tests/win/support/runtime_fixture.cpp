/*
 * Builds a program image around a test's own handlers and runs the runtime on it within the test
 * process. StartAndLoad starts the runtime and loads the start-up window, the helpers then reach
 * that window through the runtime's single instance, and EndRun closes the run. The image holds
 * plain pointers to the handlers and the template, so the owners of both must stay alive.
 */
#include "runtime_fixture.h"

#include "support/htmlview/htmlview_library.h"
#include "windows_probe.h"

namespace testing_support {
namespace {
constexpr rt::SupportLibrary kLibraries[] = {{&htmlview::PrepareLibrary, &htmlview::ConnectLibrary}};
}

std::vector<std::uint8_t> ProgramTemplateBytes() {
    return {assets::window_template, assets::window_template + assets::window_template_size};
}

rt::ProgramImage ImageWith(const HandlerTable& handlers) {
    // The empty template is a temporary that ends with this statement, so the next two lines must
    // replace the pointer and size taken from it.
    rt::ProgramImage image = ImageWith(handlers, {});
    image.templateData = assets::window_template;
    image.templateSize = assets::window_template_size;
    return image;
}

rt::ProgramImage ImageWith(const HandlerTable& handlers, const std::vector<std::uint8_t>& templateBytes) {
    const std::uint8_t* templateData = templateBytes.data();
    const std::size_t templateSize = templateBytes.size();
    rt::ProgramImage image;
    image.programStart = nullptr;
    image.templateData = templateData;
    image.templateSize = templateSize;
    image.handlers = handlers.data();
    image.handlerCount = handlers.size();
    image.libraries = kLibraries;
    image.libraryCount = 1;
    return image;
}

core::LoadedWindow& StartAndLoad(const rt::ProgramImage& image) {
    core::Runtime& runtime = core::Runtime::Get();
    runtime.Start(image);
    runtime.LoadStartupWindow(kStartupWindow);
    return *runtime.FindWindow(kStartupWindow);
}

int EndRun() { return core::Runtime::Get().ExitStep(); }

// This lookup and the next are dereferenced without a check, so call them only while the window is
// loaded and with the id of a unit it has.
core::LoadedWindow& Window() { return *core::Runtime::Get().FindWindow(kStartupWindow); }
core::Unit& UnitOf(rt::UnitId id) { return *Window().FindUnit(id); }
HWND UnitWindow(rt::UnitId id) { return UnitOf(id).hwnd(); }

void Write(rt::UnitId unit, int property, std::uint32_t value) {
    rt::WriteUnitProperty(kStartupWindow, unit, property, rt::kWholeValue, value, 0);
}

void NoOp() {}

void GrowWindow() {
    Write(rt::kWindowUnitId, rt::kPropHeight, 760);
    Write(rt::kWindowUnitId, rt::kPropWidth, 760);
    // Read after the window has its new size, since the box is fitted to the client area. A client
    // height of 720 gives the box a height of 670.
    RECT client{};
    GetClientRect(Window().hwnd(), &client);
    Write(viewer::kHtmlViewer1, rt::kPropWidth, static_cast<std::uint32_t>(client.right));
    Write(viewer::kHtmlViewer1, rt::kPropHeight, static_cast<std::uint32_t>(client.bottom - 50));
}

void GrownProgramWindow::SetUpTestSuite() {
    // Static because the image points into the table and the tests run after this function has
    // returned. The two timer slots do nothing, so ticks cannot change the window during a test.
    static const HandlerTable handlers = {{&GrowWindow, nullptr}, {&NoOp, nullptr}, {&NoOp, nullptr}};
    StartAndLoad(ImageWith(handlers));
    // Handles messages for a while so that the resizing and painting can settle before the first
    // test looks.
    PumpMessages(250);
}

}  // namespace testing_support

// A test executable's program image, for code that goes through
// rt::StartRuntime: the program's window template with no handlers bound.
const rt::ProgramImage& rt::GetProgramImage() {
    // Declared before the image, which points into it, and static like it, so the returned
    // reference stays valid between calls.
    static const testing_support::HandlerTable none;
    static const rt::ProgramImage image = testing_support::ImageWith(none);
    return image;
}
