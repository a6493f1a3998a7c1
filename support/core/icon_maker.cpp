/*
 * Turns the bytes of an icon file into one owned icon handle: the directory is parsed first, and
 * the chosen image's offset and size then tell the system which bytes to read.
 */
#include "icon_maker.h"

#include <cstring>

#include "../format/icon_file.h"

namespace core {

UniqueIcon MakeIconFromFile(const Bytes& file, int width) {
    const std::optional<IconDirectory> directory = ReadIconDirectory(file);
    if (!directory) return UniqueIcon();
    const IconImageEntry& image = ChooseIconImage(*directory, width);
    constexpr DWORD kIconResourceVersion = 0x00030000;
    HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(&file[image.offset]), image.size, TRUE,
                                          kIconResourceVersion, image.width, image.height, LR_DEFAULTCOLOR);
    return UniqueIcon(icon);
}

}  // namespace core
