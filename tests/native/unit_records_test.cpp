// The unit types' settings records: which versions each type reads, that a
// higher version or a record cut short is refused, how read values are
// brought into range, the font record, the hyperlink box's address, and the
// records that the program's window definition holds for its labels and its
// hyperlink box.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/format/font_record.h"
#include "support/format/hyperlinker_settings.h"
#include "support/format/label_settings.h"
#include "support/format/timer_settings.h"
#include "support/format/window_settings.h"
#include "tools/utf8_to_gbk.h"
#include "viewer/main_window.h"
#include "viewer/program_template.h"
#include "tests/native/embedded_assets.h"

namespace {

using core::Bytes;

// Settings whose every field differs from the type's default, so that a field
// that is skipped or read in the wrong place shows.
core::WindowSettings SampleWindow() {
    // A field added to the settings needs a value here that is not its default, or the round trip
    // can't tell whether it was read. For a flag that leaves only the opposite of the default.
    core::WindowSettings s;
    s.caption = "caption";
    s.borderStyle = 1;
    s.backColor = 0x123456;
    // The three byte fields differ in content and in length (3, 2 and 4 bytes), so a reader that
    // mixes them up gives other bytes when written back.
    s.backPicture = {1, 2, 3};
    s.backPictureLayout = 2;
    s.backgroundMusic = {4, 5};
    s.musicPlayMode = 1;
    s.controlBox = false;
    s.maximizeBox = true;
    s.minimizeBox = false;
    s.placement = 3;
    s.movable = false;
    s.icon = {6, 7, 8, 9};
    s.enterMovesFocus = true;
    s.escCloses = false;
    s.f1OpensHelp = true;
    s.helpFile = "help.hlp";
    s.helpContext = 77;
    s.showInTaskbar = false;
    s.dragToMove = true;
    s.shape = 4;
    s.alwaysOnTop = true;
    s.keepCaptionActive = true;
    s.className = "cls";
    return s;
}

core::LabelSettings SampleLabel() {
    core::LabelSettings s;
    s.caption = "text";
    // The choices here already lie in the ranges that Normalise keeps; 3 and 6 are the highest for
    // these two fields.
    s.textEffect = 3;
    s.borderStyle = 6;
    s.gradientBorderWidth = 12;
    s.gradientBorderColor1 = 0x010203;
    s.gradientBorderColor2 = 0x040506;
    s.gradientBorderColor3 = 0x070809;
    // The label record carries its font as plain bytes, so a uniform filling of the right length
    // is enough to test it.
    s.font = Bytes(60, 0x41);
    s.textColor = 0x0A0B0C;
    s.backColor = 0x0D0E0F;
    s.backPicture = {1, 2, 3, 4, 5};
    s.backPictureLayout = 2;
    s.gradientBackStyle = 7;
    s.gradientBackColor1 = 0x111111;
    s.gradientBackColor2 = 0x222222;
    s.gradientBackColor3 = 0x333333;
    s.horizontalAlign = 2;
    s.wordWrap = true;
    s.verticalAlign = 0;
    // The lengths of these two texts, 6 and 1, are counted in the size check of the data binding
    // test below; change them together.
    s.dataSource = "source";
    s.dataColumn = "2";
    return s;
}

core::HyperLinkerSettings SampleHyperLinker() {
    core::HyperLinkerSettings s;
    s.caption = "link";
    // The program's own box uses the e-mail type, so this sample is the one that takes the web
    // type through a round trip.
    s.linkType = core::kLinkWeb;
    s.emailAddress = "a@b.example";
    s.webAddress = "http://127.0.0.1/";
    // Four different small numbers, so that two colours read in the wrong order show.
    s.normalTextColor = 0x000001;
    s.visitedTextColor = 0x000002;
    s.hoverTextColor = 0x000003;
    s.backColor = 0x000004;
    s.borderStyle = 5;
    s.font = Bytes(60, 0x42);
    return s;
}

core::TimerSettings SampleTimer() {
    core::TimerSettings s;
    s.interval = 1234;
    return s;
}

// One record type: the versions it reads and a record of each, written from
// the sample; `reread` reads a record and writes what it read back in the same
// version (none when refused).
struct RecordType {
    // Used only in the traces, to say which type failed.
    const char* name;
    // Taken from the type's kVersion; the loops below run from 0 up to and including it.
    std::uint32_t highestVersion;
    // The settings types have no common base here, so function objects hide the type and let one
    // loop run over them all.
    std::function<Bytes(std::uint32_t version)> sample;
    std::function<std::optional<Bytes>(const Bytes& record, std::uint32_t version)> reread;
};

// Builds the entry for one settings type. The first function keeps the sample's function pointer
// and makes new settings on each call; the second needs no captures, as the type comes from the
// template argument.
template <class Settings>
RecordType MakeRecordType(const char* name, Settings (*sample)()) {
    return {name, Settings::kVersion,
            [sample](std::uint32_t version) { return core::WriteSettingsRecord(sample(), version); },
            [](const Bytes& record, std::uint32_t version) -> std::optional<Bytes> {
                // The reader takes the version from the record's own bytes. The argument `version`
                // only chooses how the result is written back.
                std::optional<Settings> read = core::ReadSettingsRecord<Settings>(record);
                if (!read) return std::nullopt;
                // Writing in the version that was read is what makes a byte comparison possible: a
                // version 0 record written back as version 1 would differ at least in its version
                // number.
                return core::WriteSettingsRecord(*read, version);
            }};
}

const std::vector<RecordType>& RecordTypes() {
    // Built once, on the first call, and kept until the program ends, so the reference stays valid
    // for every test.
    static const std::vector<RecordType> types = {
        MakeRecordType<core::WindowSettings>("window", &SampleWindow),
        MakeRecordType<core::LabelSettings>("Label", &SampleLabel),
        MakeRecordType<core::HyperLinkerSettings>("HyperLinker", &SampleHyperLinker),
        MakeRecordType<core::TimerSettings>("Timer", &SampleTimer),
    };
    return types;
}

// Takes the record by value, so the caller's stays unchanged. The version fills the first four
// bytes, low byte first: 7 becomes 07 00 00 00. The record must hold at least those four bytes.
Bytes WithVersion(Bytes record, std::uint32_t version) {
    for (int i = 0; i < 4; ++i) record[i] = static_cast<std::uint8_t>(version >> (8 * i));
    return record;
}

// The other tests take the highest version from kVersion and would simply follow a change of it.
// The plain numbers here make such a change fail.
TEST(UnitRecords, HighestVersionsAreThoseOfTheRuntime) {
    EXPECT_EQ(core::WindowSettings::kVersion, 6u);
    EXPECT_EQ(core::LabelSettings::kVersion, 2u);
    EXPECT_EQ(core::HyperLinkerSettings::kVersion, 1u);
    EXPECT_EQ(core::TimerSettings::kVersion, 1u);
}

TEST(UnitRecords, EveryVersionUpToTheTypesOwnIsReadWhole) {
    for (const RecordType& type : RecordTypes()) {
        // Seven versions for the window, three for the label and two each for the hyperlink box
        // and the timer.
        for (std::uint32_t version = 0; version <= type.highestVersion; ++version) {
            SCOPED_TRACE(std::string(type.name) + " version " + std::to_string(version));
            const Bytes record = type.sample(version);
            const std::optional<Bytes> reread = type.reread(record, version);
            ASSERT_TRUE(reread.has_value());
            // Comparing bytes needs no knowledge of the type's fields, and for a lower version it
            // covers just the fields which that version holds.
            EXPECT_EQ(*reread, record);
        }
    }
}

TEST(UnitRecords, VersionsAboveTheTypesOwnAreRefused) {
    for (const RecordType& type : RecordTypes()) {
        // Apart from the version number this is a valid record, so a refusal can only come from
        // the number.
        const Bytes record = type.sample(type.highestVersion);
        // For the timer these are 2, 3 and 0xFFFFFFFF. The last would be -1, and so below the
        // highest version, if the reader compared it as a signed number.
        for (std::uint32_t version : {type.highestVersion + 1, type.highestVersion + 2, 0xFFFFFFFFu}) {
            SCOPED_TRACE(std::string(type.name) + " version " + std::to_string(version));
            EXPECT_FALSE(type.reread(WithVersion(record, version), type.highestVersion).has_value());
        }
    }
}

TEST(UnitRecords, RecordCutInsideItsFieldsIsRefused) {
    for (const RecordType& type : RecordTypes()) {
        for (std::uint32_t version = 0; version <= type.highestVersion; ++version) {
            const Bytes record = type.sample(version);
            // Starts at 0, so the cuts inside the four version bytes are tried too. It stops one
            // byte short, because the full record must read.
            for (std::size_t length = 0; length < record.size(); ++length) {
                SCOPED_TRACE(std::string(type.name) + " version " + std::to_string(version) + " cut to " +
                             std::to_string(length) + " of " + std::to_string(record.size()) + " bytes");
                // A record cut at the point where a lower version would end is refused as well:
                // the version number, not the length, says which fields must be there.
                EXPECT_FALSE(type.reread(Bytes(record.begin(), record.begin() + length), version).has_value());
            }
        }
    }
}

TEST(LabelRecord, VersionsBelowTwoHoldNoDataBindingAndLeaveItEmpty) {
    // The same settings in two versions, so the difference in size comes from the binding names
    // alone: 10 + 5 = 15 bytes.
    const Bytes v1 = core::WriteSettingsRecord(SampleLabel(), 1);
    const Bytes v2 = core::WriteSettingsRecord(SampleLabel(), 2);
    // The binding names are the last two texts (4-byte length + bytes each).
    EXPECT_EQ(v2.size() - v1.size(), (4 + 6) + (4 + 1));
    const std::optional<core::LabelSettings> read = core::ReadSettingsRecord<core::LabelSettings>(v1);
    ASSERT_TRUE(read.has_value());
    // The sample has "source" and "2" here, so the empty texts show that nothing was carried over
    // from it.
    EXPECT_EQ(read->dataSource, "");
    EXPECT_EQ(read->dataColumn, "");
    // The sample's values, not the defaults, which shows that the fields before the binding are
    // still read from version 1.
    EXPECT_EQ(read->verticalAlign, 0);
    EXPECT_TRUE(read->wordWrap);
}

// The edge cases sit on both sides of each limit: a text effect of 2 stays, 4 becomes 3 and -1
// becomes 0. The gradient border width has a lower limit of 5, and 400 passes unchanged.
TEST(LabelRecord, ValuesAreBroughtIntoTheirRanges) {
    struct Case {
        const char* field;
        // A pointer to member, so that one loop can set and check a different field for each row.
        std::int32_t core::LabelSettings::*member;
        std::int32_t stored;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"TextEffect", &core::LabelSettings::textEffect, -1, 0},
        {"TextEffect", &core::LabelSettings::textEffect, 2, 2},
        {"TextEffect", &core::LabelSettings::textEffect, 4, 3},
        {"BorderStyle", &core::LabelSettings::borderStyle, -7, 0},
        {"BorderStyle", &core::LabelSettings::borderStyle, 6, 6},
        {"BorderStyle", &core::LabelSettings::borderStyle, 7, 6},
        {"BackPictureLayout", &core::LabelSettings::backPictureLayout, -1, 0},
        {"BackPictureLayout", &core::LabelSettings::backPictureLayout, 3, 2},
        {"GradientBackStyle", &core::LabelSettings::gradientBackStyle, -1, 0},
        {"GradientBackStyle", &core::LabelSettings::gradientBackStyle, 8, 8},
        {"GradientBackStyle", &core::LabelSettings::gradientBackStyle, 9, 8},
        {"HorizontalAlign", &core::LabelSettings::horizontalAlign, -1, 0},
        {"HorizontalAlign", &core::LabelSettings::horizontalAlign, 3, 2},
        {"VerticalAlign", &core::LabelSettings::verticalAlign, INT32_MIN, 0},
        {"VerticalAlign", &core::LabelSettings::verticalAlign, INT32_MAX, 2},
        {"GradientBorderWidth", &core::LabelSettings::gradientBorderWidth, 4, 5},
        {"GradientBorderWidth", &core::LabelSettings::gradientBorderWidth, 0, 5},
        {"GradientBorderWidth", &core::LabelSettings::gradientBorderWidth, -3, 5},
        {"GradientBorderWidth", &core::LabelSettings::gradientBorderWidth, 5, 5},
        {"GradientBorderWidth", &core::LabelSettings::gradientBorderWidth, 400, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.stored));
        // The other fields keep their defaults, so only the field under test is out of range.
        core::LabelSettings written;
        written.*c.member = c.stored;
        std::optional<core::LabelSettings> read =
            core::ReadSettingsRecord<core::LabelSettings>(core::WriteSettingsRecord(written));
        ASSERT_TRUE(read.has_value());
        // A separate step after reading: the test brings the values into range itself before it
        // compares them.
        read->Normalise();
        EXPECT_EQ((*read).*c.member, c.expected);
    }
}

TEST(HyperLinkerRecord, ChoicesAreBroughtIntoTheirRanges) {
    struct Case {
        std::int32_t linkType, borderStyle, expectedLinkType, expectedBorderStyle;
    };
    // Each row gives the stored link type and border style, then the two expected values: {2, 6,
    // 1, 5} stores 2 and 6 and expects 1 and 5. The border style ends at 5 here, while the label's
    // goes up to 6.
    const Case cases[] = {{-1, -1, 0, 0}, {0, 0, 0, 0}, {1, 5, 1, 5}, {2, 6, 1, 5}, {INT32_MAX, INT32_MAX, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.linkType) + ", " + std::to_string(c.borderStyle));
        core::HyperLinkerSettings written;
        written.linkType = c.linkType;
        written.borderStyle = c.borderStyle;
        std::optional<core::HyperLinkerSettings> read =
            core::ReadSettingsRecord<core::HyperLinkerSettings>(core::WriteSettingsRecord(written));
        ASSERT_TRUE(read.has_value());
        read->Normalise();
        EXPECT_EQ(read->linkType, c.expectedLinkType);
        EXPECT_EQ(read->borderStyle, c.expectedBorderStyle);
    }
}

// Only the address that belongs to the link type counts. An empty one gives an empty result, with
// no bare "mailto:" and no falling back to the other address, and a web address comes back
// unchanged.
TEST(HyperLinkerRecord, AddressOfAClick) {
    struct Case {
        std::int32_t linkType;
        const char* email;
        const char* web;
        const char* expected;
    };
    const Case cases[] = {
        {core::kLinkEmail, "me@example.org", "http://127.0.0.1/", "mailto:me@example.org"},
        {core::kLinkEmail, "", "http://127.0.0.1/", ""},
        {core::kLinkWeb, "me@example.org", "http://127.0.0.1/a?b", "http://127.0.0.1/a?b"},
        {core::kLinkWeb, "me@example.org", "", ""},
        {core::kLinkEmail, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.linkType) + " '" + c.email + "' '" + c.web + "'");
        core::HyperLinkerSettings s;
        s.linkType = c.linkType;
        s.emailAddress = c.email;
        s.webAddress = c.web;
        EXPECT_EQ(s.LinkAddress(), c.expected);
    }
}

TEST(FontRecord, ReadsWhatWasWrittenAndOnlySixtyBytes) {
    core::FontRecord font;
    // A negative height also shows that the sign survives being written and read.
    font.height = -29;
    font.width = 3;
    font.escapement = 900;
    font.orientation = 450;
    font.weight = 700;
    font.italic = 1;
    font.underline = 1;
    font.strikeOut = 1;
    font.charSet = 0x86;
    font.outPrecision = 3;
    font.clipPrecision = 2;
    font.quality = 1;
    font.pitchAndFamily = 0x22;
    font.faceName = "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA";
    const Bytes record = core::WriteFontRecord(font);
    // Five 4-byte integers, eight single bytes and a 32-byte face name: 20 + 8 + 32 = 60.
    ASSERT_EQ(record.size(), core::kLogFontSize);

    const std::optional<core::FontRecord> read = core::ReadFontRecord(record);
    ASSERT_TRUE(read.has_value());
    // Covers the number fields in one comparison, without listing them again.
    EXPECT_EQ(core::WriteFontRecord(*read), record);
    EXPECT_EQ(read->faceName, font.faceName);

    // Bytes after the face name's zero are no part of it.
    Bytes trailing = record;
    // The name starts at 28 and has 8 bytes, so its zero is at 36, and 28 + 9 = 37 is the first
    // byte behind it.
    trailing[28 + 9] = 'x';
    EXPECT_EQ(core::ReadFontRecord(trailing)->faceName, font.faceName);
    // A face name that fills all 32 bytes ends with the record.
    Bytes full = record;
    // Leaves no zero in the name field, so the reader has to stop at the field's end by count.
    for (std::size_t i = 28; i < 60; ++i) full[i] = 'F';
    EXPECT_EQ(core::ReadFontRecord(full)->faceName, std::string(32, 'F'));

    // 59 and 61 lie right beside the one accepted length, so neither a short nor a longer record
    // may pass.
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{59}, std::size_t{61}, std::size_t{92}}) {
        SCOPED_TRACE(length);
        Bytes other = record;
        // Cuts the record or fills it up with zeros; the bytes that remain are those of a valid
        // font.
        other.resize(length, 0);
        EXPECT_FALSE(core::ReadFontRecord(other).has_value());
    }
}

// The records that the window definition holds for the labels and the hyperlink box.
class ProgramRecords : public ::testing::Test {
protected:
    // Runs before each test, so each starts with its own program. If the assertion at the end
    // fails, the test body is not run, and UnitOf can rely on the one window being there.
    void SetUp() override {
        const Bytes icon(assets::window_icon, assets::window_icon + assets::window_icon_size);
        program_ = viewer::MakeProgramTemplate(icon, [](std::string_view utf8) { return tools::Utf8ToGbk(utf8); });
        ASSERT_EQ(program_.windows.size(), 1u);
    }
    // Gives the first unit with the id. When there is none it records a failure and returns the
    // first unit, so the caller still has something to refer to; the test goes on but ends as
    // failed.
    const core::UnitDefinition& UnitOf(rt::UnitId id) const {
        for (const core::UnitDefinition& unit : program_.windows.front().units)
            if (unit.unitId == id) return unit;
        ADD_FAILURE() << "no unit " << std::hex << id;
        return program_.windows.front().units.front();
    }
    static std::uint32_t VersionOf(const Bytes& record) {
        // The version is in the first four bytes, low byte first: 02 00 00 00 gives 2. A record
        // too short to hold it gives 0xFFFFFFFF, which no test expects. The top byte is made
        // unsigned before the shift, because as an int a value from 0x80 up would reach the sign
        // bit.
        return record.size() < 4 ? 0xFFFFFFFFu
                                 : record[0] | record[1] << 8 | record[2] << 16 | static_cast<std::uint32_t>(record[3]) << 24;
    }

    // Owned by the fixture, so the references from UnitOf stay valid for the whole test.
    core::ProgramTemplate program_;
};

TEST_F(ProgramRecords, BothLabelsHoldTheSameCompleteVersionTwoRecord) {
    const core::UnitDefinition& label1 = UnitOf(viewer::kLabel1);
    const core::UnitDefinition& label2 = UnitOf(viewer::kLabel2);
    EXPECT_EQ(label1.dataType, rt::kTypeLabel);
    EXPECT_EQ(label2.dataType, rt::kTypeLabel);
    // With the bytes equal, the field checks on the second label hold for the first one too.
    EXPECT_EQ(label1.settings, label2.settings);
    EXPECT_EQ(VersionOf(label2.settings), 2u);
    // Complete: what it holds is written back byte for byte.
    const std::optional<core::LabelSettings> read = core::ReadSettingsRecord<core::LabelSettings>(label2.settings);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(core::WriteSettingsRecord(*read), label2.settings);

    const core::LabelSettings& s = *read;
    EXPECT_EQ(s.caption, "");
    EXPECT_EQ(s.textEffect, 0);
    EXPECT_EQ(s.borderStyle, 0);
    EXPECT_EQ(s.gradientBorderWidth, 8);
    EXPECT_EQ(s.gradientBorderColor1, 0x808080u);
    EXPECT_EQ(s.gradientBorderColor2, 0xFFFFFFu);
    EXPECT_EQ(s.gradientBorderColor3, 0x808080u);
    EXPECT_EQ(s.textColor, 0x000000u);
    // The same value that the template test names kNoColor; written out here, it also pins the
    // number.
    EXPECT_EQ(s.backColor, 0xFF000000u);
    EXPECT_TRUE(s.backPicture.empty());
    EXPECT_EQ(s.backPictureLayout, 1);
    EXPECT_EQ(s.gradientBackStyle, 0);
    EXPECT_EQ(s.gradientBackColor1, 0x808080u);
    EXPECT_EQ(s.gradientBackColor2, 0xFFFFFFu);
    EXPECT_EQ(s.gradientBackColor3, 0x808080u);
    EXPECT_EQ(s.horizontalAlign, 0);
    EXPECT_FALSE(s.wordWrap);
    EXPECT_EQ(s.verticalAlign, 1);
    EXPECT_EQ(s.dataSource, "");
    EXPECT_EQ(s.dataColumn, "");

    ASSERT_EQ(s.font.size(), 60u);
    // Reads the font by field, while the template test looks at fixed offsets of the same bytes.
    const std::optional<core::FontRecord> font = core::ReadFontRecord(s.font);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->height, -29);
    EXPECT_EQ(font->width, 0);
    EXPECT_EQ(font->escapement, 0);
    EXPECT_EQ(font->orientation, 0);
    EXPECT_EQ(font->weight, 400);
    EXPECT_EQ(font->italic, 0);
    EXPECT_EQ(font->underline, 0);
    EXPECT_EQ(font->strikeOut, 0);
    EXPECT_EQ(font->charSet, 0x86);
    EXPECT_EQ(font->outPrecision, 3);
    EXPECT_EQ(font->clipPrecision, 2);
    EXPECT_EQ(font->quality, 1);
    EXPECT_EQ(font->pitchAndFamily, 0x22);
    EXPECT_EQ(font->faceName, "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA");  // 微软雅黑
}

TEST_F(ProgramRecords, TheHyperLinkBoxHoldsACompleteVersionOneRecord) {
    const core::UnitDefinition& box = UnitOf(viewer::kHyperLinker1);
    EXPECT_EQ(box.dataType, rt::kTypeHyperLinker);
    EXPECT_EQ(VersionOf(box.settings), 1u);
    const std::optional<core::HyperLinkerSettings> read =
        core::ReadSettingsRecord<core::HyperLinkerSettings>(box.settings);
    ASSERT_TRUE(read.has_value());
    // Equal bytes show that the reader accounted for the whole record, with nothing left over
    // behind its fields.
    EXPECT_EQ(core::WriteSettingsRecord(*read), box.settings);

    const core::HyperLinkerSettings& s = *read;
    // Five characters of two bytes each, written out so that this check doesn't rest on the
    // converter that built the caption.
    EXPECT_EQ(s.caption, "\xB8\xF8\xC1\xA6\xD2\xBB\xCF\xC2\xA3\xA1");  // 给力一下！
    EXPECT_EQ(s.linkType, core::kLinkEmail);
    EXPECT_EQ(s.emailAddress, "");
    EXPECT_EQ(s.webAddress, "");
    EXPECT_EQ(s.normalTextColor, 0x00FF0000u);
    EXPECT_EQ(s.visitedTextColor, 0x00000080u);
    EXPECT_EQ(s.hoverTextColor, 0x00FF9933u);
    EXPECT_EQ(s.backColor, 0xFF000000u);
    EXPECT_EQ(s.borderStyle, 0);
    // This record may leave its font out altogether, whereas the labels carry all 60 bytes.
    EXPECT_TRUE(s.font.empty());
    // Follows from the e-mail type and the empty address above: the box as stored has no address
    // to open.
    EXPECT_EQ(s.LinkAddress(), "");
}

}  // namespace
