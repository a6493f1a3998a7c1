// Windows-free rules of the runtime: the error box's text, the limits of the
// common properties, RandomInRange's arithmetic and MakeRgb, icon-file
// directories.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>

#include "support/format/error_text.h"
#include "support/format/icon_file.h"
#include "support/format/messages.h"
#include "support/format/property_limits.h"
#include "support/format/random_range.h"
#include "tools/utf8_to_gbk.h"

namespace {

using tools::Utf8ToGbk;

// Checks rules that need no window, mostly as tables of inputs and exact results. Expected Chinese
// texts are written in UTF-8 and pass through Utf8ToGbk, because the code under test yields GBK
// bytes. The random-number tests hand core::RandomInRange a draw function whose state is a global
// of this namespace, so each test sets that state before it calls. The icon tests build small
// files in memory and feed them to the directory reader.
TEST(ErrorText, IsComposedLineByLine) {
    struct Case {
        std::int32_t code;
        const char* messageUtf8;
        const char* expectedUtf8;
    };
    // Code 0 and an empty message each leave out their own part, while the heading and its blank
    // line stay. With both present, the code comes first and a blank line separates it from the
    // message.
    const Case cases[] = {
        {0, "载入启动窗口失败", "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n"},
        {0, "", "运行时出错!\r\n\r\n"},
        {-5, "", "运行时出错!\r\n\r\n错误代码：-5\r\n\r\n"},
        {42, "载入窗口模板数据段出错!", "运行时出错!\r\n\r\n错误代码：42\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::ComposeErrorText(c.code, Utf8ToGbk(c.messageUtf8)), Utf8ToGbk(c.expectedUtf8))
            << c.expectedUtf8;
    }
}

TEST(Messages, AreTheGbkOfTheirTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {core::messages::kErrorBoxCaption, "错误"},
        {core::messages::kTemplateLoadFailed, "载入窗口模板数据段出错!"},
        {core::messages::kStartupWindowLoadFailed, "载入启动窗口失败"},
        {core::messages::kEventWindowNotFound, "未找到引发事件的窗口"},
        {core::messages::kEventUnitNotFound, "未找到引发事件的窗口组件"},
        {core::messages::kEventUnitInvalid, "引发事件的窗口组件无效"},
        {core::messages::kPropertyWindowNotLoaded, "未载入欲访问窗口组件所在的窗口"},
        {core::messages::kUnitWindowNotLoaded, "指定窗口尚未载入"},
        {core::messages::kReferencedUnitMissing, "指定窗口或窗口组件不存在或尚未载入"},
    };
    for (const auto& [gbk, utf8] : cases) EXPECT_EQ(std::string(gbk), Utf8ToGbk(utf8)) << utf8;
}

TEST(PropertyLimits, ClampPositionsAndSizes) {
    struct Case {
        std::int32_t written, asSize, asPosition;
    };
    // A size is held to 0 to 32627 and a position to -32627 to 32627, so -5 becomes size 0 but
    // stays -5 as a position.
    const Case cases[] = {
        {-5, 0, -5},           {40000, 32627, 32627}, {-40000, 0, -32627}, {32627, 32627, 32627},
        {-32627, 0, -32627},   {0, 0, 0},             {924, 924, 924},
        {INT32_MIN, 0, -32627}, {INT32_MAX, 32627, 32627},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::LimitSize(c.written), c.asSize) << c.written;
        EXPECT_EQ(core::LimitPosition(c.written), c.asPosition) << c.written;
    }
}

// The C run-time library's generator, as a fixture: state 1, then
// state * 214013 + 2531011, yielding bits 16 to 30.
std::uint32_t generatorState = 1;
// The unsigned product may wrap at 32 bits, which signed arithmetic must not do. From state 1 the
// new state is 214013 + 2531011 = 2745024, and its bits from 16 up give 41. Results lie in 0 to
// 32767.
std::int32_t Draw() {
    generatorState = generatorState * 214013u + 2531011u;
    return static_cast<std::int32_t>((generatorState >> 16) & 0x7FFF);
}
// DrawFixed takes no arguments, so each row's draw reaches it through this variable, set just
// before the call.
std::int32_t fixedDraw = 0;
std::int32_t DrawFixed() { return fixedDraw; }

TEST(RandomInRange, FollowsTheBoundRules) {
    struct Case {
        // An empty optional is a bound left out. A missing first bound counts as 0: with second
        // bound 4 and draw 9 the result is 9 mod 5 = 4.
        std::optional<std::int32_t> first, second;
        std::int32_t draw, expected;
    };
    // Negative bounds are raised before the range is measured, so -3 and -9 both become 0 and
    // count as equal. The range 0 to 2147483647 would need the divisor 2147483648, which
    // std::int32_t cannot hold; its row expects the divisor 2147483647 instead, so that draw gives
    // 0.
    const Case cases[] = {
        {0, 250, 251, 0},          // g mod 251
        {0, 250, 250, 250},        // the upper bound occurs
        {0, 250, 32767, 32767 % 251},
        {250, 0, 7, 7},            // bounds in either order
        {10, 20, 5, 15},           // lo + g mod (hi - lo + 1)
        {-7, 3, 8, 8 % 4},         // a negative bound is raised to 0
        {5, 5, 12345, 5},          // equal bounds give the bound itself
        {-3, -9, 12345, 0},
        {std::nullopt, 4, 9, 9 % 5},
        {3, std::nullopt, 100, 103},  // a missing second bound is 2147483647
        {0, 2147483647, 2147483647, 2147483647 % 2147483647},
        {0, 100, -7, 7},           // the draw's absolute value
    };
    for (const Case& c : cases) {
        fixedDraw = c.draw;
        // In the failure message -99 marks a missing bound; it is not passed to the function.
        EXPECT_EQ(core::RandomInRange(c.first, c.second, DrawFixed), c.expected)
            << c.first.value_or(-99) << ".." << c.second.value_or(-99) << " draw " << c.draw;
    }
}

TEST(RandomInRange, DrawsOncePerCallAndStaysInRange) {
    // Restarts the sequence so that the result does not depend on which tests ran before.
    generatorState = 1;
    bool sawUpper = false;
    // With 251 possible values, 20000 draws should meet 250 about 80 times, enough to show that
    // the upper bound is included.
    for (int i = 0; i < 20000; ++i) {
        const std::int32_t v = core::RandomInRange(0, 250, Draw);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 250);
        sawUpper = sawUpper || v == 250;
    }
    EXPECT_TRUE(sawUpper);
    // The generator's first outputs from state 1 are 41, 18467, 6334.
    generatorState = 1;
    // The three results are 41, 144 and 59. A second draw inside one call would shift the sequence
    // and fail these lines.
    EXPECT_EQ(core::RandomInRange(0, 250, Draw), 41);
    EXPECT_EQ(core::RandomInRange(0, 250, Draw), 18467 % 251);
    EXPECT_EQ(core::RandomInRange(0, 250, Draw), 6334 % 251);
}

TEST(MakeRgb, PacksRedGreenBlue) {
    // Red takes the lowest byte and blue the third, so the hexadecimal value reads in reverse
    // order of the arguments.
    EXPECT_EQ(core::MakeRgb(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(core::MakeRgb(250, 250, 250), 0x00FAFAFAu);
    EXPECT_EQ(core::MakeRgb(0x1FF, -1, 0x100), 0x0000FFFFu);  // each channel keeps its low byte
}

// Lays out a 6-byte header, one 16-byte entry per image, then the image data in the same order.
// Type and count are each written as a single byte, so both must stay below 256.
core::Bytes IconFile(std::uint16_t type, const std::vector<std::array<std::uint8_t, 3>>& images) {
    // Each image: width, height, colour count; 4 bytes of data each.
    core::Bytes file = {0, 0, static_cast<std::uint8_t>(type), 0, static_cast<std::uint8_t>(images.size()), 0};
    const std::uint32_t dataStart = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // For three images the data starts at 6 + 48 = 54, giving offsets 54, 58 and 62. The entry
        // stores only the low two bytes of the offset.
        const std::uint32_t offset = dataStart + 4 * static_cast<std::uint32_t>(i);
        const std::uint8_t entry[16] = {images[i][0], images[i][1], images[i][2], 0, 1, 0, 4, 0, 4, 0, 0, 0,
                                        static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(offset >> 8), 0, 0};
        file.insert(file.end(), entry, entry + 16);
    }
    for (std::size_t i = 0; i < images.size(); ++i) file.insert(file.end(), {1, 2, 3, 4});
    return file;
}

TEST(IconFile, RefusesWhatIsNotAnIconOrCursor) {
    const core::Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0, 4, 0, 3};
    EXPECT_FALSE(core::ReadIconDirectory(gif));
    EXPECT_FALSE(core::ReadIconDirectory(IconFile(3, {{32, 32, 16}})));  // type 3
    EXPECT_FALSE(core::ReadIconDirectory(IconFile(1, {})));              // no image
    // The file is 6 + 16 + 4 = 26 bytes long, and its entry claims 4 bytes from offset 22, so
    // losing one byte is enough.
    core::Bytes shortFile = IconFile(1, {{32, 32, 16}});
    shortFile.pop_back();  // the image runs past the end
    EXPECT_FALSE(core::ReadIconDirectory(shortFile));
    EXPECT_FALSE(core::ReadIconDirectory(core::Bytes{0, 0, 1}));
    EXPECT_TRUE(core::ReadIconDirectory(IconFile(2, {{32, 32, 0}}))->isCursor);
}

TEST(IconFile, ChoosesByWidthAmongSixteenColoursOrMore) {
    // The 32-pixel image gives 0 colours and is still chosen for 32, so 0 counts as enough
    // colours. Widths must match exactly: for 24 the result is the last image, not the nearer 32.
    const auto directory = core::ReadIconDirectory(IconFile(1, {{16, 16, 16}, {32, 32, 0}, {48, 48, 16}}));
    ASSERT_TRUE(directory);
    EXPECT_EQ(core::ChooseIconImage(*directory, 32).width, 32);
    EXPECT_EQ(core::ChooseIconImage(*directory, 16).width, 16);
    EXPECT_EQ(core::ChooseIconImage(*directory, 24).width, 48);  // none that wide: the last image

    // An entry that gives 4 colours does not qualify, so the last image serves both sizes.
    const auto fourColours = core::ReadIconDirectory(IconFile(1, {{32, 32, 4}}));
    ASSERT_TRUE(fourColours);
    EXPECT_EQ(core::ChooseIconImage(*fourColours, 16).width, 32);
    EXPECT_EQ(core::ChooseIconImage(*fourColours, 32).width, 32);
}

}  // namespace
