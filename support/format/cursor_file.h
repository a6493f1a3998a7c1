#pragma once
// The data of a cursor file (CUR) given as a unit's mouse pointer: the first
// image's hot spot and bitmap. No Windows header.

#include <cstdint>
#include <optional>

#include "byte_io.h"

namespace core {

struct CursorImage {
    std::uint16_t hotSpotX = 0;
    std::uint16_t hotSpotY = 0;
    Bytes bitmap;  // the image's bytes as the file holds them

    // The form a cursor resource takes: the hot spot as two WORDs, then the
    // bitmap.
    Bytes Resource() const;
};

// The first image of cursor-file data. Refused: a header that is not reserved
// WORD 0, type WORD 2 and at least one image; a first entry that is cut short;
// an image that is empty, starts inside the header and first entry, or does
// not lie wholly within the data.
std::optional<CursorImage> ReadCursorImage(const Bytes& data);

}  // namespace core
