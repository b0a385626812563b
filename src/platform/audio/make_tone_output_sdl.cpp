/*
 * Builds the sounding tone outputs behind the same two factory functions the silent variant
 * defines, so a program can link only one variant.
 */
#include "platform/audio/sdl_tone_output.hpp"
#include "platform/audio/spawned_tone_output.hpp"

namespace grumwold {

std::unique_ptr<ToneOutput> MakeToneOutput() { return std::make_unique<SdlToneOutput>(); }

std::unique_ptr<ToneOutput> MakeSpawnedToneOutput() { return std::make_unique<SpawnedToneOutput>(); }

}  // namespace grumwold
