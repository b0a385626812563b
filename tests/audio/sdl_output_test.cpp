// The SDL2 output around its device: opened only for a tone, silent and quiet
// without a device, silent when the device fails in the middle of a run, at
// rest only after a second of silence.
#include "platform/audio/sdl_tone_output.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "audio/device_clock_host.hpp"
#include "audio/sdl_fixture.hpp"

namespace grumwold {
namespace {

using namespace test;

TEST(SdlToneOutput, OpensNoDeviceUntilTheFirstTone) {
    if (!HasAudioDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
    DiskRecording recording(4);
    {
        auto output = MakeToneOutput();
        EXPECT_FALSE(output->audible());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    EXPECT_FALSE(recording.exists());

    SdlToneOutput output;
    // A minute long: the device cannot rest (and SDL quit) while the test
    // looks, however late that is on a busy machine.
    output.tone(440, 0, 60'000'000, 0);
    EXPECT_TRUE(output.opened());
    EXPECT_TRUE(output.audible());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(recording.exists());
}

TEST(SdlToneOutput, StaysSilentAndQuietWithoutADevice) {
    struct Case {
        const char* what;
        const char* driver;
        const char* file;
    };
    for (const Case c : {Case{"no such driver", "no-such-driver", nullptr},
                         Case{"a device that cannot be opened", "disk", "/nonexistent/dir/out.raw"},
                         Case{"whatever this machine has", nullptr, nullptr}}) {
        if (c.driver != nullptr)
            setenv("SDL_AUDIODRIVER", c.driver, 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        if (c.file != nullptr) setenv("SDL_DISKAUDIOFILE", c.file, 1);
        OutputCapture output;
        bool audible = false;
        bool opened = false;
        std::string failure;
        {
            // An inaudible pitch: on a machine with a sound card nobody hears the test.
            SdlToneOutput tones;
            for (Micros at = 0; at < 2'000'000; at += 1000) tones.tone(0, at, 800, at);
            audible = tones.audible();
            opened = tones.opened();
            failure = tones.failure();
        }
        output.stop();
        EXPECT_EQ(output.text(), "") << c.what;
        if (c.driver != nullptr) {
            EXPECT_FALSE(audible) << c.what;
            EXPECT_FALSE(opened) << c.what;
            EXPECT_NE(failure, "") << c.what;
        }
        EXPECT_EQ(audible, opened) << c.what;
    }
}

// Waits (a bounded while) until the pipe has bytes to read, and reads them;
// whether any came.
bool ReadSome(int pipe) {
    pollfd ready{pipe, POLLIN, 0};
    if (poll(&ready, 1, 30'000) != 1) return false;
    char bytes[4096];
    return read(pipe, bytes, sizeof bytes) > 0;
}

TEST(SdlToneOutput, GoesSilentWhenTheDeviceFailsMidRun) {
    if (!HasAudioDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
    // The device writes into a pipe that the test reads: it plays while the
    // test holds the pipe open, and its next write fails once the test lets
    // go, as a sound card taken away in the middle of a run.
    std::string folder = (std::filesystem::temp_directory_path() / "grumwold-fifo-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string fifo = folder + "/device";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // A write into a pipe with no reader fails with EPIPE, not by a signal.
    const auto pipeSignal = std::signal(SIGPIPE, SIG_IGN);
    DiskRecording recording(1, fifo);
    OutputCapture output;
    bool playedAtFirst = false;
    bool audibleAtFirst = false;
    bool audibleAtLast = true;
    {
        SdlToneOutput tones;
        tones.tone(440, 0, 1'000'000, 0);
        playedAtFirst = ReadSome(reader);
        audibleAtFirst = tones.audible();
        close(reader);
        reader = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        Micros t = 0;
        while (tones.audible() && std::chrono::steady_clock::now() < deadline) {
            t += 1000;
            tones.tone(440, t, 800, t);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (Micros at = t; at < t + 2'000'000; at += 1000) tones.tone(440, at, 800, at);
        audibleAtLast = tones.audible();
    }
    output.stop();
    if (reader >= 0) close(reader);
    std::signal(SIGPIPE, pipeSignal);
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(playedAtFirst) << "the device wrote nothing";
    EXPECT_TRUE(audibleAtFirst);
    EXPECT_FALSE(audibleAtLast);
    EXPECT_EQ(output.text(), "");
}

// Waits (a bounded while) until the device has taken `samples`; whether it did
// (a resting device takes none).
bool WaitUntilTaken(const SdlToneOutput& output, std::uint64_t samples) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (output.samplesTaken() < samples && !output.resting() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return output.samplesTaken() >= samples;
}

TEST(SdlToneOutput, RestsOnlyAfterASecondOfSilence) {
    if (!HasAudioDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
    // At a sound card's pace: the half second leaves the test half a second
    // to look before a rest would come.
    DiskRecording recording(SdlToneOutput::kBufferSamples * 1000 / kSampleRate, "/dev/null");
    OutputCapture output;
    SdlToneOutput tones;
    // Inaudible tones, half a second of the device's silence after each: never
    // long enough to rest.
    Micros at = 0;
    for (int i = 0; i < 3; ++i, at += 600'000) {
        tones.tone(0, at, 100'000, at);
        ASSERT_TRUE(WaitUntilTaken(tones, tones.scheduledUntil() + kSampleRate / 2));
        EXPECT_FALSE(tones.resting()) << "tone " << i;
    }
    EXPECT_EQ(tones.openings(), 1);

    ASSERT_TRUE(WaitUntilResting(tones));
    EXPECT_GE(tones.samplesTaken(), tones.scheduledUntil() + SdlToneOutput::kRestAfterSamples);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(tones.audible());

    // The next tone opens it again.
    tones.tone(0, at, 100'000, at);
    EXPECT_FALSE(tones.resting());
    EXPECT_TRUE(tones.audible());
    EXPECT_EQ(tones.openings(), 2);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    output.stop();
    EXPECT_EQ(output.text(), "");
}

}  // namespace
}  // namespace grumwold
