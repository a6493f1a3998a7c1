/*
 * Maps one draw onto the range between two bounds given in either order.
 */
#include "random_range.h"

#include <algorithm>
#include <cstdlib>

namespace core {

std::int32_t RandomInRange(std::optional<std::int32_t> first, std::optional<std::int32_t> second,
                           std::int32_t (*draw)()) {
    const std::int64_t a = std::max<std::int32_t>(first.value_or(0), 0);
    const std::int64_t b = std::max<std::int32_t>(second.value_or(kMissingUpperBound), 0);
    const std::int64_t lo = std::min(a, b);
    const std::int64_t hi = std::max(a, b);
    // Equal bounds return without using up a draw.
    if (lo == hi) return static_cast<std::int32_t>(lo);
    // Widened before abs, because the lowest 32-bit value has no 32-bit positive counterpart.
    const std::int64_t g = std::abs(static_cast<std::int64_t>(draw()));
    // For bounds 3 and 7 the span is 5, so a draw of -12 gives 3 + 12 % 5 = 5.
    const std::int64_t span = std::min<std::int64_t>(hi - lo, 2147483646) + 1;
    return static_cast<std::int32_t>(lo + g % span);
}

}  // namespace core
