// Placing tones from the virtual clock on the device's sample clock.
#include "platform/audio/sample_clock.hpp"

#include <gtest/gtest.h>

#include "audio/reference_music.hpp"

namespace grumwold {
namespace {

using test::ExpectedTone;
using test::kTitleTune;
using test::Schedule;

constexpr std::uint64_t kBuffer = 512;

TEST(SampleClock, RoundsSpansToTheNearestSample) {
    struct Case {
        Micros span;
        std::uint64_t samples;
    };
    // 48 samples per millisecond; the rounding point lies between 10 and 11 µs.
    for (const Case c : {Case{0, 0},
                         {10, 0},
                         {11, 1},
                         {1000, 48},
                         {20'833, 1000},
                         {109'375, 5250},
                         {125'000, 6000},
                         {875'000, 42'000},
                         {19'000'000, 912'000}})
        EXPECT_EQ(SamplesFor(c.span), c.samples) << c.span;
}

// Feeds a schedule as the console does: each tone handed over at its own start,
// with the device's position running on in buffers, a little ahead or behind.
std::vector<ScheduledTone> Feed(SampleClock& clock, const std::vector<ExpectedTone>& tones, Micros firstNow,
                                std::uint64_t firstTaken, std::int64_t jitter) {
    std::vector<ScheduledTone> placed;
    for (std::size_t i = 0; i < tones.size(); ++i) {
        const Micros sinceFirst = tones[i].start - tones[0].start;
        const std::int64_t wobble = (i % 3 == 0 ? jitter : -jitter / 2);
        const auto exact = static_cast<std::int64_t>(firstTaken + SamplesFor(sinceFirst)) + wobble;
        const auto taken = static_cast<std::uint64_t>(std::max<std::int64_t>(0, exact)) / kBuffer * kBuffer;
        const auto tone = clock.place(tones[i].hz, tones[i].start, tones[i].length, firstNow + sinceFirst, taken);
        if (tone) placed.push_back(*tone);
    }
    return placed;
}

TEST(SampleClock, PlacesAWholeTuneAgainstOneAnchorWithoutDrift) {
    const Micros tuneStart = 9'000'000;
    const auto tones = Schedule(kTitleTune, tuneStart);
    for (std::int64_t jitter : {0, 300, -300}) {
        SampleClock clock(kBuffer);
        const std::uint64_t firstTaken = 4096;
        const auto placed = Feed(clock, tones, tuneStart, firstTaken, jitter);
        ASSERT_EQ(placed.size(), tones.size());
        EXPECT_EQ(clock.anchors(), 1) << "jitter " << jitter;
        const std::uint64_t anchor = placed.front().start;
        for (std::size_t i = 0; i < tones.size(); ++i) {
            EXPECT_EQ(placed[i].hz, tones[i].hz);
            EXPECT_EQ(placed[i].start, anchor + SamplesFor(tones[i].start - tuneStart)) << i;
            EXPECT_EQ(placed[i].end, anchor + SamplesFor(tones[i].start + tones[i].length - tuneStart)) << i;
        }
        // The tune lasts 19 s, its last note's silent eighth (1/64 s) included.
        EXPECT_EQ(placed.back().end + SamplesFor(15'625) - placed.front().start, SamplesFor(19'000'000));
    }
}

TEST(SampleClock, StartsANewRunAfterASilence) {
    SampleClock clock(kBuffer);
    const auto first = clock.place(262, 1'000'000, 109'375, 1'000'000, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->start, clock.lead());
    // Half a second later on both clocks: the same run.
    const auto near = clock.place(262, 1'609'375, 109'375, 1'609'375, 29'184);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->start, clock.lead() + SamplesFor(609'375));
    // Seconds later, the device having run a little slow: a new anchor at its position.
    const auto later = clock.place(262, 5'000'000, 109'375, 5'000'000, 190'000);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->start, 190'000 + clock.lead());
    EXPECT_EQ(clock.anchors(), 2);
}

TEST(SampleClock, NeverStartsANewRunOverTheTonesStillToPlay) {
    // The device stands still while the game goes on into its next tune, 1.2 s
    // later: that tune waits for the last one, and a second of silence between them.
    SampleClock clock(kBuffer);
    const auto last = clock.place(440, 0, 109'375, 0, 0);
    ASSERT_TRUE(last);
    const auto next = clock.place(440, 1'309'375, 109'375, 1'309'375, 0);
    ASSERT_TRUE(next);
    EXPECT_EQ(clock.anchors(), 2);
    EXPECT_EQ(next->start, last->end + SamplesFor(SampleClock::kRunGap));
}

TEST(SampleClock, ReanchorsWhenATuneCanNoLongerSoundWhole) {
    struct Case {
        const char* what;
        std::uint64_t taken;  // device position when the second tone is handed over
        bool reanchored;
    };
    // The second tone starts 0.125 s (6000 samples) after the first, placed at lead.
    const std::uint64_t lead = SampleClock(kBuffer).lead();
    for (const Case c :
         {Case{"on time", 6000, false}, Case{"late, but still a buffer ahead", 6000 + lead - kBuffer, false},
          Case{"too late to start whole", 6000 + lead - kBuffer + 1, true},
          Case{"device behind the game: the tune keeps its time", 0, false}}) {
        SampleClock clock(kBuffer);
        ASSERT_TRUE(clock.place(440, 0, 109'375, 0, 0));
        const auto second = clock.place(440, 125'000, 109'375, 125'000, c.taken);
        ASSERT_TRUE(second) << c.what;
        EXPECT_EQ(clock.anchors(), c.reanchored ? 2 : 1) << c.what;
        if (c.reanchored)
            EXPECT_EQ(second->start, c.taken + lead) << c.what;
        else
            EXPECT_EQ(second->start, 6000 + lead) << c.what;
        EXPECT_EQ(second->end - second->start, 5250u) << c.what;
    }
}

TEST(SampleClock, PlacesToneAheadOrBehindTheMomentOfTheCall) {
    // Given early, a tone waits its time; given late at the start of a run, it sounds whole.
    SampleClock early(kBuffer);
    const auto ahead = early.place(440, 2'250'000, 100'000, 2'000'000, 1000);
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->start, 1000 + early.lead() + SamplesFor(250'000));
    SampleClock late(kBuffer);
    const auto behind = late.place(440, 2'000'000, 100'000, 2'030'000, 1000);
    ASSERT_TRUE(behind);
    EXPECT_EQ(behind->start, 1000 + late.lead());
    EXPECT_EQ(behind->end, behind->start + SamplesFor(100'000));
    // The rest of that run keeps to its own schedule, a constant lag behind the calls.
    const auto next = late.place(440, 2'125'000, 100'000, 2'155'000, 1000 + SamplesFor(125'000));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->start, behind->start + 6000);
    EXPECT_EQ(late.anchors(), 1);
}

TEST(SampleClock, PlacesNothingForAnEmptyOrEndlessTone) {
    SampleClock clock(kBuffer);
    EXPECT_FALSE(clock.place(440, 0, 0, 0, 0));
    EXPECT_FALSE(clock.place(440, 1000, kNever, 1000, 0));
    EXPECT_FALSE(clock.place(440, kNever, 100, 1000, 0));
    EXPECT_FALSE(clock.place(440, 0, 10, 0, 0));  // shorter than half a sample
}

}  // namespace
}  // namespace grumwold
