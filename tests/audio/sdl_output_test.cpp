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

// A signal ignored while it lives.
class IgnoredSignal {
public:
    explicit IgnoredSignal(int signal) : signal_(signal), before_(std::signal(signal, SIG_IGN)) {}
    ~IgnoredSignal() { std::signal(signal_, before_); }
    IgnoredSignal(const IgnoredSignal&) = delete;
    IgnoredSignal& operator=(const IgnoredSignal&) = delete;

private:
    int signal_;
    void (*before_)(int);
};

// A pipe of one page for the disk driver to write into, which the test reads:
// the device cannot run further ahead of the test's reading than the pipe and
// the buffers on the way hold (about a tenth of a second), so it plays at the
// pace the test reads it, however late the test looks on a busy machine. Once
// the test lets go of it, the device's next write fails (with SIGPIPE ignored).
// To be made after the output, so that it is let go before the output closes
// a device that may be waiting in a write.
class DevicePipe {
public:
    DevicePipe() {
        folder_ = (std::filesystem::temp_directory_path() / "grumwold-fifo-XXXXXX").string();
        if (mkdtemp(folder_.data()) == nullptr) return;
        path_ = folder_ + "/device";
        if (mkfifo(path_.c_str(), 0600) != 0) return;
        reader_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        if (reader_ >= 0) fcntl(reader_, F_SETPIPE_SZ, 4096);
    }
    ~DevicePipe() {
        letGo();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    DevicePipe(const DevicePipe&) = delete;
    DevicePipe& operator=(const DevicePipe&) = delete;

    bool ok() const { return reader_ >= 0; }
    const std::string& path() const { return path_; }
    // Reads what the device writes until `samples` in all have come through
    // the pipe, the device closes or a deadline passes; whether they came. The output is not
    // asked meanwhile: it may be closing the device, which waits for its last
    // bytes to be read.
    bool readSamples(std::uint64_t samples) {
        return readWhile([&] { return bytes_ < 2 * samples; });
    }
    // Reads until the device has closed its end, or a deadline passes; whether it did.
    bool readToClose() {
        bool closed = false;
        return readWhile([&] { return !closed; }, &closed);
    }
    void letGo() {
        if (reader_ >= 0) close(reader_);
        reader_ = -1;
    }

private:
    template <typename Going>
    bool readWhile(Going going, bool* closed = nullptr) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (going()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd ready{reader_, POLLIN, 0};
            if (poll(&ready, 1, 100) < 1) continue;
            char bytes[4096];
            const ssize_t n = read(reader_, bytes, sizeof bytes);
            if (n > 0) bytes_ += static_cast<std::uint64_t>(n);
            if (n == 0) {  // the device has closed its end
                if (!closed) return false;
                *closed = true;
            }
        }
        return true;
    }

    std::string folder_;
    std::string path_;
    int reader_ = -1;
    std::uint64_t bytes_ = 0;
};

TEST(SdlToneOutput, GoesSilentWhenTheDeviceFailsMidRun) {
    if (!HasAudioDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
    // The device plays into a pipe while the test reads it, and fails at its
    // next write once the test lets go, as a sound card taken away in the
    // middle of a run.
    IgnoredSignal noPipeSignal(SIGPIPE);
    OutputCapture output;
    bool playedAtFirst = false;
    bool audibleAtFirst = false;
    bool audibleAtLast = true;
    {
        SdlToneOutput tones;
        DevicePipe device;
        ASSERT_TRUE(device.ok());
        DiskRecording recording(1, device.path());
        tones.tone(440, 0, 1'000'000, 0);
        playedAtFirst = device.readSamples(1);
        audibleAtFirst = tones.audible();
        device.letGo();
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
    EXPECT_TRUE(playedAtFirst) << "the device played nothing";
    EXPECT_TRUE(audibleAtFirst);
    EXPECT_FALSE(audibleAtLast);
    EXPECT_EQ(output.text(), "");
}

TEST(SdlToneOutput, RestsOnlyAfterASecondOfSilence) {
    if (!HasAudioDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
    // At the pace the test reads the device: after half a second of silence
    // it is still a long way from a rest, however late the test looks.
    IgnoredSignal noPipeSignal(SIGPIPE);
    OutputCapture output;
    SdlToneOutput tones;
    DevicePipe device;
    ASSERT_TRUE(device.ok());
    DiskRecording recording(1, device.path());
    // Inaudible tones, half a second of the device's silence after each: never
    // long enough to rest.
    Micros at = 0;
    for (int i = 0; i < 3; ++i, at += 600'000) {
        tones.tone(0, at, 100'000, at);
        const std::uint64_t halfASecondAfter = tones.scheduledUntil() + kSampleRate / 2;
        ASSERT_TRUE(device.readSamples(halfASecondAfter)) << "the device closed after tone " << i;
        EXPECT_FALSE(tones.resting()) << "tone " << i;
    }
    EXPECT_EQ(tones.openings(), 1);

    ASSERT_TRUE(device.readToClose());
    EXPECT_TRUE(tones.resting());
    EXPECT_GE(tones.samplesTaken(), tones.scheduledUntil() + SdlToneOutput::kRestAfterSamples);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(tones.audible());

    // The next tone opens it again.
    tones.tone(0, at, 100'000, at);
    EXPECT_FALSE(tones.resting());
    EXPECT_TRUE(tones.audible());
    EXPECT_EQ(tones.openings(), 2);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    device.letGo();
    output.stop();
    EXPECT_EQ(output.text(), "");
}

}  // namespace
}  // namespace grumwold
