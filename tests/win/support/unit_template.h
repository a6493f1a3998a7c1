#pragma once
// Small window templates of a test's own: the start-up window id with a
// window of the given size and units of the test's choosing.

#include <cstdint>
#include <string>
#include <vector>

#include "support/format/window_definition.h"

namespace testing_support {

struct UnitPlace {
    std::int32_t left, top, width, height;
};

// A unit block with pointer code 0 and no bindings.
core::UnitDefinition MakeUnitDefinition(rt::UnitId id, rt::UnitDataType type, UnitPlace place,
                                        std::uint32_t flags, core::Bytes record);

// The template of one window (id 0x52010001, visible, fixed frame, captioned
// `caption`, at `place` on the screen) holding `units` in template order.
std::vector<std::uint8_t> OneWindowTemplate(const std::string& caption, UnitPlace place,
                                            const std::vector<core::UnitDefinition>& units);

}  // namespace testing_support
