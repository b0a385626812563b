// The tunes played through SDL2 for real, recorded by SDL's disk driver and read
// back: pitch, note and gap lengths, and the title tune's length, from the samples.
#include <gtest/gtest.h>

#include <memory>

#include "audio/device_clock_host.hpp"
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

TEST(SdlDiskOutput, PlaysTheTunesAsTheMusicRulesSay) {
    if (!HasAudioDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
    DiskRecording recording(kDiskDelayMs);
    std::vector<std::string_view> strings = kTitleTune;
    strings.insert(strings.end(), kLevel1CardTune.begin(), kLevel1CardTune.end());
    strings.insert(strings.end(), kLevel2CardTune.begin(), kLevel2CardTune.end());

    OutputCapture output;
    auto device = std::make_unique<SdlToneOutput>();
    DeviceClockHost host(*device);
    StartConsole(host);
    for (auto music : strings) PlayMusic(music);
    WaitUntilPlayed(*device);
    const bool wasAudible = device->audible();
    const int runs = device->runs();
    device.reset();  // closes the recording
    output.stop();

    ASSERT_TRUE(wasAudible) << "the disk device stopped playing";
    EXPECT_EQ(output.text(), "") << "SDL wrote over the screen";
    EXPECT_EQ(runs, 1) << "the tune was re-anchored on its way";

    ReferencePlayer reference;
    for (auto music : strings) reference.play(music);
    const auto& expected = reference.tones();
    const auto samples = recording.samples();
    const auto tones = FindTones(samples);
    ASSERT_EQ(tones.size(), expected.size());

    const Micros first = expected.front().start;
    for (std::size_t i = 0; i < tones.size(); ++i) {
        const double hz = MeasureHz(samples, tones[i].first, tones[i].last);
        EXPECT_NEAR(hz, expected[i].hz, expected[i].hz * 0.01) << "tone " << i;
        // 7/8 of the note sounds; its start keeps to the schedule, so every gap is
        // the note's last eighth (and the rests). A wave may end on a zero sample.
        EXPECT_NEAR(double(tones[i].length()), double(SamplesFor(expected[i].length)), 2) << "tone " << i;
        EXPECT_EQ(tones[i].first - tones[0].first, SamplesFor(expected[i].start - first)) << "tone " << i;
    }

    // The title tune: its eleven strings last 19 s from its first tone to the end of
    // its last note, whose last eighth (1/64 s) is silent.
    const std::size_t titleTones = Schedule(kTitleTune).size();
    const double titleSeconds =
        double(tones[titleTones - 1].last + 1 - tones[0].first) / kSampleRate + 1.0 / 64;
    EXPECT_NEAR(titleSeconds, 19.0, 0.005);

    // From the moment the first tone was handed over to its first sample.
    const double latencyMs = double(tones[0].first - host.firstCallSample()) * 1000 / kSampleRate;
    RecordProperty("first_tone_latency_ms", std::to_string(latencyMs));
    EXPECT_LE(latencyMs, 50.0);
}

}  // namespace
}  // namespace grumwold
