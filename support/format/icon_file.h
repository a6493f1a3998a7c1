#pragma once
// The directory of an icon or cursor file (ICO/CUR): which images it holds
// and where their bitmaps lie. No Windows header.

#include <cstdint>
#include <optional>
#include <vector>

#include "byte_io.h"

namespace core {

struct IconImageEntry {
    int width = 0;       // pixels; a width byte of 0 stands for 256
    int height = 0;
    int colorCount = 0;  // the entry's colour-count byte; 0 stands for 256 or more
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

struct IconDirectory {
    bool isCursor = false;
    std::vector<IconImageEntry> images;
};

// The file's header must hold reserved 0, type 1 (icon) or 2 (cursor) and at
// least one image, and every image must lie within the data.
std::optional<IconDirectory> ReadIconDirectory(const Bytes& file);

// The image `width` pixels wide among those whose entry gives 16 colours or
// more; where none qualifies, the last image.
const IconImageEntry& ChooseIconImage(const IconDirectory& directory, int width);

}  // namespace core
