#pragma once
// The one record of game variables, owned by the top-level routine for the whole
// run and handed to every stage. Every numeric field starts at 0.
#include <string>

#include "console/real.hpp"
#include "console/timing.hpp"

namespace grumwold {

struct GameState {
    Real speedMultiplier = 0;
    std::string soundAnswer;
    int lives = 0;
    int energy = 0;
    int mikeEnergy = 0;
    int billEnergy = 0;
    int playerRow = 0;
    int playerCol = 0;
    int playerDir = 0;
    int jumpTimer = 0;
    int stopTimer = 0;
    int savedDir = 0;
    int platformCol = 0;
    int platformDir = 0;
    int platformPause = 0;
    int granny1Col = 0;
    int granny2Col = 0;
    int baby1Col = 0;
    int baby2Col = 0;
    int mikeCol = 0;
    int rockCol = 0;
    int rockDelay = 0;
    int billPresent = 0;
};

// Sound is on only for an answer of exactly "Y" or "y".
inline bool soundOn(const GameState& game) { return game.soundAnswer == "Y" || game.soundAnswer == "y"; }

// Delay scaled by the speed multiplier chosen at the start.
inline void Delay(const GameState& game, int count) { Delay(count, game.speedMultiplier); }

}  // namespace grumwold
