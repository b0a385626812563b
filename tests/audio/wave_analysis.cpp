/*
 * Reads tones back from bare samples: one pass splits the recording wherever enough zeros come
 * together, another times the rising zero crossings inside a given stretch, and neither keeps
 * state between calls.
 */
#include "audio/wave_analysis.hpp"

namespace grumwold::test {

std::vector<Segment> FindTones(const std::vector<std::int16_t>& samples, std::size_t minGap) {
    std::vector<Segment> tones;
    std::size_t zeros = minGap;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) {
            ++zeros;
            continue;
        }
        if (zeros >= minGap || tones.empty())
            tones.push_back({i, i});
        else
            tones.back().last = i;
        zeros = 0;
    }
    return tones;
}

double MeasureHz(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t last, int sampleRate) {
    double firstCrossing = -1;
    double lastCrossing = -1;
    int crossings = 0;
    for (std::size_t i = first + 1; i <= last && i < samples.size(); ++i) {
        const double a = samples[i - 1];
        const double b = samples[i];
        if (a < 0 && b >= 0) {
            // A straight line between the two samples places the crossing: -100 at sample 9 and
            // 300 at sample 10 give 9.25.
            const double at = static_cast<double>(i - 1) + (-a) / (b - a);
            if (crossings == 0) firstCrossing = at;
            lastCrossing = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    // Crossings enclose one period fewer than their number.
    return (crossings - 1) * sampleRate / (lastCrossing - firstCrossing);
}

}  // namespace grumwold::test
