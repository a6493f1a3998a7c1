#include "cursor_file.h"

namespace core {
namespace {

// The file header (reserved, type, image count: three WORDs) and the first
// directory entry (16 bytes) come before any image.
constexpr std::uint32_t kHeaderAndEntrySize = 6 + 16;
constexpr std::uint16_t kCursorType = 2;

}  // namespace

Bytes CursorImage::Resource() const {
    ByteWriter out;
    const std::uint8_t hotSpot[4] = {static_cast<std::uint8_t>(hotSpotX), static_cast<std::uint8_t>(hotSpotX >> 8),
                                     static_cast<std::uint8_t>(hotSpotY), static_cast<std::uint8_t>(hotSpotY >> 8)};
    out.WriteRaw(hotSpot, sizeof hotSpot);
    out.WriteRaw(bitmap.data(), bitmap.size());
    return out.Take();
}

std::optional<CursorImage> ReadCursorImage(const Bytes& data) {
    ByteReader in(data);
    std::uint16_t reserved = 0;
    std::uint16_t type = 0;
    std::uint16_t images = 0;
    std::uint32_t sizeAndColours = 0;  // width, height, colour count, reserved: not needed here
    CursorImage image;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    if (!in.ReadU16(reserved) || !in.ReadU16(type) || !in.ReadU16(images) || !in.ReadU32(sizeAndColours) ||
        !in.ReadU16(image.hotSpotX) || !in.ReadU16(image.hotSpotY) || !in.ReadU32(size) || !in.ReadU32(offset))
        return std::nullopt;
    if (reserved != 0 || type != kCursorType || images == 0) return std::nullopt;
    // The image must lie wholly after the entry and within the data; compared
    // without adding offset and size, which could wrap.
    if (size == 0 || offset < kHeaderAndEntrySize || offset > data.size() || size > data.size() - offset)
        return std::nullopt;
    image.bitmap.assign(data.begin() + offset, data.begin() + offset + size);
    return image;
}

}  // namespace core
