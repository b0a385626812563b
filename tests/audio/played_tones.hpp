#pragma once
// A recording held against the tones expected in it.
#include <cstdint>
#include <vector>

#include "audio/reference_music.hpp"
#include "audio/wave_analysis.hpp"

namespace grumwold::test {

// Holds the tones of a recording against the expected ones: the pitch, the
// length, and the start of each, to the sample, counted from the first tone.
// The tones found, for further checks.
std::vector<Segment> ExpectPlayedAsScheduled(const std::vector<std::int16_t>& samples,
                                             const std::vector<ExpectedTone>& expected, const char* what);

}  // namespace grumwold::test
