// When SDL2 comes into the process: at the first tone, not before, and never
// when the library is missing. This program does not link SDL2 itself, so what
// is mapped is what the tone output loaded. Each test runs in a process of its
// own (the library, once loaded, stays).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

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
    output.tone(0, 0, 100'000, 0);  // an inaudible pitch
    EXPECT_TRUE(SdlMapped());
    EXPECT_TRUE(output.opened()) << output.failure();
    EXPECT_TRUE(output.audible());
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
