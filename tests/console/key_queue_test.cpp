// The type-ahead queue and PollKey.
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "console/costs.hpp"
#include "console/key_queue.hpp"
#include "console/timing.hpp"
#include "platform/headless/headless_host.hpp"

namespace grumwold {
namespace {

TEST(KeyQueue, KeepsFifteenKeysOldestFirstAndDropsTheRest) {
    KeyQueue queue;
    // The first 15 pushes succeed and the last five are refused, leaving the older keys untouched.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(queue.push(CharKey('a' + i)), i < 15) << i;
    EXPECT_TRUE(queue.full());
    for (int i = 0; i < 15; ++i) EXPECT_EQ(queue.pop(), CharKey('a' + i));
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.pop(), KeyText());
}

TEST(KeyQueue, WrapsAroundWithoutLosingOrder) {
    KeyQueue queue;
    int typed = 0, read = 0;
    for (int round = 0; round < 50; ++round) {
        // At most seven keys wait at once, so no push may fail, while 350 keys in all pass through
        // the 15 places. The remainder keeps each code within one byte.
        for (int i = 0; i < 7; ++i) ASSERT_TRUE(queue.push(CharKey(typed++ % 256)));
        for (int i = 0; i < 7; ++i) ASSERT_EQ(queue.pop(), CharKey(read++ % 256));
    }
    EXPECT_FALSE(queue.push(KeyText())) << "an empty key text is no key";
}

TEST(PollKey, ReturnsEachKeyOnceInOrderWithoutWaiting) {
    HeadlessHost host;
    StartConsole(host);
    EXPECT_EQ(PollKey(), "");
    // Even a poll that finds nothing costs time; this is what moves the clock in a polling loop.
    EXPECT_EQ(TheConsole().now, kPollKeyMicros);
    // Three keys typed during a busy wait come out in the order typed.
    host.typeAt(1000, "p", true);
    host.typeAt(2000, ScanKey(scan::kUp));
    host.typeAt(3000, "P", true);
    Wait(100);
    EXPECT_EQ(PollKey(), "p");
    EXPECT_EQ(PollKey(), ScanKey(scan::kUp));
    EXPECT_EQ(PollKey(), "P");
    EXPECT_EQ(PollKey(), "");
}

TEST(PollKey, AKeyTypedLaterIsNotSeenEarly) {
    HeadlessHost host;
    StartConsole(host);
    host.typeAt(10 * kPollKeyMicros, " ", true);
    // Counting starts at 1 for the poll that returns the key. Nine polls come back empty and the
    // tenth brings the clock to the key's time, so a poll must advance the clock before it looks.
    int polls = 1;
    while (PollKey().empty()) ++polls;
    EXPECT_EQ(polls, 10);
}

}  // namespace
}  // namespace grumwold
