// The output the game gets from MakeToneOutput, whichever way it was built.
#include "platform/audio/tone_output.hpp"

#include <gtest/gtest.h>

#include "platform/audio/silent_tone_output.hpp"

namespace grumwold {
namespace {

TEST(ToneOutput, SilentOutputTakesEveryToneAndNeverSounds) {
    SilentToneOutput output;
    for (Micros t = 0; t < 1'000'000; t += 125'000) output.tone(262, t, 109'375, t);
    EXPECT_FALSE(output.audible());
}

TEST(ToneOutput, MakesAnOutputThatIsSilentUntilItsFirstTone) {
    const auto output = MakeToneOutput();
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(output->audible());
}

#ifndef GRUMWOLD_HAVE_SDL2
TEST(ToneOutput, SoundsThroughSdl2) {
    GTEST_SKIP() << "built without SDL2: the game runs silent and the SDL2 device tests are not built";
}
#endif

}  // namespace
}  // namespace grumwold
