// The random source repeats the same sequence in every run.
#include <gtest/gtest.h>

#include <array>

#include "console/console.hpp"
#include "console/random.hpp"
#include "platform/headless/headless_host.hpp"

namespace grumwold {
namespace {

TEST(NextRandom, FirstTwelveDrawsOfARun) {
    HeadlessHost host;
    StartConsole(host);
    // State after each step, from the generator's table of the first twelve draws.
    const std::array<std::uint32_t, 12> states = {11837123, 8949370,  9722709,  4858052,  5065847, 12997982,
                                                  235177,   12762824, 13664875, 11895682, 760893,  6946316};
    const std::array<int, 12> steps = {1, 1, 1, 0, 0, 1, 0, 1, 1, 1, 0, 0};
    for (std::size_t i = 0; i < states.size(); ++i) {
        const float x = NextRandom();
        EXPECT_EQ(TheConsole().randomState, states[i]) << "draw " << i + 1;
        EXPECT_EQ(x, static_cast<float>(states[i]) / 16777216.0f) << "draw " << i + 1;
        EXPECT_EQ(static_cast<int>(2 * x), steps[i]) << "draw " << i + 1;
    }
}

TEST(NextRandom, StartsAgainForEveryRun) {
    HeadlessHost host;
    StartConsole(host);
    NextRandom();
    NextRandom();
    StartConsole(host);
    EXPECT_EQ(TheConsole().randomState, kRandomStartState);
    EXPECT_NEAR(NextRandom(), 0.7055475, 1e-7);
}

TEST(NextRandom, ReturnsZeroOnlyForStateZeroAndNeverOne) {
    HeadlessHost host;
    StartConsole(host);
    // The state that steps to 0: (s * a + c) mod 2^24 == 0. Walk to it from the largest state.
    TheConsole().randomState = 0xFFFFFF;
    const float high = NextRandom();
    EXPECT_LT(high, 1.0f);
    bool sawZero = false;
    for (int i = 0; i < (1 << 24) && !sawZero; ++i) {
        const float x = NextRandom();
        ASSERT_LT(x, 1.0f);
        if (x == 0.0f) {
            sawZero = true;
            EXPECT_EQ(TheConsole().randomState, 0u);
        }
    }
    EXPECT_TRUE(sawZero) << "the full period holds state 0 once";
}

}  // namespace
}  // namespace grumwold
