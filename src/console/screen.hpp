#pragma once
// The 80 x 25 text screen: a grid of (code, colour) cells, the cursor, the colour
// in force and the cursor's visibility and shape. The grid is the only picture;
// a host only mirrors it.
#include <array>
#include <cstdint>

#include "console/text.hpp"

namespace grumwold {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr int kScrollBottom = 24;  // rows 1-24 scroll; row 25 never moves
inline constexpr int kBlank = 32;

struct Cell {
    std::uint8_t code = kBlank;
    std::uint8_t colour = 0;  // a cleared cell is black; a blank shows black in any colour
    bool operator==(const Cell&) const = default;
};

enum class CursorShape { Underline, Block };

struct Screen {
    std::array<std::array<Cell, kCols>, kRows> cells{};  // cells[row - 1][col - 1]
    int cursorRow = 1;
    int cursorCol = 1;  // 1-81; 81 means the row is full
    int colour = 7;
    bool cursorVisible = false;
    CursorShape cursorShape = CursorShape::Underline;
    // How often the whole screen was cleared: a host may clear its own then too.
    unsigned long clears = 0;

    const Cell& at(int row, int col) const {
        return cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
    }
    Cell& at(int row, int col) { return cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)]; }
};

// The operations of the text screen, on the console's one screen.
void OpenScreen();
void ClearScreen();
void SetCursor(int row, int col);
void SetColor(int colour);
void PrintText(const Text& text);
void PrintLine(const Text& text = Text());
void NewLine();
void ClearRow(int row);
void CloseScreen();

}  // namespace grumwold
