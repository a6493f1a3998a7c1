#pragma once
// The text colours that the ticks of 时钟1 write, worked out on their own
// from the C run-time library's generator: a 32-bit state that starts at 1,
// state := state * 214013 + 2531011 at each draw, which yields
// (state >> 16) & 0x7FFF. Each tick takes nine draws, three per colour (red,
// green, blue), each brought to 0..250 as draw mod 251; the colours go to
// 标签1, 标签2 and 超级链接框1 in that order. No Windows header: the native
// tests use it too.

#include <cstdint>
#include <vector>

namespace testing_support {

class CrtGenerator {
public:
    std::uint32_t Next() {
        state_ = state_ * 214013u + 2531011u;
        return (state_ >> 16) & 0x7FFFu;
    }

private:
    std::uint32_t state_ = 1;
};

struct TickColours {
    std::uint32_t label1 = 0;        // 标签1's TextColor
    std::uint32_t label2 = 0;        // 标签2's TextColor
    std::uint32_t hyperLinker1 = 0;  // 超级链接框1's NormalTextColor

    bool operator==(const TickColours&) const = default;
};

// Ticks 1 to `count`, in order (element 0 is the first tick).
inline std::vector<TickColours> ExpectedTickColours(int count) {
    CrtGenerator generator;
    auto colour = [&] {
        const std::uint32_t red = generator.Next() % 251;
        const std::uint32_t green = generator.Next() % 251;
        const std::uint32_t blue = generator.Next() % 251;
        return red | green << 8 | blue << 16;
    };
    std::vector<TickColours> ticks;
    for (int k = 0; k < count; ++k) {
        TickColours tick;
        tick.label1 = colour();
        tick.label2 = colour();
        tick.hyperLinker1 = colour();
        ticks.push_back(tick);
    }
    return ticks;
}

}  // namespace testing_support
