// The readers of outside bytes on hostile input: sizes that wrap, offsets at
// and past the end, zero and huge counts, wrong type words, records cut at
// every byte, versions above and below the type's own. Each reader must
// refuse what it cannot read and never touch a byte outside its buffer (the
// native build runs these under AddressSanitizer).

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/format/byte_io.h"
#include "support/format/cursor_file.h"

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
    struct Case {
        const char* what;
        std::size_t at;      // where the damage goes
        int width;           // 2 or 4 bytes
        std::uint32_t value;
    };
    const Case cases[] = {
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
    for (const Case& c : cases) {
        Bytes file = CursorFile({1, 2, 3});
        if (c.width == 1)
            file[c.at] = static_cast<std::uint8_t>(c.value);
        else if (c.width == 2)
            PutWord(file, c.at, static_cast<std::uint16_t>(c.value));
        else
            PutDword(file, c.at, c.value);
        EXPECT_FALSE(core::ReadCursorImage(file)) << c.what;
    }
}

TEST(CursorFile, RefusesDataCutAtEveryByte) {
    const Bytes file = CursorFile({1, 2, 3});
    for (std::size_t length = 0; length < file.size(); ++length)
        EXPECT_FALSE(core::ReadCursorImage(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length))))
            << "length " << length;
}

}  // namespace
