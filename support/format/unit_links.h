#pragma once
// Linked units: a unit whose linked unit names another unit of its window
// with the same unit data type uses that unit's event bindings, and so on
// along the links. A window whose links come back round never ends that walk,
// so the runtime refuses such a window.

#include "window_definition.h"

namespace core {

// True when following the links of `window`'s units (a link to 0, to no unit
// of the window or to a unit of another data type ends the walk) comes back
// to a unit already passed: a unit linked to itself, or a ring of them.
bool LinksFormCycle(const WindowDefinition& window);

}  // namespace core
