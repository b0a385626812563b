// Slow motion: its paces, --slow's words, the tunes stretched on their way to
// the tone output, and F7 and F8 on the paced host.
#include "platform/core/pacing/slow_motion.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/pacing/paced_host.hpp"
#include "platform/core/pacing/tone_forwarder.hpp"

namespace grumwold {
namespace {

TEST(SlowMotion, F7AndF8StepThroughThePacesAndStopAtTheEnds) {
    struct Case {
        Speed from, slower, faster;
    };
    const Case cases[] = {
        {{1, 1}, {3, 4}, {1, 1}},
        {{3, 4}, {1, 2}, {1, 1}},
        {{1, 2}, {1, 4}, {3, 4}},
        {{1, 4}, {1, 4}, {1, 2}},
        // A pace from elsewhere (a replay's speed) goes to the nearest step.
        {{2, 1}, {1, 1}, {1, 1}},
        {{2, 3}, {1, 2}, {3, 4}},
        {{1, 8}, {1, 4}, {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.num) + "/" + std::to_string(c.from.den));
        EXPECT_EQ(SlowerPace(c.from), c.slower);
        EXPECT_EQ(FasterPace(c.from), c.faster);
    }
}

TEST(SlowMotion, SlowTakesThePacesOfSlowMotionAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<Speed> pace;
    };
    const Case cases[] = {
        {"0.75", Speed{3, 4}}, {"0.5", Speed{1, 2}},   {"0.25", Speed{1, 4}},  {".5", Speed{1, 2}},
        {"1/4", Speed{1, 4}},  {"3/4", Speed{3, 4}},   {"1", Speed{1, 1}},     {"0", std::nullopt},
        {"-1", std::nullopt},  {"abc", std::nullopt},  {"", std::nullopt},     {"0.3", std::nullopt},
        {"2", std::nullopt},   {"0.5x", std::nullopt}, {" 0.5", std::nullopt}, {"1/0", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadSlowPace(c.text), c.pace);
    }
    EXPECT_EQ(SlowMotionTitle({1, 1}), "");
    EXPECT_EQ(SlowMotionTitle({1, 2}), "slow motion 1/2");
    EXPECT_EQ(SlowMotionTitle({2, 1}), "") << "a replay played faster is not slow motion";
}

struct Sent {
    int hz;
    Micros start, length, now;
    bool operator==(const Sent&) const = default;
};

class SentTones : public ToneOutput {
public:
    explicit SentTones(std::vector<Sent>& sent) : sent_(sent) {}
    void tone(int hz, Micros start, Micros length, Micros now) override { sent_.push_back({hz, start, length, now}); }
    bool audible() const override { return true; }

private:
    std::vector<Sent>& sent_;
};

TEST(SlowMotion, TunesKeepTheirPitchAndAreStretchedFromTheMomentThePaceChanges) {
    std::vector<Sent> sent;
    ToneForwarder tones(std::make_unique<SentTones>(sent));
    tones.tone(440, 1'000'000, 100'000, 900'000);  // at the game's pace: as it was given
    tones.setPace({1, 2}, 2'000'000);
    tones.tone(523, 2'500'000, 200'000, 2'100'000);  // half a second after the change: a second after it
    tones.setPace({3, 4}, 3'000'000);                // two seconds on from 2 s: at 4 s
    tones.tone(660, 3'300'000, 300'000, 3'000'000);  // 0.3 s on: 0.4 s; 0.3 s long: 0.4 s
    tones.setPace({1, 1}, 4'000'000);
    tones.tone(880, 4'000'000, 100'000, 4'000'000);
    const std::vector<Sent> expected = {
        {440, 1'000'000, 100'000, 900'000},
        {523, 3'000'000, 400'000, 2'200'000},
        {660, 4'400'000, 400'000, 4'000'000},
        {880, 5'333'333, 100'000, 5'333'333},
    };
    EXPECT_EQ(sent, expected);
    // The game's own clock knows nothing of it: the tones end where they end.
    EXPECT_EQ(tones.soundsUntil(), 4'100'000u);
}

TEST(SlowMotion, AtAQuarterOfThePaceTheTunesAreNotPlayedButTheBeepIs) {
    std::vector<Sent> sent;
    ToneForwarder tones(std::make_unique<SentTones>(sent));
    tones.setPace({1, 4}, 0);
    tones.tone(440, 1'000, 100'000, 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(tones.soundsUntil(), 101'000u) << "the game still waits for its tune";
    tones.beep(200'000);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].hz, kBeepHz);
    EXPECT_EQ(sent[0].length, kBeepLength);
    tones.setPace({1, 2}, 300'000);
    tones.tone(440, 400'000, 100'000, 300'000);
    EXPECT_EQ(sent.size(), 2u) << "at half pace the tunes play again";
}

// A device whose real clock moves only when it waits; keys are pressed
// through the host's one way in, and the pacer's targets written down.
class SlowHost : public PacedHost {
public:
    SlowHost() : PacedHost([this] { return now_; }) {}
    using PacedHost::pacer;
    using PacedHost::pushKey;
    std::vector<Speed> told;
    std::vector<Micros> waits;
    Micros now_ = 0;

private:
    void takeNews() override {}
    void waitAndTake(Micros until) override {
        waits.push_back(until);
        now_ = std::max(now_, until);
    }
    bool show(const Screen&) override { return false; }
    void paceChanged(Speed pace) override { told.push_back(pace); }
};

const KeyText kF7 = ScanKey(scan::kF1 + 6);
const KeyText kF8 = ScanKey(scan::kF1 + 7);

TEST(SlowMotion, F7AndF8ChangeThePaceInPlayAndGoToThePromptWhileALineIsTyped) {
    SlowHost host;
    int slowed = 0;
    host.playWith(PlayKeys{}, {1, 2}, [&slowed] { ++slowed; });
    EXPECT_EQ(host.pace(), (Speed{1, 2}));
    EXPECT_EQ(slowed, 1);
    Screen screen;
    KeyQueue keys;
    host.waitUntil(0, screen, keys);
    EXPECT_FALSE(host.pushKey(kF7));
    EXPECT_EQ(host.pace(), (Speed{1, 4}));
    EXPECT_FALSE(host.pushKey(kF8));
    EXPECT_FALSE(host.pushKey(kF8));
    EXPECT_FALSE(host.pushKey(kF8));
    EXPECT_EQ(host.pace(), (Speed{1, 1}));
    EXPECT_TRUE(keys.empty()) << "slow motion's keys are the host's in play";
    EXPECT_EQ(host.told, (std::vector<Speed>{{1, 2}, {1, 4}, {1, 2}, {3, 4}, {1, 1}}));
    EXPECT_EQ(slowed, 4);

    screen.cursorVisible = true;  // a prompt
    host.waitUntil(1'000, screen, keys);
    EXPECT_TRUE(host.pushKey(kF7));
    EXPECT_EQ(host.pace(), (Speed{1, 1}));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys.pop(), kF7);
}

TEST(SlowMotion, AReplayHearsEveryKeyAsItIs) {
    // Without playWith (a replay), F7 is a key like any other, and so is space.
    SlowHost host;
    Screen screen;
    KeyQueue keys;
    host.waitUntil(0, screen, keys);
    EXPECT_TRUE(host.pushKey(kF7));
    EXPECT_TRUE(host.pushKey(" "));
    EXPECT_EQ(host.pace(), (Speed{1, 1}));
    EXPECT_EQ(keys.size(), 2u);
}

TEST(SlowMotion, ThePaceSetMidSleepMovesItsTarget) {
    SlowHost host;
    host.playWith(PlayKeys{}, {1, 1});
    Screen screen;
    KeyQueue keys;
    host.waitUntil(100'000, screen, keys);  // slept to 100 ms at the game's pace (and its slack)
    const Micros real = host.now_;
    ASSERT_GE(real, 100'000u);
    const Micros virtualThen = host.pacer().virtualNow();
    EXPECT_EQ(virtualThen, real);
    EXPECT_FALSE(host.pushKey(kF7));
    EXPECT_FALSE(host.pushKey(kF7));  // half pace from this real moment on
    EXPECT_EQ(host.pacer().virtualNow(), virtualThen) << "what has been played keeps its time";
    EXPECT_EQ(host.pacer().dueAt(virtualThen + 100'000), real + 200'000);
    host.waitUntil(virtualThen + 100'000, screen, keys);
    EXPECT_GE(host.now_, real + 200'000) << "100 ms of the game take 200 ms at half pace";
    EXPECT_LE(host.now_, real + 200'000 + kIdleSlack);
}

}  // namespace
}  // namespace grumwold
