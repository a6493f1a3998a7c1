#pragma once
// Limits of the common properties: positions and sizes of units, in pixels.

#include <cstdint>

namespace core {

constexpr std::int32_t kCoordinateLimit = 32627;

// left and top: limited to -32627 to 32627.
constexpr std::int32_t LimitPosition(std::int32_t value) {
    return value < -kCoordinateLimit ? -kCoordinateLimit : (value > kCoordinateLimit ? kCoordinateLimit : value);
}

// width and height: below 0 becomes 0, above 32627 becomes 32627.
constexpr std::int32_t LimitSize(std::int32_t value) {
    return value < 0 ? 0 : (value > kCoordinateLimit ? kCoordinateLimit : value);
}

}  // namespace core
