/*
 * Passes tones on to the output, if there is one, and tells at the end when tones were asked for
 * but could not be heard.
 */
#include "platform/core/tone_forwarder.hpp"

#include <algorithm>

namespace grumwold {

void ToneForwarder::tone(int hz, Micros start, Micros length, Micros now) {
    asked_ = true;
    end_ = std::max(end_, SaturatingAdd(start, length));
    if (output_) output_->tone(hz, start, length, now);
}

std::string ToneForwarder::finish() {
    // Worked out before the reset below drops the output.
    const bool silent = asked_ && !(output_ && output_->audible());
    output_.reset();
    asked_ = false;
    return silent ? kSilentSoundNotice : "";
}

}  // namespace grumwold
