#pragma once
// The definition of the program's one window, the start-up window, and of its
// six units. It is turned into the window template at build time; the
// program itself carries only the template bytes.

#include <functional>
#include <string>
#include <string_view>

#include "../support/format/window_definition.h"

namespace viewer {

// Converts the UTF-8 texts written here into the GBK that the template holds.
using ToGbk = std::function<std::string(std::string_view utf8)>;

core::ProgramTemplate MakeProgramTemplate(const core::Bytes& windowIcon, const ToGbk& toGbk);

}  // namespace viewer
