#include "audio/played_tones.hpp"

#include <gtest/gtest.h>

#include "platform/audio/sample_clock.hpp"

namespace grumwold::test {

std::vector<Segment> ExpectPlayedAsScheduled(const std::vector<std::int16_t>& samples,
                                             const std::vector<ExpectedTone>& expected, const char* what) {
    const auto tones = FindTones(samples);
    EXPECT_EQ(tones.size(), expected.size()) << what;
    if (tones.size() != expected.size()) return {};
    const Micros first = expected.front().start;
    for (std::size_t i = 0; i < tones.size(); ++i) {
        const double hz = MeasureHz(samples, tones[i].first, tones[i].last);
        EXPECT_NEAR(hz, expected[i].hz, expected[i].hz * 0.01) << what << ", tone " << i;
        // 7/8 of the note sounds; its start keeps to the schedule, so every gap is
        // the note's last eighth (and the rests). A wave may end on a zero sample.
        EXPECT_NEAR(double(tones[i].length()), double(SamplesFor(expected[i].length)), 2) << what << ", tone " << i;
        EXPECT_EQ(tones[i].first - tones[0].first, SamplesFor(expected[i].start - first)) << what << ", tone " << i;
    }
    return tones;
}

}  // namespace grumwold::test
