#include "platform/core/pacing/tone_forwarder.hpp"

#include <algorithm>

#include "platform/core/pacing/slow_motion.hpp"

namespace grumwold {

namespace {

// `span` of virtual time as real time at `pace`, rounded down.
Micros AtPace(Micros span, Speed pace) {
    if (pace.num == pace.den) return span;
    const auto den = static_cast<Micros>(pace.den);
    if (span >= kNever / den) return kNever;
    return span * den / static_cast<Micros>(pace.num);
}

}  // namespace

Micros ToneForwarder::stretched(Micros t) const {
    if (t >= paceFromVirtual_) return SaturatingAdd(paceFromStretched_, AtPace(t - paceFromVirtual_, pace_));
    const Micros early = AtPace(paceFromVirtual_ - t, pace_);
    return paceFromStretched_ > early ? paceFromStretched_ - early : 0;
}

void ToneForwarder::setPace(Speed pace, Micros now) {
    if (pace.num <= 0 || pace.den <= 0 || pace == pace_) return;
    paceFromStretched_ = stretched(now);
    paceFromVirtual_ = now;
    pace_ = pace;
}

void ToneForwarder::tone(int hz, Micros start, Micros length, Micros now) {
    asked_ = true;
    end_ = std::max(end_, SaturatingAdd(start, length));
    if (!output_ || !TunesPlayAt(pace_)) return;
    const Micros from = stretched(start);
    // A tone that began before the pace changed is stretched by the paces of both sides.
    const Micros stretchedLength =
        start >= paceFromVirtual_ ? AtPace(length, pace_) : stretched(SaturatingAdd(start, length)) - from;
    output_->tone(hz, from, stretchedLength, stretched(now));
}

void ToneForwarder::beep(Micros now) {
    const Micros start = std::max(now, end_);
    end_ = SaturatingAdd(start, kBeepLength);
    // The beep says a key was refused: it sounds as ever, at any pace.
    if (output_) output_->tone(kBeepHz, stretched(start), kBeepLength, stretched(now));
}

bool ToneForwarder::wentSilent() {
    if (!asked_ || toldSilent_ || (output_ && !output_->knownSilent())) return false;
    toldSilent_ = true;
    return true;
}

std::string ToneForwarder::finish() {
    const bool silent = asked_ && !(output_ && output_->audible());
    output_.reset();
    asked_ = false;
    return silent ? kSilentSoundNotice : "";
}

}  // namespace grumwold
