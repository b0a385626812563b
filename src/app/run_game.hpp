#pragma once
#include "common/game_state.hpp"

namespace grumwold {

// The top-level routine: opens the screen, runs the stages in order and closes
// the screen at the end of the run. The console must have been started on a host.
void RunGame(GameState& game);

}  // namespace grumwold
