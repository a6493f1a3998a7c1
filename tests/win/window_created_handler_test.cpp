// OnWindowCreated against a recording stand-in for the runtime: every
// library command and property write it makes, in order, with the values
// it passes, for scripted screen and client sizes. The stand-in answers the
// commands with junk in the result's high half and type tag, which the
// handler must not read. The handler passes pointers as 32-bit values, so
// the test runs as the 32-bit program does, under Wine.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "viewer/constants.h"
#include "viewer/main_window.h"

namespace {

struct Scripted {
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
};

Scripted script;
std::vector<std::string> calls;  // what the handler did, one readable line per call

std::string Hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(v));
    return text;
}

const void* Pointer(std::uint32_t low) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(low)); }

std::uint32_t Dword(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

// A text argument or value, shown by its content.
std::string TextAt(std::uint32_t low) {
    return low == 0 ? "null" : "\"" + std::string(static_cast<const char*>(Pointer(low))) + "\"";
}

// A byte set, shown by its header and what its bytes are.
std::string ByteSetAt(std::uint32_t low) {
    if (low == 0) return "null";
    const auto* record = static_cast<const std::uint8_t*>(Pointer(low));
    const std::uint32_t length = Dword(record + 4);
    std::string shown = "byteset(" + std::to_string(Dword(record)) + ", " + std::to_string(length);
    const std::uint8_t* bytes = record + 8;
    if (length >= 10 && std::memcmp(bytes, "GIF89a", 6) == 0)
        shown += ", GIF89a " + std::to_string(bytes[6] | bytes[7] << 8) + "x" + std::to_string(bytes[8] | bytes[9] << 8);
    return shown + ")";
}

std::string Argument(const rt::ArgumentRecord& a) {
    std::string value;
    switch (a.typeTag) {
    case rt::kTagText: value = TextAt(a.low); break;
    case rt::kTagByteSet: value = ByteSetAt(a.low); break;
    default: value = Hex(a.low); break;
    }
    return "{" + value + "," + Hex(a.high) + "," + Hex(a.typeTag) + "}";
}

const char* CommandName(rt::LibraryCommand command) {
    switch (command) {
    case rt::LibraryCommand::RandomInRange: return "RandomInRange";
    case rt::LibraryCommand::ScreenWidth: return "ScreenWidth";
    case rt::LibraryCommand::ScreenHeight: return "ScreenHeight";
    case rt::LibraryCommand::ClientWidth: return "ClientWidth";
    case rt::LibraryCommand::ClientHeight: return "ClientHeight";
    case rt::LibraryCommand::MakeRgb: return "MakeRgb";
    case rt::LibraryCommand::SetTrayIcon: return "SetTrayIcon";
    }
    return "?";
}

// Result records with the value in the low half only; the rest is junk.
rt::ArgumentRecord Result(std::int32_t value) {
    return {static_cast<std::uint32_t>(value), 0xFFFFFFFFu, 0x7EADBEEFu};
}

}  // namespace

// ---- the stand-in runtime ---------------------------------------------------

namespace rt {

ArgumentRecord CallLibraryCommand(LibraryCommand command, int argumentCount, const ArgumentRecord* arguments) {
    std::string line = std::string(CommandName(command)) + "(";
    for (int i = 0; i < argumentCount; ++i) line += (i > 0 ? ", " : "") + Argument(arguments[i]);
    calls.push_back(line + ")");
    switch (command) {
    case LibraryCommand::ScreenWidth: return Result(script.screenWidth);
    case LibraryCommand::ScreenHeight: return Result(script.screenHeight);
    case LibraryCommand::ClientWidth: return Result(script.clientWidth);
    case LibraryCommand::ClientHeight: return Result(script.clientHeight);
    default: return {};
    }
}

void WriteUnitProperty(rt::WindowId windowId, rt::UnitId unitId, int propertyIndex, int subIndex, std::uint32_t valueLow,
                       std::uint32_t valueHigh) {
    const std::string value = propertyIndex == kPropHtmlViewerUrl ? TextAt(valueLow) : Hex(valueLow);
    calls.push_back("Write(" + Hex(windowId) + ", " + Hex(unitId) + ", " + std::to_string(propertyIndex) + ", " +
                    std::to_string(subIndex) + ", " + value + ", " + Hex(valueHigh) + ")");
}

}  // namespace rt

namespace {

struct Case {
    const char* name;
    Scripted sizes;
    // The values the writes carry: window height, window width, box width, box height.
    std::uint32_t windowHeight, windowWidth, boxWidth, boxHeight;
};

// The same for every case: the window reference and the tray request.
const std::string kWindowReference = "{52010001,06010000,00010001}";

std::vector<std::string> ExpectedCalls(const Case& c) {
    return {
        "ScreenHeight()",
        "Write(52010001, 06010000, 3, -1, " + Hex(c.windowHeight) + ", 00000000)",
        "ScreenWidth()",
        "Write(52010001, 06010000, 2, -1, " + Hex(c.windowWidth) + ", 00000000)",
        "ClientWidth(" + kWindowReference + ")",
        "Write(52010001, 16010004, 2, -1, " + Hex(c.boxWidth) + ", 00000000)",
        "ClientHeight(" + kWindowReference + ")",
        "Write(52010001, 16010004, 3, -1, " + Hex(c.boxHeight) + ", 00000000)",
        "Write(52010001, 16010004, 11, -1, \"" VIEWER_HOME_URL "\", 00000000)",
        "SetTrayIcon(" + kWindowReference + ", {byteset(1, 12973, GIF89a 1024x768),00000000,80000005}, "
        "{\"Plinto\",00000000,80000004})",
    };
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TenSteps : public ::testing::TestWithParam<Case> {};

TEST_P(TenSteps, InTheirOrderWithTheSizesLessTheMarginsAsTwosComplement) {
    const Case& c = GetParam();
    script = c.sizes;
    calls.clear();
    viewer::OnWindowCreated();
    EXPECT_EQ(calls, ExpectedCalls(c));
}

// Expected values worked out by hand: size - 100 (window) and client height
// - 50 (box), a negative difference as its 32-bit two's complement, and the
// low 32 bits of the 64-bit difference beyond the 32-bit range.
INSTANTIATE_TEST_SUITE_P(
    Handler, TenSteps,
    ::testing::Values(
        Case{"screen_1024x768", {1024, 768, 918, 643}, 668, 924, 918, 593},
        Case{"screen_1920x1080", {1920, 1080, 1814, 955}, 980, 1820, 1814, 905},
        Case{"screen_90_high", {640, 90, 106, 2}, 0xFFFFFFF6, 540, 106, 0xFFFFFFD0},
        Case{"screen_40_wide", {40, 600, 106, 475}, 500, 0xFFFFFFC4, 106, 425},
        Case{"screen_100x100", {100, 100, 106, 2}, 0, 0, 106, 0xFFFFFFD0},
        Case{"screen_0x0", {0, 0, 0, 0}, 0xFFFFFF9C, 0xFFFFFF9C, 0, 0xFFFFFFCE},
        Case{"client_51_high", {1024, 768, 918, 51}, 668, 924, 918, 1},
        Case{"client_50_high", {1024, 768, 918, 50}, 668, 924, 918, 0},
        Case{"client_49_high", {1024, 768, 918, 49}, 668, 924, 918, 0xFFFFFFFF},
        Case{"client_width_negative", {1024, 768, -7, 643}, 668, 924, 0xFFFFFFF9, 593},
        Case{"sizes_above_the_runtime_limit", {40000, 40000, 39994, 39975}, 39900, 39900, 39994, 39925},
        Case{"most_negative_results", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, 0x7FFFFF9C, 0x7FFFFF9C, 0x80000000,
             0x7FFFFFCE}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
