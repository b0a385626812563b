/*
 * Steps a pace along the slow-motion list, reads one from text and words one as a title.
 */
#include "platform/core/pacing/slow_motion.hpp"

#include <cstdint>

namespace grumwold {

namespace {

// a < b as fractions (both positive).
bool Below(Speed a, Speed b) {
    // Cross-multiplied to avoid rounding, in 64 bits so the product of two ints cannot overflow:
    // 1/2 is below 3/4 as 4 < 6.
    return static_cast<std::int64_t>(a.num) * b.den < static_cast<std::int64_t>(b.num) * a.den;
}

}  // namespace

Speed SlowerPace(Speed pace) {
    for (const Speed step : kSlowMotionPaces) {
        if (Below(step, pace)) return step;
    }
    return kSlowMotionPaces[std::size(kSlowMotionPaces) - 1];
}

Speed FasterPace(Speed pace) {
    Speed faster = kSlowMotionPaces[0];
    // The list runs downwards, so the last match is the nearest faster pace: 1/4 passes 1/1 and
    // 3/4 and ends at 1/2.
    for (const Speed step : kSlowMotionPaces) {
        if (Below(pace, step)) faster = step;
    }
    return faster;
}

std::optional<Speed> ReadSlowPace(std::string_view text) {
    struct Word {
        std::string_view text;
        Speed pace;
    };
    static constexpr Word kWords[] = {
        {"1", {1, 1}},  {"1.0", {1, 1}}, {"0.75", {3, 4}}, {".75", {3, 4}},  {"3/4", {3, 4}}, {"0.5", {1, 2}},
        {".5", {1, 2}}, {"1/2", {1, 2}}, {"0.50", {1, 2}}, {"0.25", {1, 4}}, {".25", {1, 4}}, {"1/4", {1, 4}},
    };
    for (const Word& word : kWords) {
        // Only an exact spelling matches: "0.750" gives nothing.
        if (word.text == text) return word.pace;
    }
    return std::nullopt;
}

std::string SlowMotionTitle(Speed pace) {
    // A faster pace (a replay's) is not slow motion.
    if (!Below(pace, kFullPace)) return {};
    return "slow motion " + std::to_string(pace.num) + "/" + std::to_string(pace.den);
}

}  // namespace grumwold
