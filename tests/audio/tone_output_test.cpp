// The output the game gets from MakeToneOutput, whichever way it was built.
#include "platform/audio/tone_output.hpp"

#include <gtest/gtest.h>

namespace grumwold {
namespace {

TEST(ToneOutput, MakesAnOutputThatIsSilentUntilItsFirstTone) {
    const auto output = MakeToneOutput();
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(output->audible());
}

}  // namespace
}  // namespace grumwold
