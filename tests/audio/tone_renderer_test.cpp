// The square-wave renderer on its own: pitch, level, clean edges, silence.
#include "platform/audio/tone_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio/reference_music.hpp"
#include "audio/wave_analysis.hpp"

namespace grumwold {
namespace {

using test::FindTones;
using test::MeasureHz;

// Every tone is scheduled before the first render, so a test can pass no more than the renderer's
// capacity. The last block is cut to what remains: 20000 samples in blocks of 441 end with one of
// 155.
std::vector<std::int16_t> Render(const std::vector<ScheduledTone>& tones, std::size_t count, std::size_t block = 512) {
    ToneRenderer renderer;
    for (const auto& tone : tones) EXPECT_TRUE(renderer.schedule(tone));
    std::vector<std::int16_t> out(count);
    for (std::size_t at = 0; at < count; at += block) renderer.render(out.data() + at, std::min(block, count - at));
    return out;
}

// The index last is read too, so it must be a valid sample. The subtraction is done in int, where
// a full swing from -32768 to 32767 still fits.
int LargestJump(const std::vector<std::int16_t>& s, std::size_t first, std::size_t last) {
    int jump = 0;
    for (std::size_t i = first + 1; i <= last; ++i) jump = std::max(jump, std::abs(s[i] - s[i - 1]));
    return jump;
}

// Every pitch of the game's tunes and both ends of the pitch table's useful range.
std::vector<int> GamePitches() {
    std::vector<int> hz;
    for (int octave = 0; octave <= 5; ++octave)
        for (int semitone = 0; semitone < 12; ++semitone) hz.push_back(test::ExpectedHz(octave, semitone));
    return hz;
}

TEST(ToneRenderer, SoundsEachPitchAtItsFrequency) {
    for (int hz : GamePitches()) {
        const auto out = Render({{hz, 100, 100 + kSampleRate / 4}}, kSampleRate / 2);
        // The window stays clear of the fades at both ends. MeasureHz runs at its default rate of
        // 48000 here, so the result is right only while kSampleRate is the same.
        const double measured = MeasureHz(out, 100 + kEdgeSamples, 100 + kSampleRate / 4 - kEdgeSamples);
        EXPECT_NEAR(measured, hz, hz * 0.001) << hz << " Hz";
    }
}

TEST(ToneRenderer, PlaysAtAModerateLevelAndNeverBeyondIt) {
    for (int hz : GamePitches()) {
        const auto out = Render({{hz, 0, kSampleRate / 4}}, kSampleRate / 4);
        int peak = 0;
        double power = 0;
        for (auto s : out) {
            peak = std::max(peak, std::abs(int{s}));
            power += static_cast<double>(s) * s;
        }
        // The tone fills the whole buffer, so no silence pulls the mean down.
        const double rms = std::sqrt(power / static_cast<double>(out.size()));
        // Between -18 dB and -6 dB of full scale, and a square's full body, not a thin spike.
        EXPECT_LE(peak, kToneLevel) << hz << " Hz";
        EXPECT_GE(peak, 32768 / 8) << hz << " Hz";
        EXPECT_LE(peak, 32768 / 2) << hz << " Hz";
        // An ideal square has an RMS equal to its peak and a sine only about 0.71 of it, so 0.85
        // rules out a rounded wave while leaving room for the fades.
        EXPECT_GT(rms, 0.85 * peak) << hz << " Hz";
    }
}

TEST(ToneRenderer, StartsAndStopsWithoutAClick) {
    // Two tones with the game's shortest gap (1/64 s), and one handed over after
    // its start had passed (it must still fade in).
    for (int hz : {117, 932, 2093}) {
        const auto steady = Render({{hz, 0, kSampleRate}}, kSampleRate);
        // The biggest step inside a steady tone is the square's own flank. Starts and stops are
        // held to that, since a square wave cannot be held to a fixed small step.
        const int ownEdge = LargestJump(steady, kEdgeSamples * 2, kSampleRate - kEdgeSamples * 2);
        const auto out = Render({{hz, 1000, 6250}, {hz, 7000, 12250}}, 14000);
        EXPECT_LE(LargestJump(out, 0, out.size() - 1), ownEdge) << hz << " Hz";
        // A tone's end is exclusive, so the tone from 1000 to 6250 has its last sample at 6249.
        for (std::size_t boundary : {1000u, 6249u, 7000u, 12249u})
            EXPECT_LE(std::abs(int{out[boundary]}), kToneLevel / 32) << hz << " Hz at " << boundary;
    }
    ToneRenderer late;
    std::vector<std::int16_t> out(2000);
    // Rendering 1000 samples first moves the renderer past the start at 500. The fade must then
    // begin at sample 1000, the first one that can still sound.
    late.render(out.data(), 1000);
    late.schedule({440, 500, 1800});
    late.render(out.data() + 1000, 1000);
    EXPECT_EQ(out[999], 0);
    EXPECT_LE(std::abs(int{out[1000]}), kToneLevel / 32);
    // Without this a renderer that simply dropped the late tone would pass.
    EXPECT_GT(std::abs(int{*std::max_element(out.begin() + 1000, out.end())}), kToneLevel / 2);
}

TEST(ToneRenderer, IsExactlySilentOutsideItsTones) {
    const auto out = Render({{262, 2000, 7250}, {196, 8000, 13250}}, 20000);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const bool inTone = (i >= 2000 && i < 7250) || (i >= 8000 && i < 13250);
        if (!inTone) {
            ASSERT_EQ(out[i], 0) << "sample " << i;
        }
    }
    const auto tones = FindTones(out);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].first, 2000u);
    EXPECT_EQ(tones[1].first, 8000u);
    // The last tone sample is 7249, but the end of the fade may round to zero, so up to two
    // samples may be missing.
    EXPECT_GE(tones[0].last, 7247u);
    EXPECT_GE(tones[1].last, 13247u);
}

TEST(ToneRenderer, GivesTheSameSamplesWhateverTheBlockSize) {
    const auto schedule = std::vector<ScheduledTone>{{523, 10, 5260}, {2093, 6010, 11260}, {117, 12000, 17250}};
    const auto whole = Render(schedule, 20000, 20000);
    // Blocks of 1, 7 and 441 samples cut through tones and fades, so the wave's position must
    // carry over from one render call to the next.
    for (std::size_t block : {1u, 7u, 441u, 512u}) EXPECT_EQ(Render(schedule, 20000, block), whole) << block;
}

TEST(ToneRenderer, RendersUnplayablePitchesAsSilence) {
    // Render also expects schedule to accept these tones: they are taken and rendered silent, not
    // refused.
    for (int hz : {0, -5, kSampleRate / 2, 1'000'000}) {
        const auto out = Render({{hz, 0, 4800}}, 4800);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](auto s) { return s == 0; })) << hz;
    }
}

TEST(ToneRenderer, RefusesTonesBeyondItsCapacityAndKeepsTheRest) {
    ToneRenderer renderer;
    for (std::size_t i = 0; i < ToneRenderer::kCapacity; ++i)
        ASSERT_TRUE(renderer.schedule({440, i * 100, i * 100 + 50}));
    EXPECT_FALSE(renderer.hasRoom());
    EXPECT_FALSE(renderer.schedule({440, 1'000'000, 1'000'050}));
    std::vector<std::int16_t> out(ToneRenderer::kCapacity * 100);
    renderer.render(out.data(), out.size());
    // The tones are 50 samples long with gaps of 50, so a gap of 20 zeros is enough to part them.
    EXPECT_EQ(FindTones(out, 20).size(), ToneRenderer::kCapacity);
    // Tones that have been rendered to their end give their places back.
    EXPECT_TRUE(renderer.hasRoom());
}

}  // namespace
}  // namespace grumwold
