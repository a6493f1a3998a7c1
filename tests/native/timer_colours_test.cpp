// The table of tick colours that the Windows tests hold the real tick
// handler's writes against, checked here against the C run-time library's
// own first draws (41, 18467, 6334, 26500, 19169, 15724, 11478, 29358,
// 26962 from the start), so that the table stands on its own.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/win/support/tick_colours.h"

namespace {

using testing_support::CrtGenerator;
using testing_support::ExpectedTickColours;
using testing_support::TickColours;

TEST(TickColours, TheGeneratorStartsAsTheRunTimeLibrarysDoes) {
    CrtGenerator g;
    for (std::uint32_t draw : {41u, 18467u, 6334u, 26500u, 19169u, 15724u, 11478u, 29358u, 26962u})
        EXPECT_EQ(g.Next(), draw);
}

TEST(TickColours, TheFirstTickTakesTheFirstNineDrawsRedFirst) {
    // Each draw mod 251, red in the low byte: 41 144 59, 145 93 162, 183 242 105.
    const TickColours first{0x003B9029u, 0x00A25D91u, 0x0069F2B7u};
    const std::vector<TickColours> ticks = ExpectedTickColours(1);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0], first);
}

}  // namespace
