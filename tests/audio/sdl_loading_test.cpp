// When SDL2 comes into the process: at the first tone, not before, and never
// when the library is missing; and when it goes: once the device has rested.
// This program does not link SDL2 itself, so what is mapped is what the tone
// output loaded. Each test runs in a process of its own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/audio/sdl_tone_output.hpp"

namespace grumwold {
namespace {

bool SdlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libSDL2") != std::string::npos) return true;
    return false;
}

TEST(SdlLoading, NoToneLoadsNothing) {
    ASSERT_FALSE(SdlMapped()) << "SDL2 was there before the test";
    {
        const auto output = MakeToneOutput();
        EXPECT_FALSE(output->audible());
    }
    EXPECT_FALSE(SdlMapped());
}

TEST(SdlLoading, TheFirstToneLoadsTheLibrary) {
    ASSERT_FALSE(SdlMapped()) << "SDL2 was there before the test";
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that plays to nowhere
    SdlToneOutput output;
    // An inaudible pitch, for a minute: the device cannot rest (and SDL2 go)
    // while the test looks, however late that is on a busy machine.
    output.tone(0, 0, 60'000'000, 0);
    EXPECT_TRUE(SdlMapped());
    EXPECT_TRUE(output.opened()) << output.failure();
    EXPECT_TRUE(output.audible());
}

// SDL's disk driver, writing a buffer (10 ms of sound) every millisecond into a
// file of the test's own: the device's second of silence before it rests
// passes in about a tenth of a second.
class FastDiskDevice {
public:
    FastDiskDevice() {
        path_ = (std::filesystem::temp_directory_path() / ("grumwold-loading-" + std::to_string(getpid()))).string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    ~FastDiskDevice() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    FastDiskDevice(const FastDiskDevice&) = delete;
    FastDiskDevice& operator=(const FastDiskDevice&) = delete;

private:
    std::string path_;
};

// Waits for the device to rest (a second after its last tone), up to a deadline.
bool RestsWithin(const SdlToneOutput& output, std::chrono::seconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!output.resting()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(SdlLoading, TheLibraryGoesWhenTheDeviceRestsAndComesBackForTheNextTone) {
    ASSERT_FALSE(SdlMapped()) << "SDL2 was there before the test";
    const FastDiskDevice device;
    SdlToneOutput output;
    output.tone(0, 0, 100'000, 0);
    ASSERT_TRUE(output.opened()) << output.failure();
    ASSERT_TRUE(RestsWithin(output, std::chrono::seconds(20)));
    EXPECT_FALSE(SdlMapped()) << "the device was let go, SDL2 still mapped";
    EXPECT_TRUE(output.audible()) << "a resting device is not a silent one";

    // Ten seconds long (one at the device's pace): it still plays while the
    // test looks, however late that is on a busy machine, and rests soon after.
    output.tone(0, 0, 10'000'000, 0);
    EXPECT_TRUE(SdlMapped());
    EXPECT_EQ(output.openings(), 2);
    EXPECT_TRUE(output.audible()) << output.failure();
    ASSERT_TRUE(RestsWithin(output, std::chrono::seconds(20)));
    EXPECT_FALSE(SdlMapped());
}

TEST(SdlLoading, ADeviceThatCannotBeOpenedLetsTheLibraryGo) {
    ASSERT_FALSE(SdlMapped()) << "SDL2 was there before the test";
    setenv("SDL_AUDIODRIVER", "grumwold-no-such-driver", 1);
    SdlToneOutput output;
    output.tone(440, 0, 100'000, 0);
    EXPECT_FALSE(output.opened());
    EXPECT_FALSE(output.audible());
    EXPECT_NE(output.failure(), "");
    EXPECT_FALSE(SdlMapped());
}

TEST(SdlLoading, AMissingLibraryLeavesTheOutputSilent) {
    struct Case {
        const char* what;
        const char* library;
    };
    for (const Case c : {Case{"a library that is not there", "libgrumwold-no-such-library.so.0"},
                         Case{"a library without SDL2's functions", "libm.so.6"}}) {
        SdlToneOutput output(c.library);
        // Tone after tone, as a tune comes, without the output getting in the way.
        for (Micros t = 0; t < 1'000'000; t += 10'000) output.tone(440, t, 8'000, t);
        EXPECT_FALSE(output.audible()) << c.what;
        EXPECT_FALSE(output.opened()) << c.what;
        EXPECT_EQ(output.samplesTaken(), 0u) << c.what;
        EXPECT_NE(output.failure(), "") << c.what;
        EXPECT_FALSE(SdlMapped()) << c.what;
    }
}

}  // namespace
}  // namespace grumwold
