// Built where SDL2 is not available: the game runs silent.
#include "platform/audio/silent_tone_output.hpp"

namespace grumwold {

std::unique_ptr<ToneOutput> MakeToneOutput() { return std::make_unique<SilentToneOutput>(); }

}  // namespace grumwold
