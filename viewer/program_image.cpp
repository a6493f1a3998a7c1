// What the program hands the runtime: its start routine, window template,
// handlers and support libraries.

#include <cstddef>

#include "../runtime/runtime.h"
#include "../support/htmlview/htmlview_library.h"
#include "main_window.h"

namespace assets {
extern const unsigned char window_template[];
extern const std::size_t window_template_size;
}  // namespace assets

namespace viewer {
namespace {

// In the order of the handler numbers (kHandlerOnWindowCreated and on).
constexpr rt::EventHandler kHandlers[] = {
    {&OnWindowCreated, nullptr},
    {&OnTimer1Tick, nullptr},
    {&OnTimer2Tick, nullptr},
};
static_assert(kHandlerOnWindowCreated == 1 && kHandlerOnTimer1Tick == 2 && kHandlerOnTimer2Tick == 3);

constexpr rt::SupportLibrary kLibraries[] = {{&htmlview::PrepareLibrary, &htmlview::ConnectLibrary}};

}  // namespace
}  // namespace viewer

const rt::ProgramImage& rt::GetProgramImage() {
    static const ProgramImage image{
        &viewer::ProgramStart,
        assets::window_template,
        assets::window_template_size,
        viewer::kHandlers,
        sizeof viewer::kHandlers / sizeof viewer::kHandlers[0],
        viewer::kLibraries,
        sizeof viewer::kLibraries / sizeof viewer::kLibraries[0],
    };
    return image;
}
