// The viewer's embedded pictures: the window icon must be exactly the 32 x 32, 16-colour icon file the window
// definition carries, and the tray picture a well-formed GIF89a file of the size its byte set announces.
// Both are read here with plain little-endian byte reads, the way a loader sees them.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/native/embedded_assets.h"

namespace {

// A bounds-checked view of a byte array. A read outside the bytes is a test failure and yields 0.
class Bytes {
public:
    Bytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t size() const { return size_; }
    // Compares count with the room left instead of adding it to offset, since that sum could wrap
    // round. For 766 bytes, offset 764 and count 4, the room is 2, so the answer is false. The
    // subtraction cannot wrap because offset <= size_ is tested first.
    bool has(std::size_t offset, std::size_t count) const { return offset <= size_ && count <= size_ - offset; }

    std::uint32_t u8(std::size_t offset) const { return has(offset, 1) ? data_[offset] : outside(offset); }
    // The low byte comes first: 00 04 reads as 0x0400, or 1024. Wider reads are built from u8, so
    // each byte is bounds-checked on its own and a value straddling the end is reported as a
    // failure.
    std::uint32_t u16(std::size_t offset) const { return u8(offset) | u8(offset + 1) << 8; }
    std::uint32_t u32(std::size_t offset) const { return u16(offset) | u16(offset + 2) << 16; }
    std::uint32_t read(std::size_t offset, std::size_t width) const
    {
        // A width other than 1 or 2 is read as four bytes, so a table row must not ask for 3.
        return width == 1 ? u8(offset) : width == 2 ? u16(offset) : u32(offset);
    }

private:
    std::uint32_t outside(std::size_t offset) const
    {
        ADD_FAILURE() << "read at offset " << offset << " past the end (" << size_ << " bytes)";
        return 0;
    }

    // The view does not own the bytes; the array must outlive it.
    const unsigned char* data_;
    std::size_t size_;
};

Bytes window_icon() { return {assets::window_icon, assets::window_icon_size}; }
Bytes tray_picture() { return {assets::tray_picture, assets::tray_picture_size}; }

// ---------------------------------------------------------------------------------------------------------------
// Window icon

constexpr std::size_t kIconFileBytes = 766;
constexpr std::size_t kDirectoryEntry = 6;   // after the 6-byte file header
// The directory entry must give this same value as its image offset: 6 + 16 = 22.
constexpr std::size_t kImage = 22;           // after the one 16-byte directory entry
constexpr std::size_t kPalette = kImage + 40;
constexpr int kIconPixels = 32;

// One row of the table below: width is the byte count given to Bytes::read, and expected is the
// value after little-endian assembly.
struct Field {
    const char* name;
    std::size_t offset;
    std::size_t width;
    std::uint32_t expected;
};

// The size is the sum of the parts: 22 bytes of file header and directory, then 40 of bitmap
// header, 64 of palette, 512 of colour bits and 128 of mask.
TEST(WindowIcon, IsOneIconFileOf766Bytes)
{
    EXPECT_EQ(window_icon().size(), kIconFileBytes);
}

TEST(WindowIcon, HeaderDirectoryEntryAndBitmapHeaderHoldTheirValues)
{
    const Field fields[] = {
        {"file reserved", 0, 2, 0},
        {"file type (icon)", 2, 2, 1},
        {"image count", 4, 2, 1},
        {"entry width", kDirectoryEntry + 0, 1, 32},
        {"entry height", kDirectoryEntry + 1, 1, 32},
        {"entry colour count", kDirectoryEntry + 2, 1, 4},
        {"entry reserved", kDirectoryEntry + 3, 1, 0},
        {"entry planes", kDirectoryEntry + 4, 2, 0},
        {"entry bit count", kDirectoryEntry + 6, 2, 0},
        {"entry bytes in resource", kDirectoryEntry + 8, 4, 744},
        {"entry image offset", kDirectoryEntry + 12, 4, kImage},
        {"biSize", kImage + 0, 4, 40},
        {"biWidth", kImage + 4, 4, 32},
        {"biHeight (image and mask)", kImage + 8, 4, 64},
        {"biPlanes", kImage + 12, 2, 1},
        {"biBitCount", kImage + 14, 2, 4},
        {"biCompression (BI_RGB)", kImage + 16, 4, 0},
        {"biSizeImage", kImage + 20, 4, 512},
        {"biClrUsed (all 16)", kImage + 32, 4, 0},
    };
    const Bytes icon = window_icon();
    for (const Field& field : fields) {
        // The expectation below is shared by all rows, so the trace is what tells which field
        // failed.
        SCOPED_TRACE(field.name);
        EXPECT_EQ(icon.read(field.offset, field.width), field.expected);
    }
}

// Lays the image out from its own header, as the system does, and checks that palette, colour bits and AND mask
// fill the resource exactly up to the end of the file.
TEST(WindowIcon, PaletteColourBitsAndMaskEndExactlyAtTheEndOfTheFile)
{
    const Bytes icon = window_icon();
    // Taken from the file, not from kImage, so that the layout follows the icon's own numbers. A
    // wrong offset shows up as a failed read or a failed sum below.
    const std::uint32_t image_offset = icon.u32(kDirectoryEntry + 12);
    const std::uint32_t image_bytes = icon.u32(kDirectoryEntry + 8);
    const std::uint32_t header_bytes = icon.u32(image_offset);
    const std::uint32_t width = icon.u32(image_offset + 4);
    // The stored height counts colour rows and mask rows together, so 64 means 32 rows of each.
    const std::uint32_t rows = icon.u32(image_offset + 8) / 2;
    const std::uint32_t bit_count = icon.u16(image_offset + 14);
    const std::uint32_t colours_used = icon.u32(image_offset + 32);

    // Zero colours used stands for the full palette of the bit depth: 1 << 4 is 16 entries, at
    // four bytes each 64 bytes.
    const std::uint32_t palette_bytes = 4 * (colours_used != 0 ? colours_used : 1u << bit_count);
    // Bitmap rows are padded to whole 32-bit words. 32 pixels of 4 bits are 128 bits, so (128 +
    // 31) / 32 * 4 gives 16 bytes; the one-bit mask row gives (32 + 31) / 32 * 4 = 4 bytes.
    const std::uint32_t colour_row = (width * bit_count + 31) / 32 * 4;
    const std::uint32_t mask_row = (width + 31) / 32 * 4;

    EXPECT_EQ(palette_bytes, 64u);
    EXPECT_EQ(colour_row * rows, 512u);
    EXPECT_EQ(mask_row * rows, 128u);
    // 40 + 64 + 512 + 128 = 744, and with the 22 bytes before the image the sum below reaches 766.
    EXPECT_EQ(header_bytes + palette_bytes + colour_row * rows + mask_row * rows, image_bytes);
    EXPECT_EQ(image_offset + image_bytes, icon.size());
}

TEST(WindowIcon, PaletteIsTheStandardSixteenColours)
{
    struct Rgb {
        const char* name;
        std::uint8_t r, g, b;
    };
    // The order matters as much as the values: the colour bits hold indices into this table, so
    // swapping two entries would recolour the picture.
    const Rgb standard[16] = {
        {"black", 0x00, 0x00, 0x00},   {"dark red", 0x80, 0x00, 0x00}, {"dark green", 0x00, 0x80, 0x00},
        {"olive", 0x80, 0x80, 0x00},   {"navy", 0x00, 0x00, 0x80},     {"purple", 0x80, 0x00, 0x80},
        {"teal", 0x00, 0x80, 0x80},    {"silver", 0xC0, 0xC0, 0xC0},   {"grey", 0x80, 0x80, 0x80},
        {"red", 0xFF, 0x00, 0x00},     {"green", 0x00, 0xFF, 0x00},    {"yellow", 0xFF, 0xFF, 0x00},
        {"blue", 0x00, 0x00, 0xFF},    {"magenta", 0xFF, 0x00, 0xFF},  {"cyan", 0x00, 0xFF, 0xFF},
        {"white", 0xFF, 0xFF, 0xFF},
    };
    const Bytes icon = window_icon();
    for (std::size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(std::string("entry ") + std::to_string(i) + " " + standard[i].name);
        const std::size_t quad = kPalette + 4 * i;  // RGBQUAD: blue, green, red, reserved
        EXPECT_EQ(icon.u8(quad + 0), standard[i].b);
        EXPECT_EQ(icon.u8(quad + 1), standard[i].g);
        EXPECT_EQ(icon.u8(quad + 2), standard[i].r);
        EXPECT_EQ(icon.u8(quad + 3), 0u);
    }
}

// Pixel access in top-down coordinates over the bottom-up colour bits and mask.
class IconPixels : public ::testing::Test {
protected:
    // 62 + 64 = 126 is where the colour bits start. The mask follows at 126 + 512 = 638, and its
    // 32 rows of 4 bytes end at 766.
    static constexpr std::size_t kColourBits = kPalette + 64;
    static constexpr std::size_t kMask = kColourBits + 512;

    bool transparent(int x, int y) const
    {
        // The file stores the bottom row first, so y = 0 is stored row 31, whose mask bytes start
        // at 638 + 31 * 4 = 762.
        const std::size_t row = static_cast<std::size_t>(kIconPixels - 1 - y);
        // Eight pixels share a byte, the leftmost in the highest bit: x = 9 is bit 6 of the row's
        // second byte. The shift binds tighter than the &, so the bit is isolated after it has
        // moved down.
        return (icon_.u8(kMask + row * 4 + static_cast<std::size_t>(x) / 8) >> (7 - x % 8) & 1) != 0;
    }
    std::uint32_t colour(int x, int y) const
    {
        const std::size_t row = static_cast<std::size_t>(kIconPixels - 1 - y);
        // Two pixels share a byte, the left one in the high half: x = 4 and x = 5 both read byte 2
        // of the 16-byte row, and x = 5 takes its low four bits.
        const std::uint32_t pair = icon_.u8(kColourBits + row * 16 + static_cast<std::size_t>(x) / 2);
        return x % 2 == 0 ? pair >> 4 : pair & 0x0F;
    }

    Bytes icon_ = window_icon();
};

TEST_F(IconPixels, BackgroundIsTransparentAndTheSetIsOpaque)
{
    // Corners and centre fix the meaning of the mask: a set bit is transparent, a clear bit
    // opaque. An inverted mask would fail here.
    EXPECT_TRUE(transparent(0, 0));
    EXPECT_TRUE(transparent(kIconPixels - 1, 0));
    EXPECT_TRUE(transparent(0, kIconPixels - 1));
    EXPECT_TRUE(transparent(kIconPixels - 1, kIconPixels - 1));
    EXPECT_FALSE(transparent(kIconPixels / 2, kIconPixels / 2));

    // Of the 1024 pixels, more than 512 and fewer than 1024 must be opaque, which leaves room for
    // changes to the drawing.
    int opaque = 0;
    for (int y = 0; y < kIconPixels; ++y)
        for (int x = 0; x < kIconPixels; ++x)
            opaque += transparent(x, y) ? 0 : 1;
    EXPECT_GT(opaque, kIconPixels * kIconPixels / 2) << "the set should fill most of the icon";
    EXPECT_LT(opaque, kIconPixels * kIconPixels) << "a fully opaque icon has no transparent background";
}

// Under a set mask bit the colour is XORed onto the screen: anything but black there would show through.
TEST_F(IconPixels, TransparentPixelsAreBlackInTheColourBits)
{
    for (int y = 0; y < kIconPixels; ++y) {
        for (int x = 0; x < kIconPixels; ++x) {
            if (transparent(x, y)) {
                EXPECT_EQ(colour(x, y), 0u) << "pixel " << x << "," << y;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// GIF block structure

struct GifImage {
    // The position and size come from the image descriptor. data_bytes counts sub-block contents
    // only, without their length bytes or the closing zero.
    std::uint32_t left, top, width, height;
    std::uint32_t min_code_size;
    std::size_t data_bytes;
};

// The result of one walk. ok is set only at a trailer that ends the data; after a failure, error
// says why and the other members keep what was gathered up to then. global_colours stays 0 when
// there is no global table.
struct GifWalk {
    bool ok = false;
    std::string error;
    std::size_t trailer_offset = 0;
    std::uint32_t global_colours = 0;
    std::size_t extensions = 0;
    std::vector<GifImage> images;
};

// The low three bits n stand for 2 << n entries of three bytes: n = 0 gives 2 colours in 6 bytes,
// n = 3 gives 16 colours in 48.
std::size_t colour_table_bytes(std::uint32_t flags) { return 3u * (2u << (flags & 0x07)); }

// Skips a chain of data sub-blocks starting at pos; returns false when it runs past the end.
bool skip_sub_blocks(const Bytes& gif, std::size_t& pos, std::size_t& data_bytes)
{
    // Each round takes a length byte and then that many bytes; a zero length ends the chain with
    // pos just after it. The bytes 02 44 01 00 move pos by 4 and add 2 to data_bytes. The total is
    // added to, not reset, so the caller starts it at zero.
    for (;;) {
        // Tests has() before reading because an outside read through Bytes would itself fail the
        // running test, even where a broken picture is expected.
        if (!gif.has(pos, 1))
            return false;
        const std::size_t count = gif.u8(pos++);
        if (count == 0)
            return true;
        if (!gif.has(pos, count))
            return false;
        pos += count;
        data_bytes += count;
    }
}

// Walks header, logical screen, colour tables, extensions and images up to the trailer, never reading past the
// last byte. The trailer must be the last byte of the data.
GifWalk walk_gif(const Bytes& gif)
{
    GifWalk walk;
    // Copies the walk as it stands, with ok still false, so the caller also gets the blocks
    // counted before the error.
    auto fail = [&walk](std::string why, std::size_t at) {
        walk.error = why + " at offset " + std::to_string(at);
        return walk;
    };

    // Six bytes of signature and seven of logical screen; the flags read at offset 10 lie within
    // them.
    if (!gif.has(0, 13))
        return fail("no room for header and logical screen", 0);
    const std::string signature = {char(gif.u8(0)), char(gif.u8(1)), char(gif.u8(2)),
                                   char(gif.u8(3)), char(gif.u8(4)), char(gif.u8(5))};
    if (signature != "GIF89a" && signature != "GIF87a")
        return fail("no GIF signature", 0);
    std::size_t pos = 13;
    const std::uint32_t screen_flags = gif.u8(10);
    // The top bit says that a global colour table follows. In kTinyGif the flags are 0x80, so two
    // colours are noted and pos goes from 13 to 19.
    if (screen_flags & 0x80) {
        walk.global_colours = 2u << (screen_flags & 0x07);
        if (!gif.has(pos, colour_table_bytes(screen_flags)))
            return fail("global colour table runs past the end", pos);
        pos += colour_table_bytes(screen_flags);
    }

    // One block per round. Every path either returns or moves pos forward, so the loop ends on any
    // input.
    for (;;) {
        if (!gif.has(pos, 1))
            return fail("data end before the trailer", pos);
        const std::uint32_t introducer = gif.u8(pos);
        if (introducer == 0x3B) {
            if (pos + 1 != gif.size())
                return fail("bytes after the trailer", pos + 1);
            walk.trailer_offset = pos;
            walk.ok = true;
            return walk;
        }
        if (introducer == 0x21) {
            // Kept because pos moves on while the sub-blocks are skipped; the error should point
            // at the block's first byte.
            const std::size_t start = pos;
            if (!gif.has(pos, 2))
                return fail("extension label missing", pos);
            // The label is stepped over without being looked at: the contents of comments, graphic
            // controls and other extensions alike are sub-block chains.
            pos += 2;
            std::size_t ignored = 0;
            if (!skip_sub_blocks(gif, pos, ignored))
                return fail("extension runs past the end", start);
            ++walk.extensions;
        } else if (introducer == 0x2C) {
            const std::size_t start = pos;
            if (!gif.has(pos, 10))
                return fail("image descriptor runs past the end", pos);
            // The four 16-bit values follow the introducer byte. Code size and data count start at
            // zero and are filled in below.
            GifImage image{gif.u16(pos + 1), gif.u16(pos + 3), gif.u16(pos + 5), gif.u16(pos + 7), 0, 0};
            const std::uint32_t image_flags = gif.u8(pos + 9);
            pos += 10;
            if (image_flags & 0x80) {
                if (!gif.has(pos, colour_table_bytes(image_flags)))
                    return fail("local colour table runs past the end", pos);
                pos += colour_table_bytes(image_flags);
            }
            if (!gif.has(pos, 1))
                return fail("LZW minimum code size missing", pos);
            image.min_code_size = gif.u8(pos++);
            // pos is already past the code size, hence pos - 1 in the message.
            if (image.min_code_size < 2 || image.min_code_size > 8)
                return fail("LZW minimum code size out of range", pos - 1);
            if (!skip_sub_blocks(gif, pos, image.data_bytes))
                return fail("image data run past the end", start);
            // Added only after its data has been skipped in full, so the list holds no partly read
            // image.
            walk.images.push_back(image);
        } else {
            return fail("unknown block introducer " + std::to_string(introducer), pos);
        }
    }
}

// A 1 x 1 picture: header, 2-colour table, comment, one image (clear, index 0, end), trailer.
const std::vector<unsigned char> kTinyGif = {
    'G', 'I', 'F', '8', '9', 'a', 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,  // header, logical screen
    0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,                                      // global colour table
    0x21, 0xFE, 0x02, 'h', 'i', 0x00,                                        // comment extension
    0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,              // image descriptor
    0x02, 0x02, 0x44, 0x01, 0x00,                                            // LZW data
    0x3B,                                                                    // trailer
};

TEST(GifWalker, WalksAWellFormedPictureToItsTrailer)
{
    const GifWalk walk = walk_gif(Bytes(kTinyGif.data(), kTinyGif.size()));
    // Stops the test here on failure, so that the image list is not indexed when the walk gave
    // none.
    ASSERT_TRUE(walk.ok) << walk.error;
    EXPECT_EQ(walk.trailer_offset, kTinyGif.size() - 1);
    EXPECT_EQ(walk.extensions, 1u);
    ASSERT_EQ(walk.images.size(), 1u);
    // The code-size byte, the length byte and the closing zero are not counted.
    EXPECT_EQ(walk.images[0].data_bytes, 2u);
}

TEST(GifWalker, RejectsBrokenStructureWithoutReadingPastTheEnd)
{
    struct Case {
        const char* name;
        std::size_t keep;                   // bytes of kTinyGif kept
        std::vector<unsigned char> append;  // then these
    };
    // The offset of the trailer: keeping this many of the 41 bytes leaves a complete picture that
    // lacks only its last byte.
    const std::size_t image_data_end = kTinyGif.size() - 1;
    // Each cut lands inside the part it names. Keeping 23 bytes leaves one of the comment's two
    // text bytes; keeping 38 leaves one of the two image data bytes. The length 0x40 asks for 64
    // bytes where three follow.
    const Case cases[] = {
        {"cut inside the colour table", 16, {}},
        {"cut inside the comment's sub-block", 23, {}},
        {"cut inside the image descriptor", 30, {}},
        {"cut inside the image data", 38, {}},
        {"no trailer", image_data_end, {}},
        {"sub-block count larger than the rest", image_data_end, {0x21, 0xFE, 0x40, 'x', 0x00, 0x3B}},
        {"unknown block", image_data_end, {0x00, 0x3B}},
        {"bytes after the trailer", kTinyGif.size(), {0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes(kTinyGif.begin(), kTinyGif.begin() + static_cast<std::ptrdiff_t>(c.keep));
        bytes.insert(bytes.end(), c.append.begin(), c.append.end());
        // Exactly sized heap copy, so that the sanitizer catches any read past the end.
        const std::vector<unsigned char> exact(bytes);
        const GifWalk walk = walk_gif(Bytes(exact.data(), exact.size()));
        EXPECT_FALSE(walk.ok);
        EXPECT_FALSE(walk.error.empty());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Tray picture

constexpr std::size_t kTrayFileBytes = 12973;
constexpr std::uint32_t kScreenWidth = 1024;
constexpr std::uint32_t kScreenHeight = 768;

TEST(TrayPicture, IsAGif89aFileOf12973BytesWithA1024By768Screen)
{
    const Bytes gif = tray_picture();
    // Must stop the test on a mismatch: the next check reads six bytes straight from the array,
    // without the bounds checks of Bytes.
    ASSERT_EQ(gif.size(), kTrayFileBytes);
    // walk_gif also accepts GIF87a, so this check is what pins the version.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(assets::tray_picture), 6), "GIF89a");
    EXPECT_EQ(gif.u16(6), kScreenWidth);
    EXPECT_EQ(gif.u16(8), kScreenHeight);
    EXPECT_EQ(gif.u8(kTrayFileBytes - 1), 0x3Bu);
}

TEST(TrayPicture, BlocksParseFromHeaderToTrailer)
{
    const GifWalk walk = walk_gif(tray_picture());
    ASSERT_TRUE(walk.ok) << walk.error;
    EXPECT_EQ(walk.trailer_offset, kTrayFileBytes - 1);
    // Sixteen colours means a size field of 3 in the screen flags, as 2 << 3 = 16.
    EXPECT_EQ(walk.global_colours, 16u);
    ASSERT_EQ(walk.images.size(), 1u);
    const GifImage& image = walk.images[0];
    // The single image starts at the origin and has the screen's size, so it leaves no part of the
    // screen uncovered.
    EXPECT_EQ(image.left, 0u);
    EXPECT_EQ(image.top, 0u);
    EXPECT_EQ(image.width, kScreenWidth);
    EXPECT_EQ(image.height, kScreenHeight);
    EXPECT_EQ(image.min_code_size, 4u) << "16 colours are coded with 4-bit indices";
    EXPECT_GT(image.data_bytes, 0u);
}

}  // namespace
