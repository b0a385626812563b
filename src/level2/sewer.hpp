#pragma once
// The pieces of level 2: its set-up, map and draw phase (layout.cpp), its frame
// rule and Bill's hits (duel.cpp).
#include "common/game_state.hpp"
#include "console/screen.hpp"
#include "console/text.hpp"

namespace grumwold {

inline constexpr int kHeroCol = 4;
inline constexpr int kGroundRow = 14;  // the hero on the ground, and the rocks' row
inline constexpr int kAirRow = 12;     // the hero in a jump
inline constexpr int kRockStartCol = 48;

void SetUpLevel2(GameState& game);
void DrawSewerMap();
void DrawLevel2(const GameState& game);

enum class DuelStep { NextFrame, BillBeaten, NoLivesLeft };
DuelStep Level2FrameRule(GameState& game);

// Every write of the level is positioned on its own; only visible characters set
// their colour, since a blank shows black in any colour.
inline void PutAt(int row, int col, int colour, const Text& text) {
    SetCursor(row, col);
    SetColor(colour);
    PrintText(text);
}

inline void BlankAt(int row, int col) {
    SetCursor(row, col);
    PrintText(" ");
}

}  // namespace grumwold
