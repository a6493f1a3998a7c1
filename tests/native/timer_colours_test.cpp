// The colours that OnTimer1Tick writes, tick after tick: RandomInRange (0,
// 250) and MakeRgb over the C run-time library's generator, against the
// table worked out on its own from the generator's recurrence.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/format/random_range.h"
#include "tests/win/support/tick_colours.h"

namespace {

using testing_support::CrtGenerator;
using testing_support::ExpectedTickColours;
using testing_support::TickColours;

constexpr int kTicks = 2000;  // 18000 draws

// The generator that RandomInRange draws from in the program, here a plain
// function over a state of its own.
CrtGenerator generator;
std::int32_t Draw() { return static_cast<std::int32_t>(generator.Next()); }

// One tick as the handler makes it: three draws per colour, red first, then
// MakeRgb, for 标签1, 标签2 and 超级链接框1 in turn.
std::uint32_t DrawColour() {
    const std::int32_t red = core::RandomInRange(0, 250, Draw);
    const std::int32_t green = core::RandomInRange(0, 250, Draw);
    const std::int32_t blue = core::RandomInRange(0, 250, Draw);
    return core::MakeRgb(red, green, blue);
}

std::vector<TickColours> TicksThroughTheCommands(int count) {
    generator = CrtGenerator{};
    std::vector<TickColours> ticks;
    for (int k = 0; k < count; ++k) {
        TickColours tick;
        tick.label1 = DrawColour();
        tick.label2 = DrawColour();
        tick.hyperLinker1 = DrawColour();
        ticks.push_back(tick);
    }
    return ticks;
}

TEST(TickColours, TheGeneratorStartsAsTheRunTimeLibrarysDoes) {
    CrtGenerator g;
    EXPECT_EQ(g.Next(), 41u);
    EXPECT_EQ(g.Next(), 18467u);
    EXPECT_EQ(g.Next(), 6334u);
}

TEST(TickColours, EveryTickWritesTheColoursOfItsNineDraws) {
    const std::vector<TickColours> expected = ExpectedTickColours(kTicks);
    const std::vector<TickColours> written = TicksThroughTheCommands(kTicks);
    ASSERT_EQ(written.size(), expected.size());
    for (int k = 0; k < kTicks; ++k) {
        SCOPED_TRACE("tick " + std::to_string(k + 1));
        EXPECT_EQ(written[k].label1, expected[k].label1);
        EXPECT_EQ(written[k].label2, expected[k].label2);
        EXPECT_EQ(written[k].hyperLinker1, expected[k].hyperLinker1);
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(TickColours, ChannelsStayWithinZeroTo250AndReach250) {
    bool reached250 = false;
    bool reached0 = false;
    for (const TickColours& tick : TicksThroughTheCommands(kTicks)) {
        for (std::uint32_t colour : {tick.label1, tick.label2, tick.hyperLinker1}) {
            ASSERT_EQ(colour >> 24, 0u) << std::hex << colour;
            for (int shift : {0, 8, 16}) {
                const std::uint32_t c = (colour >> shift) & 0xFF;
                ASSERT_LE(c, 250u) << std::hex << colour;
                reached250 = reached250 || c == 250;
                reached0 = reached0 || c == 0;
            }
        }
    }
    EXPECT_TRUE(reached250);
    EXPECT_TRUE(reached0);
}

}  // namespace
