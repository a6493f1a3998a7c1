#pragma once
// Library commands of the core support library, called through
// CallLibraryCommand with argument records.

#include "../../runtime/ids.h"

namespace core {

class Unit;

rt::ArgumentRecord RandomInRangeCommand(int count, const rt::ArgumentRecord* args);
rt::ArgumentRecord MakeRgbCommand(int count, const rt::ArgumentRecord* args);
rt::ArgumentRecord ScreenWidthCommand(int count, const rt::ArgumentRecord* args);
rt::ArgumentRecord ScreenHeightCommand(int count, const rt::ArgumentRecord* args);
rt::ArgumentRecord ClientWidthCommand(int count, const rt::ArgumentRecord* args);
rt::ArgumentRecord ClientHeightCommand(int count, const rt::ArgumentRecord* args);
rt::ArgumentRecord SetTrayIconCommand(int count, const rt::ArgumentRecord* args);

// The unit that an object-reference argument names, with a live system
// window; otherwise the fatal error "指定窗口或窗口组件不存在或尚未载入".
Unit& ReferencedUnit(const rt::ArgumentRecord& reference);

}  // namespace core
