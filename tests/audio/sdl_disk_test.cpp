// The tunes played through SDL2 for real, recorded by SDL's disk driver and read
// back: pitch, note and gap lengths, and the title tune's length, from the samples.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "audio/device_clock_host.hpp"
#include "audio/played_tones.hpp"
#include "audio/reference_music.hpp"
#include "audio/sdl_fixture.hpp"
#include "audio/wave_analysis.hpp"
#include "console/console.hpp"
#include "console/music.hpp"
#include "platform/audio/sample_clock.hpp"

namespace grumwold {
namespace {

using namespace test;

// A buffer (about 11 ms of sound) written every 4 ms: the tunes play in well under
// half their time.
constexpr int kDiskDelayMs = 4;

std::vector<std::string_view> Joined(std::initializer_list<std::vector<std::string_view>> tunes) {
    std::vector<std::string_view> strings;
    for (const auto& tune : tunes) strings.insert(strings.end(), tune.begin(), tune.end());
    return strings;
}

// The title tune: its eleven strings last 19 s from its first tone to the end of
// its last note, whose last eighth (1/64 s) is silent.
double TitleSeconds(const std::vector<Segment>& tones) {
    const std::size_t titleTones = Schedule(kTitleTune).size();
    if (tones.size() < titleTones) return 0;
    return double(tones[titleTones - 1].last + 1 - tones[0].first) / kSampleRate + 1.0 / 64;
}

double MillisecondsOf(std::uint64_t samples) { return double(samples) * 1000 / kSampleRate; }

TEST(SdlDiskOutput, PlaysTheTunesAsTheMusicRulesSay) {
    if (!HasAudioDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
    DiskRecording recording(kDiskDelayMs);
    const auto strings = Joined({kTitleTune, kLevel1CardTune, kLevel2CardTune});

    OutputCapture output;
    auto device = std::make_unique<SdlToneOutput>();
    DeviceClockHost host(*device);
    StartConsole(host);
    for (auto music : strings) PlayMusic(music);
    WaitUntilPlayed(*device);
    const bool wasAudible = device->audible();
    const int runs = device->runs();
    const int openings = device->openings();
    device.reset();  // closes the recording
    output.stop();

    ASSERT_TRUE(wasAudible) << "the disk device stopped playing";
    EXPECT_EQ(output.text(), "") << "SDL wrote over the screen";
    EXPECT_EQ(runs, 1) << "the tune was re-anchored on its way";
    EXPECT_EQ(openings, 1) << "the device rested between tunes that follow each other";

    ReferencePlayer reference;
    for (auto music : strings) reference.play(music);
    const auto tones = ExpectPlayedAsScheduled(recording.samples(), reference.tones(), "all tunes");
    ASSERT_FALSE(tones.empty());
    EXPECT_NEAR(TitleSeconds(tones), 19.0, 0.005);

    // From the moment the first tone was handed over to its first sample.
    const double latencyMs = MillisecondsOf(tones[0].first - host.firstCallSample());
    RecordProperty("first_tone_latency_ms", std::to_string(latencyMs));
    EXPECT_LE(latencyMs, 50.0);
}

// A replay sought elsewhere while a tune plays: the tune stops at once, and
// the next tone (earlier on the virtual clock, as after a seek back) sounds
// whole.
TEST(SdlDiskOutput, SilenceDropsTheTonesHandedOverAndTheNextSounds) {
    if (!HasAudioDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
    DiskRecording recording(kDiskDelayMs);
    OutputCapture output;
    auto device = std::make_unique<SdlToneOutput>();
    device->tone(440, 0, 5'000'000, 0);
    device->tone(660, 5'000'000, 1'000'000, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (device->samplesTaken() < kSampleRate / 4 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    device->silence();
    device->tone(880, 0, 200'000, 0);
    WaitUntilPlayed(*device);
    device.reset();
    output.stop();
    const std::vector<std::int16_t> samples = recording.samples();
    const auto tones = FindTones(samples);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_LT(tones[0].length(), std::size_t{kSampleRate}) << "the long tone was cut short";
    EXPECT_NEAR(MeasureHz(samples, tones[0].first, tones[0].last), 440, 5);
    EXPECT_NEAR(MeasureHz(samples, tones[1].first, tones[1].last), 880, 5);
    EXPECT_NEAR(double(tones[1].length()), double(SamplesFor(200'000)), 48);
}

TEST(SdlDiskOutput, RestsAfterATuneAndPlaysTheNextOnTime) {
    if (!HasAudioDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
    // The disk driver starts its file afresh at each opening: the title goes to
    // one recording, the tunes after the rest to another.
    auto title = std::make_unique<DiskRecording>(kDiskDelayMs);
    std::unique_ptr<DiskRecording> cards;

    OutputCapture output;
    auto device = std::make_unique<SdlToneOutput>();
    DeviceClockHost host(*device);
    StartConsole(host);
    for (auto music : kTitleTune) PlayMusic(music);
    WaitUntilPlayed(*device);
    const bool openAfterTheTune = !device->resting();
    // The game waits for a key here, its clock standing still.
    const bool rested = WaitUntilResting(*device);
    const bool audioSystemLeft = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    const bool audibleWhileResting = device->audible();
    const std::uint64_t restedAt = device->samplesTaken();

    cards = std::make_unique<DiskRecording>(kDiskDelayMs);
    const auto cardStrings = Joined({kLevel1CardTune, kLevel2CardTune});
    for (auto music : cardStrings) PlayMusic(music);
    WaitUntilPlayed(*device);
    const bool audibleAtTheEnd = device->audible();
    const int openings = device->openings();
    const int runs = device->runs();
    const std::uint64_t resumedAt = host.latestOpeningSample() + SamplesFor(host.latestOpeningToneAhead());
    device.reset();
    output.stop();

    EXPECT_TRUE(openAfterTheTune) << "the device rested before its last tone had a run's gap of silence";
    ASSERT_TRUE(rested) << "the device never rested after the tune";
    EXPECT_TRUE(audioSystemLeft) << "the audio subsystem stayed up while resting";
    EXPECT_TRUE(audibleWhileResting) << "a resting device counts as silent";
    EXPECT_TRUE(audibleAtTheEnd);
    EXPECT_EQ(openings, 2);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(output.text(), "") << "SDL wrote over the screen";

    ReferencePlayer reference;
    for (auto music : kTitleTune) reference.play(music);
    const std::size_t titleTones = reference.tones().size();
    for (auto music : cardStrings) reference.play(music);
    const std::vector<ExpectedTone> titleExpected(reference.tones().begin(),
                                                  reference.tones().begin() + long(titleTones));
    const std::vector<ExpectedTone> cardsExpected(reference.tones().begin() + long(titleTones),
                                                  reference.tones().end());

    const auto titleFound = ExpectPlayedAsScheduled(title->samples(), titleExpected, "the title, before the rest");
    EXPECT_NEAR(TitleSeconds(titleFound), 19.0, 0.005);
    const auto cardsFound = ExpectPlayedAsScheduled(cards->samples(), cardsExpected, "the cards, after the rest");
    ASSERT_FALSE(cardsFound.empty());
    // From the first tone's virtual start, at its hand-over, to its first sample;
    // the reopened device starts its count where the rested one stopped.
    const double resumeLatencyMs = MillisecondsOf(restedAt + cardsFound[0].first - resumedAt);
    RecordProperty("resumed_tone_latency_ms", std::to_string(resumeLatencyMs));
    EXPECT_LE(resumeLatencyMs, 50.0);
}

}  // namespace
}  // namespace grumwold
