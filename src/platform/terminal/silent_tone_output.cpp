// The tone output of a build without the sound card's library: silent, with
// the same timing, since the console keeps time on its own clock.
#include "platform/audio/tone_output.hpp"

namespace grumwold {

namespace {

class SilentToneOutput : public ToneOutput {
public:
    void tone(int, Micros, Micros, Micros) override {}
    bool audible() const override { return false; }
};

}  // namespace

std::unique_ptr<ToneOutput> MakeToneOutput() { return std::make_unique<SilentToneOutput>(); }

}  // namespace grumwold
