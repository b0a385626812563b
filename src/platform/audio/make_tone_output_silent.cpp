// Built where SDL2 is not available: the game runs silent, and no tone player
// is ever started.
#include "platform/audio/silent_tone_output.hpp"
#include "platform/audio/tone_player.hpp"

namespace grumwold {

std::unique_ptr<ToneOutput> MakeToneOutput() { return std::make_unique<SilentToneOutput>(); }

std::unique_ptr<ToneOutput> MakeSpawnedToneOutput() { return std::make_unique<SilentToneOutput>(); }

bool IsTonePlayerCall(int, char**) { return false; }

int RunTonePlayer(int, char**) { return 1; }

}  // namespace grumwold
