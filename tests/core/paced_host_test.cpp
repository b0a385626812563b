// The skeleton of the real hosts on a fake device: what a sync asks of the
// device and in which order, keys on their one way into the console's queue,
// the block of a game that only polls, the last picture and the tones.
#include "platform/core/pacing/paced_host.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace grumwold {
namespace {

struct Sent {
    int hz;
    Micros start, length;
    bool operator==(const Sent&) const = default;
};

class RecordingOutput : public ToneOutput {
public:
    explicit RecordingOutput(std::vector<Sent>& sent) : sent_(sent) {}
    void tone(int hz, Micros start, Micros length, Micros) override { sent_.push_back({hz, start, length}); }
    bool audible() const override { return true; }

private:
    std::vector<Sent>& sent_;
};

// A device whose real clock moves only when it waits; keys arrive at given
// real times. Every call of the device work is written down.
class FakeHost : public PacedHost {
public:
    struct Arrival {
        Micros at;
        std::string key;
    };

    FakeHost() : PacedHost([this] { return now_; }) { startSound(std::make_unique<RecordingOutput>(sent)); }

    std::vector<std::string> calls;
    std::vector<Arrival> arrivals;  // in time order
    std::vector<bool> pushed;       // whether the queue took each key
    std::vector<Sent> sent;
    std::vector<Screen> closedWith;
    std::vector<bool> inputDue;  // at each takeNews: whether the input is to be read there
    Micros now_ = 0;

private:
    void takeNews() override {
        calls.push_back("news");
        inputDue.push_back(inputDueNow());
        deliver();
    }
    void waitAndTake(Micros until) override {
        calls.push_back(until == kNever ? "block" : "wait");
        if (next_ < arrivals.size() && arrivals[next_].at <= until) {
            now_ = std::max(now_, arrivals[next_].at);
        } else {
            ASSERT_NE(until, kNever) << "a wait without end and nothing to end it";
            now_ = std::max(now_, until);
        }
        deliver();
    }
    bool show(const Screen& screen) override {
        const bool changed = !shownOnce_ || !(screen.cells == shown_.cells);
        calls.push_back(changed ? "show" : "same");
        shown_ = screen;
        shownOnce_ = true;
        return changed;
    }
    void closed(const Screen& last) override { closedWith.push_back(last); }

    void deliver() {
        while (next_ < arrivals.size() && arrivals[next_].at <= now_) pushed.push_back(pushKey(arrivals[next_++].key));
    }

    std::size_t next_ = 0;
    Screen shown_{};
    bool shownOnce_ = false;
};

using Calls = std::vector<std::string>;

TEST(PacedHost, AFrameThatDrawsThenWaitsWakesOnceAndEveryPictureIsShownWhenDue) {
    FakeHost host;
    Screen screen;
    KeyQueue keys;
    // A frame: drawn, a sync at 5 ms (the key poll), the frame's delay to 100 ms.
    screen.at(1, 1) = Cell{'X', 7};
    host.waitUntil(5'000, screen, keys);
    EXPECT_EQ(host.calls, (Calls{"news", "show"}));
    EXPECT_EQ(host.now_, 0u) << "the picture goes up at once and the game runs on";
    host.waitUntil(100'000, screen, keys);
    EXPECT_EQ(host.calls, (Calls{"news", "show", "news", "same", "wait"})) << "one sleep for the frame";
    EXPECT_GE(host.now_, 100'000u);

    // The next frame draws between the two syncs: the sleep put off at the
    // first is slept before the new picture goes up, so it is not shown early.
    // (The first frame's sleep ran on into its slack, to 120 ms.)
    host.calls.clear();
    screen.at(1, 2) = Cell{'X', 7};
    host.waitUntil(125'000, screen, keys);
    EXPECT_EQ(host.calls, (Calls{"news", "show"}));
    screen.at(1, 1) = Cell{' ', 7};
    host.waitUntil(130'000, screen, keys);
    EXPECT_EQ(host.calls, (Calls{"news", "show", "wait", "news", "show"}));
    EXPECT_GE(host.now_, 125'000u);
    host.waitUntil(220'000, screen, keys);
    EXPECT_EQ(host.calls, (Calls{"news", "show", "wait", "news", "show", "news", "same", "wait"}));
    EXPECT_GE(host.now_, 220'000u);

    // The last picture differs from the one shown: its time comes first.
    const Micros then = host.now_ + 5'000;
    screen.at(2, 1) = Cell{'W', 12};
    host.waitUntil(then, screen, keys);
    host.calls.clear();
    screen.at(2, 2) = Cell{'!', 12};
    host.close(screen);
    EXPECT_EQ(host.calls, (Calls{"wait"}));
    EXPECT_GE(host.now_, then);
}

// The news of a sync reads the input when it has not been read for the
// input's interval, unless the sync goes on to sleep, and its wait reads it.
TEST(PacedHost, TheInputIsReadOnceASyncThatSleepsNextLeavesItToTheWait) {
    struct Case {
        const char* what;
        bool drawn;        // the grid changed since the last picture
        Micros ahead;      // how far the sync's time is ahead of real time
        bool inputIsRead;  // by the news
    };
    for (const Case c : {Case{"nothing new, the frame's sleep next", false, 50'000, false},
                         Case{"a new picture, shown and the sleep put off", true, 50'000, true},
                         Case{"behind real time, no sleep", false, 0, true}}) {
        FakeHost host;
        Screen screen;
        KeyQueue keys;
        screen.at(1, 1) = Cell{'X', 7};
        host.waitUntil(60'000, screen, keys);  // shown, its sleep put off
        host.waitUntil(60'000, screen, keys);  // the put-off sleep taken here
        ASSERT_GE(host.now_, 60'000u) << c.what;
        host.now_ += 2 * kInputInterval;  // the game worked on without a sync
        if (c.drawn) screen.at(1, 2) = Cell{'X', 7};
        host.inputDue.clear();
        host.waitUntil(host.now_ + c.ahead, screen, keys);
        ASSERT_EQ(host.inputDue.size(), 1u) << c.what;
        EXPECT_EQ(host.inputDue[0], c.inputIsRead) << c.what;
    }
}

TEST(PacedHost, KeysComeInOneWayAndAFullQueueDropsTheRest) {
    FakeHost host;
    for (std::size_t i = 0; i < KeyQueue::kCapacity + 2; ++i) {
        host.arrivals.push_back({50'000, std::string(1, static_cast<char>('a' + i))});
    }
    Screen screen;
    KeyQueue keys;
    host.waitUntil(80'000, screen, keys);  // the first picture: shown, the sleep put off
    host.waitUntil(80'000, screen, keys);
    ASSERT_EQ(host.pushed.size(), KeyQueue::kCapacity + 2);
    for (std::size_t i = 0; i < host.pushed.size(); ++i) EXPECT_EQ(host.pushed[i], i < KeyQueue::kCapacity) << i;
    for (std::size_t i = 0; i < KeyQueue::kCapacity; ++i)
        EXPECT_EQ(keys.pop(), std::string(1, static_cast<char>('a' + i)));
    EXPECT_TRUE(keys.empty());
}

TEST(PacedHost, AGameThatOnlyPollsBlocksUntilAKeyComes) {
    FakeHost host;
    host.arrivals.push_back({5'000'000, "k"});
    Screen screen;
    KeyQueue keys;
    host.waitForKey(0, screen, keys);  // the first picture is new: shown, no block
    EXPECT_EQ(host.calls, (Calls{"news", "show"}));
    host.calls.clear();
    host.waitForKey(0, screen, keys);
    EXPECT_EQ(host.calls, (Calls{"news", "same", "block"}));
    EXPECT_EQ(keys.pop(), "k");
    // With a key still queued it does not block.
    host.arrivals.push_back({5'000'000, "m"});
    host.calls.clear();
    host.waitForKey(0, screen, keys);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "block"), 0);
    EXPECT_EQ(keys.pop(), "m");
}

TEST(PacedHost, CloseKeepsTheLastPictureAsTheLatest) {
    FakeHost host;
    Screen screen;
    KeyQueue keys;
    host.waitUntil(0, screen, keys);
    screen.at(3, 4) = Cell{'Z', 14};
    host.close(screen);
    screen.at(3, 4) = Cell{'Y', 1};  // the console's grid goes on; the last picture does not
    ASSERT_EQ(host.closedWith.size(), 1u);
    EXPECT_EQ(host.closedWith[0].at(3, 4), (Cell{'Z', 14}));
}

TEST(PacedHost, TonesGoToTheOutputAndTheBeepFollowsThem) {
    FakeHost host;
    host.tone(440, 0, 300'000);
    host.beep();
    EXPECT_EQ(host.sent, (std::vector<Sent>{{440, 0, 300'000}, {kBeepHz, 300'000, kBeepLength}}));
}

}  // namespace
}  // namespace grumwold
