#pragma once
#include "app/game_state.hpp"

namespace grumwold {

enum class LevelOutcome { Won, Lost };

// Level 1 from its set-up to Mike's defeat (the "ALRIGHT!" screen waited through
// and cleared) or to the loss of the last life.
LevelOutcome PlayLevel1(GameState& game);

// Clears the screen and shows "WHOOPS!" in the colour in force.
void GameOver();

}  // namespace grumwold
