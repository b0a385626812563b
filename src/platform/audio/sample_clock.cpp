#include "platform/audio/sample_clock.hpp"

#include <algorithm>

namespace grumwold {

namespace {

// Spans longer than this (about 36,000 years) are not placed: the rounding below
// must not overflow.
constexpr Micros kLongestSpan = Micros{1} << 59;

// How far the moment now, placed by the anchor, lies beyond the device's position.
std::int64_t Ahead(std::uint64_t here, std::uint64_t taken) {
    return static_cast<std::int64_t>(here) - static_cast<std::int64_t>(taken);
}

}  // namespace

std::uint64_t SamplesFor(Micros span) {
    // span * 48000 / 1e6 = span * 12 / 250, plus a half before the division.
    return (span * 12 + 125) / 250;
}

std::optional<std::uint64_t> SampleClock::toSample(Micros t) const {
    if (t < anchorTime_ || t - anchorTime_ > kLongestSpan) return std::nullopt;
    return anchorSample_ + SamplesFor(t - anchorTime_);
}

bool SampleClock::needsAnchor(Micros start, Micros now, std::uint64_t taken) const {
    if (!anchored_) return true;
    if (start >= SaturatingAdd(lastEnd_, kRunGap)) return true;  // a new run after silence
    const auto first = toSample(start);
    const auto here = toSample(now);
    if (!first || !here) return true;
    if (*first < taken + buffer_) return true;  // too late to sound whole
    const std::int64_t drift = Ahead(*here, taken) - anchorLead_;
    return drift > static_cast<std::int64_t>(kMaxDriftSamples) ||
           -drift > static_cast<std::int64_t>(kMaxDriftSamples);
}

std::optional<ScheduledTone> SampleClock::place(int hz, Micros start, Micros length, Micros now,
                                                std::uint64_t taken) {
    if (length == 0 || length > kLongestSpan || start > kNever - length) return std::nullopt;
    if (needsAnchor(start, now, taken)) {
        // A tone that should already have begun is played whole, from the anchor.
        anchorTime_ = std::min(start, now);
        anchorSample_ = taken + lead_;
        const auto here = toSample(now);
        anchored_ = here.has_value();
        if (!anchored_) return std::nullopt;
        anchorLead_ = Ahead(*here, taken);
        ++anchors_;
    }
    const auto first = toSample(start);
    const auto last = toSample(start + length);
    if (!first || !last) return std::nullopt;
    lastEnd_ = std::max(lastEnd_, start + length);
    if (*last <= *first) return std::nullopt;  // shorter than half a sample
    return ScheduledTone{hz, *first, *last};
}

}  // namespace grumwold
