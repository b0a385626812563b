// Level 1's set-up, its static map, the draw phase that opens every frame, the
// win test that closes it.
#include <algorithm>

#include "common/status_bar.hpp"
#include "console/screen.hpp"
#include "level1/frame.hpp"

namespace grumwold {

namespace {

// The part of a run of n cells from (row, col) that lies on the grid: its first
// column and its length, 0 when none of it does.
struct OnGrid {
    int first = 1;
    int count = 0;
};

OnGrid ClipToGrid(int row, int col, int n) {
    if (row < 1 || row > kRows) return {};
    const long long first = std::max(col, 1);
    const long long last = std::min(static_cast<long long>(col) + n - 1, static_cast<long long>(kCols));
    if (first > last) return {};
    return OnGrid{static_cast<int>(first), static_cast<int>(last - first + 1)};
}

// Positions an actor, sets its colour, writes its cells (one glyph, or n copies of
// one character for the platform).
void DrawActor(int row, int col, int colour, int code, int n = 1) {
    const OnGrid cells = ClipToGrid(row, col, n);
    if (cells.count > 0) SetCursor(row, cells.first);
    SetColor(colour);
    for (int i = 0; i < cells.count; ++i) PrintText(CharText(code));
}

}  // namespace

void WriteAt(int row, int col, const Text& text) {
    const OnGrid cells = ClipToGrid(row, col, static_cast<int>(text.size()));
    if (cells.count == 0) return;
    SetCursor(row, cells.first);
    PrintText(text.substr(static_cast<std::size_t>(cells.first - col), static_cast<std::size_t>(cells.count)));
}

void WriteCellsAt(int row, int col, int code, int n) {
    const OnGrid cells = ClipToGrid(row, col, n);
    if (cells.count == 0) return;
    SetCursor(row, cells.first);
    for (int i = 0; i < cells.count; ++i) PrintText(CharText(code));
}

void BlankHero(const GameState& game) { WriteAt(game.playerRow, game.playerCol, CharText(kBlank)); }

void BlankPlatform(const GameState& game) {
    WriteAt(kPlatformRow, game.platformCol, RepeatText(kPlatformCells, kBlank));
}

void WriteHero(const GameState& game) { WriteAt(game.playerRow, game.playerCol, "X"); }

void WritePlatform(const GameState& game) {
    WriteCellsAt(kPlatformRow, game.platformCol, kHalfBlockCode, kPlatformCells);
}

void SetUp(GameState& game) {
    ClearScreen();
    game.mikeEnergy = 3;
    game.platformDir = 0;
    game.energy = 3;
    game.lives = 3;
    game.stopTimer = 0;
    game.platformCol = kPlatformLeftEnd;
    game.platformPause = 0;
    game.playerDir = 0;
    game.playerCol = 1;
    game.playerRow = 4;
    game.granny1Col = 55;
    game.granny2Col = 4;
    game.baby1Col = 36;
    game.baby2Col = 57;
    game.mikeCol = 50;
    game.jumpTimer = 0;
}

void DrawMap() {
    const Text block = CharText(kBlockCode);
    SetColor(kMapColour);
    // Floor bars of the first, second and fourth floors.
    for (int col = 1; col <= 79; ++col) {
        WriteAt(5, col, block);
        WriteAt(10, col, block);
        WriteAt(20, col, block);
    }
    // The third floor's ground, open over the spike pit.
    for (int col = 1; col <= 15; ++col) WriteAt(15, col, block);
    for (int col = 31; col <= 79; ++col) WriteAt(15, col, block);
    // The wall beside the bomb.
    for (int row = 16; row <= 19; ++row) WriteAt(row, 40, block);
    // Spikes at the bottom of the pit.
    for (int col = 16; col <= 30; ++col) WriteAt(19, col, "^");
    // Down markers above the drop points.
    WriteAt(3, 79, CharText(kDownMarkerCode));
    WriteAt(8, 1, CharText(kDownMarkerCode));
    WriteAt(13, 79, CharText(kDownMarkerCode));
    // The boss label and the bomb.
    SetCursor(16, 42);
    SetColor(kMikeColour);
    PrintText("MIKE");
    SetCursor(kBombRow, kBombCol);
    SetColor(kMapColour);
    PrintText("*");
}

void DrawPhase(const GameState& game) {
    // Later items are written over earlier ones: an enemy on the hero's cell hides
    // him, and the second baby hides the second granny.
    DrawActor(game.playerRow, game.playerCol, kHeroColour, 'X');
    DrawActor(9, game.granny1Col, kGrannyColour, 'G');
    WriteAt(14, game.granny2Col, "G");
    SetColor(kBabyColour);
    WriteAt(4, game.baby1Col, "B");
    WriteAt(14, game.baby2Col, "B");
    DrawActor(19, game.mikeCol, kMikeColour, 'M');
    DrawActor(kPlatformRow, game.platformCol, kHeroColour, kHalfBlockCode, kPlatformCells);

    SetCursor(21, 1);
    SetColor(kLivesColour);
    PrintText("LIVES:");
    SetCursor(21, 7);
    StatusBar(game.lives);

    SetCursor(22, 1);
    SetColor(kEnergyColour);
    PrintText("ENERGY:");
    SetCursor(22, 8);
    StatusBar(game.energy);

    SetCursor(23, 1);
    SetColor(kBossEnergyColour);
    PrintText("MIKE'S ENERGY:");
    SetCursor(23, 15);
    if (game.mikeEnergy == 3) PrintText(RepeatText(3, kBlockCode));
}

bool WinTest(const GameState& game) { return game.playerCol == kBombCol && game.playerRow == kBombRow; }

}  // namespace grumwold
