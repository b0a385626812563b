/*
 * The setup prompts and start screen write into the GameState that level cards only read.
 */
#pragma once
#include "common/game_state.hpp"

namespace grumwold {

enum class StartChoice { Level1, Level2 };

void TitleSequence();
void SetupPrompts(GameState& game);
StartChoice StartScreen(GameState& game);
void Level1Card(const GameState& game);
void Level2Card(const GameState& game);

}  // namespace grumwold
