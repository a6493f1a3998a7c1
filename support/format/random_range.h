#pragma once
// RandomInRange's arithmetic, apart from the generator it draws from, so that
// it can be checked without the C run-time library of Windows. No Windows header.

#include <cstdint>
#include <optional>

namespace core {

constexpr std::int32_t kMissingUpperBound = 2147483647;

// With lo the smaller and hi the larger bound (each raised to 0 when
// negative): lo when they are equal, else lo + (|draw| mod (min(hi - lo,
// 2147483646) + 1)). A missing first bound counts as 0, a missing second one
// as 2147483647.
std::int32_t RandomInRange(std::optional<std::int32_t> first, std::optional<std::int32_t> second,
                           std::int32_t (*draw)());

// (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16.
constexpr std::uint32_t MakeRgb(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return (static_cast<std::uint32_t>(red) & 0xFF) | (static_cast<std::uint32_t>(green) & 0xFF) << 8 |
           (static_cast<std::uint32_t>(blue) & 0xFF) << 16;
}

}  // namespace core
