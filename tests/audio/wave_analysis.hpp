#pragma once
// Reading recorded or rendered samples back: where the tones are and what pitch
// they have, from the samples alone.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace grumwold::test {

// A stretch of sound: samples [first, last] hold the tone; zeros around it.
struct Segment {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t length() const { return last - first + 1; }
};

// The tones in a recording: runs of sound parted by at least minGap zero samples
// (a wave may pass exactly through zero inside a tone).
std::vector<Segment> FindTones(const std::vector<std::int16_t>& samples, std::size_t minGap = 48);

// Frequency by rising zero crossings (interpolated between samples) over
// [first, last], in Hz at the given sample rate; 0 with fewer than two crossings.
double MeasureHz(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t last, int sampleRate = 48000);

}  // namespace grumwold::test
