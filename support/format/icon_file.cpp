/*
 * Decodes the directory of an icon or cursor file and picks one of its images. Reading checks the
 * header, the table's length and each image's place in the data, and one bad entry refuses the
 * whole file. Choosing relies on the non-empty list that a successful read gives.
 */
#include "icon_file.h"

namespace core {
namespace {

constexpr std::uint32_t kHeaderSize = 6;
constexpr std::uint32_t kEntrySize = 16;

// Little-endian; does no bounds check, so the caller must know that at + 1 lies inside b.
std::uint16_t Word(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t Dword(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(Word(b, at)) | static_cast<std::uint32_t>(Word(b, at + 2)) << 16;
}

}  // namespace

std::optional<IconDirectory> ReadIconDirectory(const Bytes& file) {
    if (file.size() < kHeaderSize) return std::nullopt;
    const std::uint16_t reserved = Word(file, 0);
    const std::uint16_t type = Word(file, 2);
    const std::uint16_t count = Word(file, 4);
    if (reserved != 0 || (type != 1 && type != 2) || count == 0) return std::nullopt;
    // Covers the whole table, so the loop can index entries freely; 2 images need 6 + 2 * 16 = 38
    // bytes.
    if (file.size() < kHeaderSize + static_cast<std::size_t>(count) * kEntrySize) return std::nullopt;

    IconDirectory directory;
    directory.isCursor = type == 2;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderSize + static_cast<std::size_t>(i) * kEntrySize;
        IconImageEntry entry;
        entry.width = file[at] == 0 ? 256 : file[at];
        entry.height = file[at + 1] == 0 ? 256 : file[at + 1];
        entry.colorCount = file[at + 2];
        entry.size = Dword(file, at + 8);
        entry.offset = Dword(file, at + 12);
        // Subtracting once the offset is known to fit avoids the wrap of a 32-bit offset + size.
        if (entry.size == 0 || entry.offset > file.size() || entry.size > file.size() - entry.offset)
            return std::nullopt;
        directory.images.push_back(entry);
    }
    return directory;
}

const IconImageEntry& ChooseIconImage(const IconDirectory& directory, int width) {
    for (const IconImageEntry& entry : directory.images) {
        const bool sixteenOrMore = entry.colorCount == 0 || entry.colorCount >= 16;
        if (sixteenOrMore && entry.width == width) return entry;
    }
    // The result refers into directory, which must outlive it and hold at least one image.
    return directory.images.back();
}

}  // namespace core
