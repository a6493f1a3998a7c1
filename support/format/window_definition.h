#pragma once
// The in-memory form of window definitions: a window's record and its units,
// in template order, with every common setting and the unit's own settings
// record (read by the unit's type when the window is built).

#include <cstdint>
#include <string>
#include <vector>

#include "../../runtime/ids.h"
#include "byte_io.h"

namespace core {

// Flags word of a unit.
constexpr std::uint32_t kFlagVisible = 1u << 0;
constexpr std::uint32_t kFlagDisabled = 1u << 1;
constexpr std::uint32_t kFlagTabStop = 1u << 2;

struct EventBinding {
    std::int32_t eventIndex = 0;
    rt::HandlerNumber handler = 0;

    bool operator==(const EventBinding&) const = default;
};

struct UnitDefinition {
    rt::UnitId unitId = 0;
    rt::UnitDataType dataType = 0;
    rt::UnitId linkedUnit = 0;
    std::uint32_t afterLinked[4] = {0, 0, 0, 0};
    std::string name;       // GBK
    std::string secondName; // GBK, empty in every unit so far
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    rt::UnitId container = 0;
    std::vector<rt::UnitId> pageLists;  // unit ids page after page, 0 between pages
    Bytes mousePointer;             // pointer code (4 bytes) or cursor-file data
    std::string tag;
    std::uint32_t beforeFlags = 0;
    std::uint32_t flags = 0;
    std::int32_t tabOrder = 0;
    std::vector<EventBinding> bindings;
    std::uint32_t afterBindings[5] = {0, 0, 0, 0, 0};
    Bytes settings;  // the unit type's own settings record

    bool operator==(const UnitDefinition&) const = default;
};

struct WindowDefinition {
    rt::WindowId windowId = 0;
    std::int32_t recordNumber1 = -1;
    std::uint32_t recordNumber2 = 0x19010002;
    std::string recordText1;
    std::string recordText2;
    std::vector<UnitDefinition> units;  // template order; the first is the window's own unit

    bool operator==(const WindowDefinition&) const = default;
};

struct ProgramTemplate {
    std::vector<WindowDefinition> windows;

    bool operator==(const ProgramTemplate&) const = default;
    const WindowDefinition* Find(rt::WindowId id) const;
};

}  // namespace core
