#pragma once
// Icons made from icon-file (or cursor-file) data.

#include <windows.h>

#include "../format/byte_io.h"
#include "win_handles.h"

namespace core {

// An icon from the image of `file` that ChooseIconImage picks for `width`,
// at that image's own size; none when the data are not an icon or cursor
// file or the system rejects the image.
UniqueIcon MakeIconFromFile(const Bytes& file, int width);

}  // namespace core
