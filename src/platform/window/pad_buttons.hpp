#pragma once
// SDL's game controller buttons by the names the player's keys give them.
#include <SDL.h>

#include "platform/core/keys/play_keys.hpp"

namespace grumwold {

// The button as the player's keys name it; None for one they do not name.
PadButton PadButtonOf(Uint8 sdlButton);

}  // namespace grumwold
