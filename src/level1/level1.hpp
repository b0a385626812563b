#pragma once
#include "common/game_state.hpp"
#include "common/level_outcome.hpp"

namespace grumwold {

// Level 1 from its set-up to Mike's defeat (the "ALRIGHT!" screen waited through
// and cleared) or to the loss of the last life.
LevelOutcome PlayLevel1(GameState& game);

}  // namespace grumwold
