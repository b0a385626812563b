#pragma once
// The pieces of level 1 that its frame loop strings together: set-up, map, draw
// phase and win test, the frame update and the scripted sequences. Kept apart
// from level1.hpp so that tests can run single frames of the real code.
#include "common/cell_names.hpp"
#include "common/game_state.hpp"
#include "console/text.hpp"

namespace grumwold {

// Where the level's cells are.
inline constexpr int kBombRow = 17;
inline constexpr int kBombCol = 41;
inline constexpr int kPlatformRow = 15;
inline constexpr int kPlatformLeftEnd = 16;
inline constexpr int kPlatformRightEnd = 28;
inline constexpr int kPlatformCells = 3;

// Colours of the level.
inline constexpr int kGrannyColour = 10;
inline constexpr int kBabyColour = 7;
inline constexpr int kMikeColour = 12;  // Mike and his label
inline constexpr int kMapColour = 15;

inline constexpr int kHalfBlockCode = 223;
inline constexpr int kDownMarkerCode = 157;

// Set-up: clears the screen and gives the level's fields their start values.
void SetUp(GameState& game);
// The static map, drawn once.
void DrawMap();
// Every actor at its current place and the three status lines.
void DrawPhase(const GameState& game);
// True when the hero stands on the bomb.
bool WinTest(const GameState& game);

// How a frame update ends: back to the draw phase, or with no lives left.
enum class FrameEnd { NextFrame, GameOver };
FrameEnd FrameUpdate(GameState& game);

// The scripted sequences. The ride and the fall end where the draw phase follows.
void PlatformRide(GameState& game);
void SpikeFall(GameState& game);
// Ends with the "ALRIGHT!" screen waited through and cleared.
void MikeDefeated(GameState& game);

// Writes a text at a position in the colour in force. Only the cells that fall on
// the grid are written, so a position taken from a field that has left its range
// can neither land elsewhere nor make the screen scroll.
void WriteAt(int row, int col, const Text& text);
// The same for n copies of one character, each written on its own, as the
// platform is drawn.
void WriteCellsAt(int row, int col, int code, int n);

// Erasers of the frame update and the sequences, in the colour in force.
void BlankHero(const GameState& game);
void BlankPlatform(const GameState& game);
// The hero's "X" at his place, in the colour in force.
void WriteHero(const GameState& game);
// The platform's three half blocks, in the colour in force.
void WritePlatform(const GameState& game);

}  // namespace grumwold
