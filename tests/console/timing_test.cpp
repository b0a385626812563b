// The busy waits count passes on the virtual clock.
#include <gtest/gtest.h>

#include <limits>

#include "console/console.hpp"
#include "console/costs.hpp"
#include "console/timing.hpp"
#include "platform/headless/headless_host.hpp"
#include "support/case_names.hpp"

namespace grumwold {
namespace {

// Checks how a busy wait's pass count follows from a count and a multiplier, and how many
// microseconds of virtual time the passes then cost. Table rows of this type feed DelayPasses
// directly, without a console. The clock tests start a console on a headless host and compare its
// virtual time before and after a wait, so they need no real time.
struct DelayCase {
    int count;
    float multiplier;
    std::uint64_t passes;
};

class DelayPassesTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayPassesTest, CountsTheSmallestWholeNumberNotBelowTheLimit) {
    const DelayCase c = GetParam();
    EXPECT_EQ(DelayPasses(c.count, c.multiplier), c.passes);
}

// Fractions round up and the result is at least 1: 1 * 30.2 gives 31, 100 * 0.011 is 1.1 and gives
// 2, while zero and negative products give 1.
INSTANTIATE_TEST_SUITE_P(Multipliers, DelayPassesTest,
                         ::testing::Values(DelayCase{3000, 0.0f, 1}, DelayCase{100, 0.0f, 1}, DelayCase{100, 1.0f, 100},
                                           DelayCase{35, 1.0f, 35}, DelayCase{5, 1.0f, 5}, DelayCase{100, 2.5f, 250},
                                           DelayCase{100, -1.0f, 1}, DelayCase{3000, -2.0f, 1}, DelayCase{1, 30.2f, 31},
                                           DelayCase{100, 0.005f, 1}, DelayCase{100, 0.011f, 2},
                                           DelayCase{-5, 1.0f, 1}),
                         [](const auto& row) {
                             // Both values go into the name because counts such as 100 recur, and
                             // gtest needs a different name for each case.
                             return "count" + test::NumberInName(row.param.count) + "_by" +
                                    test::NumberInName(row.param.multiplier);
                         });

TEST(DelayPasses, SaturatesInsteadOfWrapping) {
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    // 3000 * 1e30 is far beyond the 64-bit range, so the result stays at the maximum. NaN, below,
    // gives the minimum of one pass instead.
    EXPECT_EQ(DelayPasses(3000, 1e30f), kMax);
    EXPECT_EQ(DelayPasses(100, std::numeric_limits<float>::max()), kMax);
    EXPECT_EQ(DelayPasses(100, std::numeric_limits<float>::infinity()), kMax);
    EXPECT_EQ(DelayPasses(100, std::numeric_limits<float>::quiet_NaN()), 1u);
}

class BusyWaitClock : public ::testing::Test {
protected:
    void SetUp() override { StartConsole(host); }
    Micros elapsed(const std::function<void()>& wait) {
        const Micros before = TheConsole().now;
        wait();
        return TheConsole().now - before;
    }
    HeadlessHost host;
};

TEST_F(BusyWaitClock, WaitAndFixedPausesIgnoreTheMultiplier) {
    EXPECT_EQ(elapsed([] { Wait(880); }), 880 * kPassMicros);
    EXPECT_EQ(elapsed([] { FixedPause(1501); }), 1501 * kPassMicros);
    EXPECT_EQ(elapsed([] { Delay(100, 2.5f); }), 250 * kPassMicros);
    // A multiplier of 0 still costs one pass.
    EXPECT_EQ(elapsed([] { Delay(3000, 0.0f); }), kPassMicros);
}

TEST_F(BusyWaitClock, AHugeDelaySaturatesTheClock) {
    // Set before the delay, because the clock is about to run to kNever itself.
    host.setDeadline(kNever);
    Delay(3000, 1e30f);
    EXPECT_EQ(TheConsole().now, kNever);
    Delay(100, 1.0f);  // still saturated, not wrapped
    EXPECT_EQ(TheConsole().now, kNever);
}

TEST_F(BusyWaitClock, EveryWaitLetsTheHostCatchUp) {
    const int before = host.syncs();
    Wait(10);
    Delay(10, 1.0f);
    FixedPause(10);
    EXPECT_EQ(host.syncs() - before, 3);
    // The last sync carries the time after the pause, so the clock moves on before the host is
    // called.
    EXPECT_EQ(host.lastSync(), TheConsole().now);
}

}  // namespace
}  // namespace grumwold
