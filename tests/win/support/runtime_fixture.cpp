#include "runtime_fixture.h"

#include "support/htmlview/htmlview_library.h"

namespace testing_support {
namespace {
constexpr rt::LibraryConnector kLibraries[] = {&htmlview::ConnectLibrary};
}

std::vector<std::uint8_t> ProgramTemplateBytes() {
    return {assets::window_template, assets::window_template + assets::window_template_size};
}

rt::ProgramImage ImageWith(const HandlerTable& handlers) {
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

}  // namespace testing_support

// A test executable's program image, for code that goes through
// rt::StartRuntime: the program's window template with no handlers bound.
const rt::ProgramImage& rt::GetProgramImage() {
    static const testing_support::HandlerTable none;
    static const rt::ProgramImage image = testing_support::ImageWith(none);
    return image;
}
