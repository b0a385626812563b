#pragma once
#include "common/game_state.hpp"
#include "common/level_outcome.hpp"

namespace grumwold {

// Level 2 from its set-up to Bill's defeat (after the closing pause) or to the
// loss of the last life.
LevelOutcome PlayLevel2(GameState& game);

// "ALRIGHT!", then the congratulations and credits.
void EndingScreens();

}  // namespace grumwold
