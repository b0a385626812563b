#include "platform/audio/sdl_tone_output.hpp"

namespace grumwold {

std::unique_ptr<ToneOutput> MakeToneOutput() { return std::make_unique<SdlToneOutput>(); }

}  // namespace grumwold
