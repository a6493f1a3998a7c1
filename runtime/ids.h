#pragma once
// Identifiers the program shares with the runtime: windows, units, unit data
// types, property and event indices, argument type tags. No Windows header.

#include <cstdint>

namespace rt {

using WindowId = std::uint32_t;
using UnitId = std::uint32_t;
using UnitDataType = std::uint32_t;
// A handler is named by its number in the program's handler table, counted
// from 1; 0 names no handler.
using HandlerNumber = std::uint32_t;

// Unit data types: (support-library number << 16) | type number.
constexpr UnitDataType kTypeWindow = 0x00010001;
constexpr UnitDataType kTypeLabel = 0x0001000A;
constexpr UnitDataType kTypeHyperLinker = 0x0001001D;
constexpr UnitDataType kTypeTimer = 0x00010020;
constexpr UnitDataType kTypeHtmlViewer = 0x00020001;

// The window's own unit, in every window.
constexpr UnitId kWindowUnitId = 0x06010000;

// Common property indices, the same for every unit type.
constexpr int kPropLeft = 0;
constexpr int kPropTop = 1;
constexpr int kPropWidth = 2;
constexpr int kPropHeight = 3;
constexpr int kPropTag = 4;
constexpr int kPropVisible = 5;
constexpr int kPropDisable = 6;
constexpr int kPropMousePointer = 7;
constexpr int kFirstOwnProperty = 8;

// Own property indices that the program writes.
constexpr int kPropHtmlViewerUrl = 11;
constexpr int kPropLabelTextColor = 16;
constexpr int kPropHyperLinkerNormalTextColor = 12;

// Sub-index that names the whole value.
constexpr int kWholeValue = -1;

// Event indices.
constexpr int kEventWindowCreated = 0;
constexpr int kEventWindowMoved = 3;
constexpr int kEventWindowResized = 4;
constexpr int kEventTimerTick = 0;

// Type tags of command arguments.
constexpr std::uint32_t kTagInteger = 0x80000301;
constexpr std::uint32_t kTagText = 0x80000004;
constexpr std::uint32_t kTagByteSet = 0x80000005;
constexpr std::uint32_t kTagWindowReference = 0x00010001;

// One command argument or result: the value's low and high DWORDs and its
// type tag.
struct ArgumentRecord {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::uint32_t typeTag = 0;
};
static_assert(sizeof(ArgumentRecord) == 12, "an argument record is 12 bytes");

// An integer argument or result: the value in the low half, high half 0.
constexpr ArgumentRecord IntegerRecord(std::int32_t value) {
    return {static_cast<std::uint32_t>(value), 0, kTagInteger};
}

// Library commands of the core support library.
enum class LibraryCommand {
    RandomInRange,
    ScreenWidth,
    ScreenHeight,
    ClientWidth,
    ClientHeight,
    MakeRgb,
    SetTrayIcon,
};

}  // namespace rt
