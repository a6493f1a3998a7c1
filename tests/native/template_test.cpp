// The program's window definition as the template carries it, and the
// template reader's refusals.

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/ids.h"
#include "support/format/hyperlinker_settings.h"
#include "support/format/label_settings.h"
#include "support/format/template_codec.h"
#include "support/format/timer_settings.h"
#include "support/format/window_settings.h"
#include "support/format/htmlviewer_settings.h"
#include "tools/utf8_to_gbk.h"
#include "viewer/main_window.h"
#include "viewer/program_template.h"
#include "tests/native/embedded_assets.h"

namespace {

// Copies the embedded array, given as pointer and size, into bytes of its own. Each call gives a
// new copy, so a test can compare against it freely.
core::Bytes Icon() { return core::Bytes(assets::window_icon, assets::window_icon + assets::window_icon_size); }

// Built anew for each call. The names and captions pass through the converter, so the tests
// compare them as GBK bytes and convert their own UTF-8 literals first.
core::ProgramTemplate Program() { return viewer::MakeProgramTemplate(Icon(), tools::Utf8ToGbk); }

// The reference belongs to the program passed in, so a test that uses it for more than one
// statement keeps that program in a local variable.
const core::WindowDefinition& Startup(const core::ProgramTemplate& program) {
    const core::WindowDefinition* window = program.Find(viewer::kStartupWindowId);
    EXPECT_NE(window, nullptr);
    return *window;
}

TEST(ProgramTemplate, RoundTripsThroughTheTemplateBytes) {
    const core::ProgramTemplate program = Program();
    const core::Bytes bytes = core::WriteTemplate(program);
    const std::optional<core::ProgramTemplate> read = core::ReadTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(read.has_value());
    // Comparing the values shows that the fields survive. Comparing the bytes on the next line
    // also shows that reading loses nothing the writer had put out.
    EXPECT_EQ(*read, program);
    EXPECT_EQ(core::WriteTemplate(*read), bytes);
}

// One row of the table below, filled by position: for 时钟2 that is left 360, top 512, width 88,
// height 56, flags 0. The name is UTF-8 here and is converted when compared.
struct ExpectedUnit {
    rt::UnitId id;
    const char* nameUtf8;
    rt::UnitDataType type;
    std::int32_t left, top, width, height;
    std::uint32_t flags;
};

// The order matters beyond this test, because the tests below pick units by index: 0 window, 1
// 时钟2, 2 超级链接框1, 3 标签2, 4 时钟1, 5 标签1, 6 超文本浏览框1. A unit put in between means changing those
// indices too.
TEST(ProgramTemplate, HoldsTheSevenUnitsInTemplateOrder) {
    const ExpectedUnit expected[] = {
        {viewer::kWindowUnit, "", rt::kTypeWindow, 50, 50, 412, 313, 1},
        {viewer::kTimer2, "时钟2", rt::kTypeTimer, 360, 512, 88, 56, 0},
        {viewer::kHyperLinker1, "超级链接框1", rt::kTypeHyperLinker, 408, 592, 208, 24, 1},
        {viewer::kLabel2, "标签2", rt::kTypeLabel, 0, 592, 360, 40, 3},
        {viewer::kTimer1, "时钟1", rt::kTypeTimer, 296, 80, 48, 32, 0},
        {viewer::kLabel1, "标签1", rt::kTypeLabel, 0, 288, 760, 40, 0},
        {viewer::kHtmlViewer1, "超文本浏览框1", rt::kTypeHtmlViewer, 0, 0, 440, 288, 5},
    };
    const core::ProgramTemplate program = Program();
    ASSERT_EQ(program.windows.size(), 1u);
    const core::WindowDefinition& window = Startup(program);
    EXPECT_EQ(window.recordNumber1, -1);
    EXPECT_EQ(window.recordNumber2, 0x19010002u);
    EXPECT_TRUE(window.recordText1.empty());
    EXPECT_TRUE(window.recordText2.empty());
    // This has to stop the test, since the loop indexes the units by the table's length.
    ASSERT_EQ(window.units.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Adds the row number to a failure, as the checks themselves don't say which unit they
        // look at.
        SCOPED_TRACE(i);
        const core::UnitDefinition& unit = window.units[i];
        const ExpectedUnit& want = expected[i];
        EXPECT_EQ(unit.unitId, want.id);
        EXPECT_EQ(unit.name, tools::Utf8ToGbk(want.nameUtf8));
        EXPECT_EQ(unit.dataType, want.type);
        EXPECT_EQ(unit.left, want.left);
        EXPECT_EQ(unit.top, want.top);
        EXPECT_EQ(unit.width, want.width);
        EXPECT_EQ(unit.height, want.height);
        EXPECT_EQ(unit.flags, want.flags);
        EXPECT_EQ(unit.linkedUnit, 0u);
        EXPECT_EQ(unit.container, 0u);
        EXPECT_TRUE(unit.pageLists.empty());
        // Parentheses give four zero bytes; braces would give the two bytes 4 and 0.
        EXPECT_EQ(unit.mousePointer, core::Bytes(4, 0));
        EXPECT_TRUE(unit.tag.empty());
        EXPECT_EQ(unit.tabOrder, 0);
        EXPECT_TRUE(unit.secondName.empty());
    }
}

// Index 5 is 标签1. The expected literal is split before the digit because a hex escape takes every
// hex digit after it, and would otherwise read \xA91. The temporary program lives until the whole
// expression ends, so its name can still be compared.
TEST(ProgramTemplate, NamesAreGbk) {
    // 标签1 in code page 936.
    EXPECT_EQ(Startup(Program()).units[5].name, std::string("\xB1\xEA\xC7\xA9" "1"));
}

TEST(ProgramTemplate, BindsExactlyThreeEvents) {
    const core::ProgramTemplate program = Program();
    const core::WindowDefinition& window = Startup(program);
    using Binding = std::vector<core::EventBinding>;
    // Whole lists are compared, so a second binding on one of these units fails as well as a
    // missing one.
    EXPECT_EQ(window.units[0].bindings, (Binding{{0, viewer::kHandlerOnWindowCreated}}));
    EXPECT_EQ(window.units[1].bindings, (Binding{{0, viewer::kHandlerOnTimer2Tick}}));
    EXPECT_EQ(window.units[4].bindings, (Binding{{0, viewer::kHandlerOnTimer1Tick}}));
    // Together with 0, 1 and 4 above, these indices cover all seven units, which is what makes the
    // count exact.
    for (std::size_t i : {2u, 3u, 5u, 6u}) EXPECT_TRUE(window.units[i].bindings.empty()) << i;
}

TEST(ProgramTemplate, WindowRecordIsCompleteVersionSix) {
    const core::ProgramTemplate program = Program();
    const core::UnitDefinition& unit = Startup(program).units[0];
    // The record includes the caption and the icon, so a change in the length of either must be
    // followed by a new number here.
    EXPECT_EQ(unit.settings.size(), 882u);
    const auto window = core::ReadSettingsRecord<core::WindowSettings>(unit.settings);
    // Must stop the test on a refused record, because the lines below dereference the result.
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->caption, tools::Utf8ToGbk("Quorvane电视直播"));
    EXPECT_EQ(window->borderStyle, 2);
    EXPECT_EQ(window->backColor, core::kNoColor);
    EXPECT_EQ(window->backPictureLayout, 1);
    EXPECT_TRUE(window->controlBox);
    EXPECT_FALSE(window->maximizeBox);
    EXPECT_TRUE(window->minimizeBox);
    EXPECT_EQ(window->placement, 0);
    EXPECT_TRUE(window->movable);
    EXPECT_EQ(window->icon, Icon());
    // The comparison above would hold for whatever icon is embedded; this pins the size of the one
    // expected.
    EXPECT_EQ(window->icon.size(), 766u);
    EXPECT_FALSE(window->escCloses);
    EXPECT_FALSE(window->enterMovesFocus);
    EXPECT_TRUE(window->showInTaskbar);
    EXPECT_EQ(window->shape, 0);
    EXPECT_TRUE(window->className.empty());
}

TEST(ProgramTemplate, LabelRecordsCarryTheFontAndNoCaption) {
    const core::ProgramTemplate program = Program();
    const core::WindowDefinition& window = Startup(program);
    // Equal bytes mean that the checks on unit 3 below hold for unit 5 as well.
    EXPECT_EQ(window.units[3].settings, window.units[5].settings);
    const auto label = core::ReadSettingsRecord<core::LabelSettings>(window.units[3].settings);
    ASSERT_TRUE(label.has_value());
    EXPECT_TRUE(label->caption.empty());
    EXPECT_EQ(label->textColor, 0x000000u);
    EXPECT_EQ(label->backColor, core::kNoColor);
    EXPECT_EQ(label->gradientBorderWidth, 8);
    EXPECT_EQ(label->verticalAlign, 1);
    // The reads below go to fixed offsets, up to byte 36, so a shorter font has to end the test
    // here.
    ASSERT_EQ(label->font.size(), 60u);
    std::int32_t height = 0;
    std::int32_t weight = 0;
    // The font starts with five 4-byte integers: height at 0 and, after width, escapement and
    // orientation, weight at 4 * 4 = 16. Copying avoids reading an integer through a byte pointer
    // that may not be aligned for it.
    std::memcpy(&height, label->font.data(), 4);
    std::memcpy(&weight, label->font.data() + 16, 4);
    EXPECT_EQ(height, -29);
    EXPECT_EQ(weight, 400);
    // The eight single-byte fields, offsets 20 to 27, from italic to pitch and family. The
    // character set is the fourth, at 23, with 0x86. The face name follows at 28.
    const core::Bytes bytes(label->font.begin() + 20, label->font.begin() + 28);
    EXPECT_EQ(bytes, (core::Bytes{0, 0, 0, 0x86, 3, 2, 1, 0x22}));
    // 微软雅黑 in GBK, then its terminating zero.
    const std::string face(reinterpret_cast<const char*>(label->font.data() + 28), 9);
    EXPECT_EQ(face, std::string("\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA\0", 9));
}

TEST(ProgramTemplate, HyperLinkerAndTimerAndBrowserRecords) {
    const core::ProgramTemplate program = Program();
    const core::WindowDefinition& window = Startup(program);
    const auto link = core::ReadSettingsRecord<core::HyperLinkerSettings>(window.units[2].settings);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->caption, tools::Utf8ToGbk("给力一下！"));
    EXPECT_EQ(link->linkType, 0);
    EXPECT_TRUE(link->emailAddress.empty());
    EXPECT_TRUE(link->webAddress.empty());
    EXPECT_EQ(link->normalTextColor, 0x00FF0000u);
    EXPECT_EQ(link->visitedTextColor, 0x00000080u);
    EXPECT_EQ(link->hoverTextColor, 0x00FF9933u);
    EXPECT_EQ(link->backColor, core::kNoColor);
    EXPECT_TRUE(link->font.empty());

    // Index 1 is 时钟2 and index 4 is 时钟1: the template holds the second timer before the first.
    EXPECT_EQ(core::ReadSettingsRecord<core::TimerSettings>(window.units[1].settings)->interval, 60000);
    EXPECT_EQ(core::ReadSettingsRecord<core::TimerSettings>(window.units[4].settings)->interval, 500);

    // The browser box has no record at all, and its reader takes empty settings as valid and
    // supplies the values below. The record types read with ReadSettingsRecord refuse zero bytes
    // instead.
    EXPECT_TRUE(window.units[6].settings.empty());
    const auto browser = htmlview::ReadHtmlViewerSettings(window.units[6].settings);
    ASSERT_TRUE(browser.has_value());
    EXPECT_EQ(browser->fontSize, 2);
    EXPECT_FALSE(browser->offline);
    EXPECT_FALSE(browser->silent);
    EXPECT_TRUE(browser->url.empty());
}

// Tries each length from 0 to one byte short of the whole; the full length is left out because it
// must read.
TEST(TemplateReader, RefusesEveryTruncation) {
    const core::Bytes bytes = core::WriteTemplate(Program());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // A copy of just these bytes, not the full buffer with a smaller size, so that a read past
        // the end isn't hidden by valid data lying behind it.
        const core::Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        // Cutting inside the last unit block's settings leaves a readable
        // template only when the block length itself still fits, which it
        // never does for a shorter file.
        EXPECT_FALSE(core::ReadTemplate(cut.data(), cut.size()).has_value()) << "length " << length;
    }
}

// Each case overwrites one byte of a valid template. Counts are stored low byte first, so 0x7F in
// the last byte of the window count at 8 to 11 makes it at least 0x7F000000. The unit count starts
// at 8 + 6 * 4 = 32, its last byte at 35. These offsets are counted by hand, so a change to the
// fields before a count must be followed here.
TEST(TemplateReader, RefusesForeignAndDamagedHeaders) {
    core::Bytes bytes = core::WriteTemplate(Program());
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"magic", 0, 'X'},
        {"format version", 4, 2},
        {"window count beyond the data", 11, 0x7F},
        {"unit count beyond the data", 8 + 4 + 4 + 4 + 4 + 4 + 4 + 3, 0x7F},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps the damages apart, and leaves the original valid for the
        // last check.
        core::Bytes damaged = bytes;
        damaged[c.at] = c.value;
        EXPECT_FALSE(core::ReadTemplate(damaged.data(), damaged.size()).has_value()) << c.what;
    }
    // The reader has to use up its input: a template with one byte left over would not write back
    // to the same length.
    bytes.push_back(0);
    EXPECT_FALSE(core::ReadTemplate(bytes.data(), bytes.size()).has_value()) << "trailing byte";
}

}  // namespace
