#pragma once
#include "app/game_state.hpp"
#include "level1/level1.hpp"

namespace grumwold {

// Level 2 from its set-up to Bill's defeat (after the closing pause) or to the
// loss of the last life.
LevelOutcome PlayLevel2(GameState& game);

// "ALRIGHT!", then the congratulations and credits.
void EndingScreens();

}  // namespace grumwold
