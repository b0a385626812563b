#include "common/cell_names.hpp"
#include "common/status_bar.hpp"
#include "level2/sewer.hpp"

namespace grumwold {

namespace {

void FillBlocks(int colour, int firstRow, int lastRow, int firstCol, int lastCol) {
    SetColor(colour);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstCol; col <= lastCol; ++col) {
            SetCursor(row, col);
            PrintText(CharText(kBlockCode));
        }
    }
}

void StatusLine(int row, int colour, const Text& label, int value) {
    PutAt(row, 1, colour, label);
    SetCursor(row, static_cast<int>(label.size()) + 1);
    StatusBar(value);
}

}  // namespace

void SetUpLevel2(GameState& game) {
    ClearScreen();
    // lives and energy come in as level 1 or the password left them.
    game.jumpTimer = 0;
    game.billPresent = 0;
    game.rockDelay = 100;
    game.billEnergy = 3;
    game.rockCol = kRockStartCol;
}

void DrawSewerMap() {
    FillBlocks(3, 15, 23, 1, 79);  // the sewer floor; column 80 stays blank
    FillBlocks(4, 15, 15, 3, 5);   // the red blocks the hero stands on
    FillBlocks(7, 1, 11, 47, 49);  // the white column above the rocks' start
}

void DrawLevel2(const GameState& game) {
    PutAt(game.jumpTimer > 0 ? kAirRow : kGroundRow, kHeroCol, kHeroColour, "X");
    StatusLine(1, kLivesColour, "LIVES:", game.lives);
    StatusLine(2, kEnergyColour, "ENERGY:", game.energy);
    StatusLine(3, kBossEnergyColour, "BILL'S ENERGY:", game.billEnergy);
    PutAt(kGroundRow, game.rockCol, 7, "O");
}

}  // namespace grumwold
