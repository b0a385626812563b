#include "console/screen.hpp"

#include <algorithm>

#include "console/console.hpp"
#include "console/costs.hpp"

namespace grumwold {

namespace {

Screen& screen() { return TheConsole().screen; }

void BlankRow(Screen& s, int row) {
    for (Cell& cell : s.cells[static_cast<std::size_t>(row - 1)]) cell = Cell{};
}

// Rows 2-24 move up to rows 1-23; row 24 becomes blank; row 25 stays.
void ScrollUp(Screen& s) {
    for (std::size_t row = 1; row < static_cast<std::size_t>(kScrollBottom); ++row) s.cells[row - 1] = s.cells[row];
    BlankRow(s, kScrollBottom);
    Spend(kScrollMicros);
}

}  // namespace

void OpenScreen() {
    NoteOperation();
    screen().cursorVisible = false;
}

void ClearScreen() {
    Screen& s = screen();
    for (int row = 1; row <= kRows; ++row) BlankRow(s, row);
    s.cursorRow = 1;
    s.cursorCol = 1;
    ++s.clears;
    Spend(kClearScreenMicros);
}

void SetCursor(int row, int col) {
    // The game asks only for rows 1-25 and columns 1-80; anything else is held to
    // the grid so no write can land outside it.
    Screen& s = screen();
    s.cursorRow = std::clamp(row, 1, kRows);
    s.cursorCol = std::clamp(col, 1, kCols);
    Spend(kSetCursorMicros);
}

void SetColor(int colour) {
    screen().colour = colour & 15;
    Spend(kSetColorMicros);
}

void NewLine() {
    NoteOperation();
    Screen& s = screen();
    s.cursorCol = 1;
    // Row 25 lies outside the scrolling area, so a line end there scrolls rows 1-24
    // and leaves row 25 alone.
    if (s.cursorRow >= kRows) s.cursorRow = kScrollBottom;
    if (s.cursorRow == kScrollBottom) {
        ScrollUp(s);
    } else {
        ++s.cursorRow;
    }
}

void PutChar(int code) {
    NoteOperation();
    Screen& s = screen();
    if (s.cursorCol > kCols) NewLine();
    s.at(s.cursorRow, s.cursorCol) = Cell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(s.colour)};
    ++s.cursorCol;
}

void PrintText(const Text& text) {
    if (text.empty()) return;
    Screen& s = screen();
    const int cellsLeft = kCols + 1 - s.cursorCol;
    if (static_cast<int>(text.size()) > cellsLeft && s.cursorCol != 1) NewLine();
    for (std::size_t i = 0; i < text.size(); ++i) PutChar(CodeAt(text, i));
    Spend(SaturatingAdd(kPrintMicros, SaturatingMul(kPrintCharMicros, text.size())));
}

void PrintLine(const Text& text) {
    PrintText(text);
    NewLine();
}

void ClearRow(int row) {
    SetCursor(row, 1);
    PrintLine(RepeatText(kCols - 1, kBlank));
}

void CloseScreen() {
    Console& console = TheConsole();
    if (console.closed) return;
    console.closed = true;
    console.screen.cursorVisible = true;
    if (console.host != nullptr) console.host->close(console.screen);
}

}  // namespace grumwold
