#pragma once
// The program's pictures as the native build embeds them (embed_file() in
// tests/native/CMakeLists.txt generates the definitions from viewer/assets/).

#include <cstddef>

namespace assets {
extern const unsigned char window_icon[];
extern const std::size_t window_icon_size;
extern const unsigned char tray_picture[];
extern const std::size_t tray_picture_size;
}  // namespace assets
