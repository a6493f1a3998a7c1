// The readers of outside bytes on hostile input: sizes that wrap, offsets at
// and past the end, zero and huge counts, wrong type words, records cut at
// every byte, versions above and below the type's own. Each reader must
// refuse what it cannot read and never touch a byte outside its buffer (the
// native build runs these under AddressSanitizer).

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "format_readers.h"
#include "runtime/ids.h"
#include "support/format/byte_io.h"
#include "support/format/byte_set.h"
#include "support/format/cursor_file.h"
#include "support/format/icon_file.h"
#include "support/format/template_codec.h"
#include "tools/utf8_to_gbk.h"
#include "viewer/program_template.h"
#include "tests/native/embedded_assets.h"

namespace {

using core::Bytes;

void PutWord(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutDword(Bytes& b, std::size_t at, std::uint32_t v) {
    PutWord(b, at, static_cast<std::uint16_t>(v));
    PutWord(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// One damaged field of a fixture: `value` written over the `width` (1, 2 or
// 4) bytes at `at`.
struct Damage {
    const char* what;
    std::size_t at;
    int width;
    std::uint32_t value;
};
Bytes Damaged(Bytes file, const Damage& d) {
    if (d.width == 1)
        file[d.at] = static_cast<std::uint8_t>(d.value);
    else if (d.width == 2)
        PutWord(file, d.at, static_cast<std::uint16_t>(d.value));
    else
        PutDword(file, d.at, d.value);
    return file;
}

// ---- Cursor-file data -----------------------------------------------------

// A cursor file of one image: header, one entry (hot spot 3, 5), then the
// bitmap right after the entry.
Bytes CursorFile(const Bytes& bitmap) {
    Bytes file(22, 0);
    PutWord(file, 2, 2);   // type: cursor
    PutWord(file, 4, 1);   // one image
    file[6] = 32;          // width
    file[7] = 32;          // height
    PutWord(file, 10, 3);  // hot spot x
    PutWord(file, 12, 5);  // hot spot y
    PutDword(file, 14, static_cast<std::uint32_t>(bitmap.size()));
    PutDword(file, 18, 22);
    file.insert(file.end(), bitmap.begin(), bitmap.end());
    return file;
}

TEST(CursorFile, ReadsTheFirstImageAndItsHotSpot) {
    const std::optional<core::CursorImage> image = core::ReadCursorImage(CursorFile({9, 8, 7}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->hotSpotX, 3);
    EXPECT_EQ(image->hotSpotY, 5);
    EXPECT_EQ(image->bitmap, (Bytes{9, 8, 7}));
    EXPECT_EQ(image->Resource(), (Bytes{3, 0, 5, 0, 9, 8, 7}));

    // An image that ends exactly at the end of the data, and one further in.
    Bytes later = CursorFile({1, 2, 3, 4});
    PutDword(later, 14, 2);
    PutDword(later, 18, 24);
    ASSERT_TRUE(core::ReadCursorImage(later));
    EXPECT_EQ(core::ReadCursorImage(later)->bitmap, (Bytes{3, 4}));
}

// The smallest block that showed the fault: 24 bytes whose entry gives size
// 0xFFFFFFFD at offset 25. In 32-bit arithmetic 25 + size wraps to 22, which
// seemed to fit.
TEST(CursorFile, RefusesAnImageSizeThatWrapsPastTheEnd) {
    Bytes block = CursorFile({0, 0});
    ASSERT_EQ(block.size(), 24u);
    PutDword(block, 14, 0xFFFFFFFDu);
    PutDword(block, 18, 25);
    EXPECT_FALSE(core::ReadCursorImage(block));
}

TEST(CursorFile, RefusesHostileHeadersAndEntries) {
    const Damage cases[] = {
        {"reserved word not 0", 0, 2, 1},
        {"reserved word's high byte", 1, 1, 1},
        {"type 1 (icon)", 2, 2, 1},
        {"type 3", 2, 2, 3},
        {"type word 0x0102: only its low byte is 2", 2, 2, 0x0102},
        {"no image", 4, 2, 0},
        {"empty image", 14, 4, 0},
        {"image starting in the entry", 18, 4, 21},
        {"image starting at 0", 18, 4, 0},
        {"image starting at the end", 18, 4, 25},
        {"image starting past the end", 18, 4, 26},
        {"image starting far past the end", 18, 4, 0xFFFFFFFFu},
        {"image one byte too long", 14, 4, 4},
        {"image size 0xFFFFFFFF", 14, 4, 0xFFFFFFFFu},
        {"image size that wraps with offset 22", 14, 4, 0xFFFFFFEAu},
    };
    for (const Damage& c : cases) EXPECT_FALSE(core::ReadCursorImage(Damaged(CursorFile({1, 2, 3}), c))) << c.what;
}

TEST(CursorFile, RefusesDataCutAtEveryByte) {
    const Bytes file = CursorFile({1, 2, 3});
    for (std::size_t length = 0; length < file.size(); ++length)
        EXPECT_FALSE(core::ReadCursorImage(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length))))
            << "length " << length;
}

// ---- Icon-file directories ------------------------------------------------

// An icon file of two images (16 and 32 pixels), 4 bytes of bitmap each.
Bytes IconFile() {
    Bytes file(6 + 2 * 16, 0);
    PutWord(file, 2, 1);
    PutWord(file, 4, 2);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t at = 6 + 16 * i;
        file[at] = file[at + 1] = static_cast<std::uint8_t>(16 << i);
        PutDword(file, at + 8, 4);
        PutDword(file, at + 12, static_cast<std::uint32_t>(38 + 4 * i));
    }
    file.insert(file.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    return file;
}

TEST(IconDirectory, RefusesHostileHeadersAndEntries) {
    ASSERT_TRUE(core::ReadIconDirectory(IconFile()));
    ASSERT_EQ(core::ReadIconDirectory(IconFile())->images.size(), 2u);
    // The second entry is at 22: its size at 30, its offset at 34.
    const Damage cases[] = {
        {"reserved word not 0", 0, 2, 0x0100},
        {"type word 0x0101", 2, 2, 0x0101},
        {"type word 0x0201", 2, 2, 0x0201},
        {"type 0", 2, 2, 0},
        {"no image", 4, 2, 0},
        {"more entries than the data holds", 4, 2, 3},
        {"count 0xFFFF", 4, 2, 0xFFFF},
        {"second image empty", 30, 4, 0},
        {"second image starting at the end", 34, 4, 46},
        {"second image starting past the end", 34, 4, 47},
        {"second image starting at 0xFFFFFFFF", 34, 4, 0xFFFFFFFFu},
        {"second image one byte too long", 30, 4, 5},
        {"second image size that wraps with its offset", 30, 4, 0xFFFFFFFFu - 41},
        {"second image size 0xFFFFFFFF", 30, 4, 0xFFFFFFFFu},
    };
    for (const Damage& c : cases) EXPECT_FALSE(core::ReadIconDirectory(Damaged(IconFile(), c))) << c.what;
    const Bytes file = IconFile();
    for (std::size_t length = 0; length < file.size(); ++length)
        EXPECT_FALSE(core::ReadIconDirectory(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length))))
            << "length " << length;
}

// ---- Byte sets --------------------------------------------------------------

TEST(ByteSet, ReadsWithinTheAvailableBytesOnly) {
    const Bytes set = core::WriteByteSet({7, 8, 9});
    ASSERT_EQ(set, (Bytes{1, 0, 0, 0, 3, 0, 0, 0, 7, 8, 9}));
    EXPECT_EQ(core::ReadByteSet(set.data(), set.size()), (Bytes{7, 8, 9}));
    Bytes runsOn = set;
    runsOn.push_back(0xEE);  // the buffer may hold more than the byte set
    EXPECT_EQ(core::ReadByteSet(runsOn.data(), runsOn.size()), (Bytes{7, 8, 9}));
    const Bytes empty = core::WriteByteSet({});
    EXPECT_EQ(core::ReadByteSet(empty.data(), empty.size()), Bytes{});

    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"no dimension", 0, 0},
        {"two dimensions", 0, 2},
        {"length one past the bytes", 4, 4},
        {"length 0xFFFFFFFF", 4, 0xFFFFFFFFu},
        {"length that wraps with the header", 4, 0xFFFFFFF8u},
    };
    for (const Case& c : cases) {
        Bytes damaged = set;
        PutDword(damaged, c.at, c.value);
        EXPECT_FALSE(core::ReadByteSet(damaged.data(), damaged.size())) << c.what;
    }
    for (std::size_t length = 0; length < set.size(); ++length)
        EXPECT_FALSE(core::ReadByteSet(set.data(), length)) << "length " << length;
    EXPECT_FALSE(core::ReadByteSet(nullptr, 0));
}

// ---- The template container -------------------------------------------------

core::ProgramTemplate Program() {
    return viewer::MakeProgramTemplate(
        Bytes(assets::window_icon, assets::window_icon + assets::window_icon_size), tools::Utf8ToGbk);
}

TEST(TemplateContainer, RefusesCountsAndLengthsThatCannotFit) {
    // One window of one unit, small enough to place each field by hand.
    core::ProgramTemplate program;
    program.windows.resize(1);
    program.windows[0].units.resize(1);
    program.windows[0].units[0].pageLists = {5};
    const Bytes bytes = core::WriteTemplate(program);
    ASSERT_TRUE(core::ReadTemplate(bytes.data(), bytes.size()));
    // magic 0, format 4, window count 8, window id 12, two numbers, two texts
    // (lengths 24, 28), unit count 32, unit id 36, block length 40, block from
    // 44: data type, linked unit, four words, two texts (lengths at 68, 72), four
    // numbers, container, page-list count at 96.
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"window count 0xFFFFFFFF", 8, 0xFFFFFFFFu},
        {"window count 2", 8, 2},
        {"text length 0xFFFFFFFF", 24, 0xFFFFFFFFu},
        {"text length that wraps a 32-bit sum", 28, 0xFFFFFFFCu},
        {"unit count 0x40000000", 32, 0x40000000u},
        {"unit block length 0xFFFFFFFF", 40, 0xFFFFFFFFu},
        {"unit block length one short", 40, static_cast<std::uint32_t>(bytes.size() - 44 - 1)},
        {"unit block length one past the end", 40, static_cast<std::uint32_t>(bytes.size() - 44 + 1)},
        {"unit name length past its block", 68, 0x00010000u},
        {"page-list count 0xFFFFFFFF", 96, 0xFFFFFFFFu},
        {"page-list count past its block", 96, 0x00000400u},
    };
    for (const Case& c : cases) {
        Bytes damaged = bytes;
        PutDword(damaged, c.at, c.value);
        EXPECT_FALSE(core::ReadTemplate(damaged.data(), damaged.size())) << c.what;
    }

    // No window at all is a template, and so is a unit block that is all settings record.
    const Bytes none = core::WriteTemplate({});
    ASSERT_TRUE(core::ReadTemplate(none.data(), none.size()));
    EXPECT_TRUE(core::ReadTemplate(none.data(), none.size())->windows.empty());
    EXPECT_FALSE(core::ReadTemplate(nullptr, 0));
}

// ---- Every reader on the program's own records, damaged -------------------

struct Sample {
    std::string reader;
    Bytes bytes;
};

std::vector<Sample> ProgramSamples() {
    const core::ProgramTemplate program = Program();
    std::vector<Sample> samples = {{"template", core::WriteTemplate(program)}};
    const std::map<rt::UnitDataType, std::string> settingsReaders = {
        {rt::kTypeWindow, "window settings"},         {rt::kTypeLabel, "label settings"},
        {rt::kTypeHyperLinker, "hyperlink box settings"}, {rt::kTypeTimer, "timer settings"},
        {rt::kTypeHtmlViewer, "browser box settings"}};
    for (const core::UnitDefinition& unit : program.windows[0].units) {
        // The browser box's record is empty: it takes every default.
        if (!unit.settings.empty()) samples.push_back({settingsReaders.at(unit.dataType), unit.settings});
        if (auto label = core::ReadSettingsRecord<core::LabelSettings>(unit.settings); label && !label->font.empty())
            samples.push_back({"font record", label->font});
        samples.push_back({"byte set", core::WriteByteSet(unit.mousePointer)});
    }
    const Bytes icon(assets::window_icon, assets::window_icon + assets::window_icon_size);
    samples.push_back({"icon directory", icon});
    Bytes cursor = icon;
    cursor[2] = 2;
    samples.push_back({"cursor file", cursor});
    return samples;
}

// Every DWORD of every record in turn is given a size that wraps or runs far
// past the end; no reader may read outside the record or give back more than
// it was given, and a read must still write back as its format requires.
TEST(EveryReader, StaysSoundWithAnyDwordMadeHuge) {
    const std::vector<Sample> samples = ProgramSamples();
    ASSERT_GE(samples.size(), 10u);
    for (const Sample& sample : samples) {
        const format_readers::Reader& reader = format_readers::ReaderNamed(sample.reader);
        ASSERT_EQ(reader.read(sample.bytes), format_readers::Outcome::kRead) << sample.reader;
        for (std::size_t at = 0; at + 4 <= sample.bytes.size(); ++at)
            for (std::uint32_t value : {0xFFFFFFFFu, 0xFFFFFFFCu, 0x80000000u, 0x7FFFFFFFu}) {
                Bytes damaged = sample.bytes;
                PutDword(damaged, at, value);
                ASSERT_NE(reader.read(damaged), format_readers::Outcome::kUnsound)
                    << sample.reader << ": " << value << " at " << at;
            }
    }
}

TEST(EveryReader, RefusesItsRecordCutAtEveryByte) {
    for (const Sample& sample : ProgramSamples()) {
        const format_readers::Reader& reader = format_readers::ReaderNamed(sample.reader);
        for (std::size_t length = 0; length < sample.bytes.size(); ++length) {
            const Bytes cut(sample.bytes.begin(), sample.bytes.begin() + static_cast<std::ptrdiff_t>(length));
            // A cut icon file may still hold every image its directory names
            // when the cut falls in bytes after the last of them; none here does.
            ASSERT_EQ(reader.read(cut), format_readers::Outcome::kRefused) << sample.reader << " cut to " << length;
        }
    }
}

}  // namespace
