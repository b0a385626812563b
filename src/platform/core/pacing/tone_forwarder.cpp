#include "platform/core/pacing/tone_forwarder.hpp"

#include <algorithm>

namespace grumwold {

void ToneForwarder::tone(int hz, Micros start, Micros length, Micros now) {
    asked_ = true;
    end_ = std::max(end_, SaturatingAdd(start, length));
    if (output_) output_->tone(hz, start, length, now);
}

void ToneForwarder::beep(Micros now) {
    const Micros start = std::max(now, end_);
    end_ = SaturatingAdd(start, kBeepLength);
    if (output_) output_->tone(kBeepHz, start, kBeepLength, now);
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
