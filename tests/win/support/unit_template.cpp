/*
 * Builds a one-window program template in memory and serialises it to bytes. The window's caption,
 * placement and Esc setting go into a settings record, which is wrapped in a unit block by the
 * same helper that fills any other unit, so window and controls share one layout.
 */
#include "unit_template.h"

#include "runtime/ids.h"
#include "support/format/template_codec.h"
#include "support/format/window_settings.h"
#include "viewer/main_window.h"

namespace testing_support {

core::UnitDefinition MakeUnitDefinition(rt::UnitId id, rt::UnitDataType type, UnitPlace place,
                                        std::uint32_t flags, core::Bytes record) {
    core::UnitDefinition unit;
    unit.unitId = id;
    unit.dataType = type;
    unit.left = place.left;
    unit.top = place.top;
    unit.width = place.width;
    unit.height = place.height;
    unit.flags = flags;
    unit.mousePointer = core::Bytes(4, 0);
    unit.settings = std::move(record);
    return unit;
}

std::vector<std::uint8_t> OneWindowTemplate(const std::string& caption, UnitPlace place,
                                            const std::vector<core::UnitDefinition>& units) {
    core::WindowSettings window;
    window.caption = caption;
    window.placement = core::kPlacementAsDefined;
    window.escCloses = false;

    core::WindowDefinition definition;
    definition.windowId = viewer::kStartupWindowId;
    // The window is itself the first unit, and `place` gives its position and size. The caller's
    // units are appended after it in the order given, so index 0 stays the window's.
    definition.units.push_back(MakeUnitDefinition(rt::kWindowUnitId, rt::kTypeWindow, place, core::kFlagVisible,
                                                  core::WriteSettingsRecord(window)));
    definition.units.insert(definition.units.end(), units.begin(), units.end());
    core::ProgramTemplate program;
    program.windows.push_back(std::move(definition));
    return core::WriteTemplate(program);
}

}  // namespace testing_support
