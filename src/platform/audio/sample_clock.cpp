#include "platform/audio/sample_clock.hpp"

#include <algorithm>

namespace grumwold {

namespace {

// Spans longer than this (about 18,000 years) are not placed: the rounding below
// must not overflow.
constexpr Micros kLongestSpan = Micros{1} << 59;

}  // namespace

std::uint64_t SamplesFor(Micros span) {
    // span * 48000 / 1e6 = span * 12 / 250, plus a half before the division.
    return (span * 12 + 125) / 250;
}

std::optional<std::uint64_t> SampleClock::toSample(Micros t) const {
    if (t < anchorTime_ || t - anchorTime_ > kLongestSpan) return std::nullopt;
    return anchorSample_ + SamplesFor(t - anchorTime_);
}

bool SampleClock::needsAnchor(Micros start, std::uint64_t taken) const {
    if (!anchored_) return true;
    if (start >= SaturatingAdd(lastEnd_, kRunGap)) return true;  // a new run after silence
    const auto first = toSample(start);
    return !first || *first < taken + buffer_;  // too late to sound whole
}

std::optional<ScheduledTone> SampleClock::place(int hz, Micros start, Micros length, Micros now, std::uint64_t taken) {
    if (length == 0 || length > kLongestSpan || start > kNever - length) return std::nullopt;
    if (needsAnchor(start, taken)) {
        // A tone that should already have begun is played whole, from the anchor.
        anchorTime_ = std::min(start, now);
        // Never over the tones already placed, nor closer to the last of them than
        // the virtual clock has it (up to the silence that starts a new run).
        std::uint64_t afterLast = 0;
        if (anchors_ > 0 && !forgotten_)
            afterLast =
                lastEndSample_ + (anchorTime_ > lastEnd_ ? SamplesFor(std::min(anchorTime_ - lastEnd_, kRunGap)) : 0);
        anchorSample_ = std::max(taken + lead_, afterLast);
        anchored_ = true;
        forgotten_ = false;
        ++anchors_;
    }
    const auto first = toSample(start);
    const auto last = toSample(start + length);
    if (!first || !last) return std::nullopt;
    lastEnd_ = std::max(lastEnd_, start + length);
    if (*last <= *first) return std::nullopt;  // shorter than half a sample
    lastEndSample_ = std::max(lastEndSample_, *last);
    return ScheduledTone{hz, *first, *last};
}

}  // namespace grumwold
