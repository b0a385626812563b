#pragma once
// The tone output of a machine without sound: every tone is taken and dropped.
// The virtual clock alone decides timing, so the game runs exactly as with sound.
#include "platform/audio/tone_output.hpp"

namespace grumwold {

class SilentToneOutput final : public ToneOutput {
public:
    void tone(int, Micros, Micros, Micros) override {}
    bool audible() const override { return false; }
};

}  // namespace grumwold
