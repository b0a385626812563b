#pragma once
// The screen as text, for the page's screen-reader view: the rows a reader
// reads, the stage the screen shows (what the picture is labelled by), and
// the lines the game newly printed (what a live region says). Plain code over
// the grid, tested natively.
#include <array>
#include <string>
#include <vector>

#include "console/screen.hpp"

namespace grumwold {

// One row as text: code page 437 as Unicode (code 0 and 255 as blanks), the
// blanks after its last character left out.
std::string RowReading(const Screen& screen, int row);

// The rows that hold anything, top to bottom, one a line; while a line is
// typed (the cursor shown) a last line says where the cursor stands, and
// whether typing inserts (the block cursor).
std::string ScreenReading(const Screen& screen);

// What the screen shows, in a few words ("Start screen", "Level 1", ...),
// told by the texts and the map that only that stage puts up.
std::string StageLabelOf(const Screen& screen);

struct PrintedLine {
    int row;
    std::string text;
    bool operator==(const PrintedLine&) const = default;
};

// The lines that `now` shows and `before` did not: a row whose text is new to
// the screen (a line that moved, as the title's maker's line climbing, is
// not), that has a letter or a digit (not a picture of blocks). In a level
// only its status lines: the level's picture is never read cell by cell.
std::vector<PrintedLine> NewlyPrinted(const Screen& before, const Screen& now);

// The line that says where the cursor stands while a line is typed (the
// cursor shown), and whether typing inserts (the block cursor); empty else.
std::string CursorLine(const Screen& screen);

// Follows the screen from picture to picture for the view, row by row: a
// picture's rows are read again only where its cells changed.
class ScreenReader {
public:
    // Takes a picture; whether its text differs from the last one taken (the
    // first always does).
    bool take(const Screen& screen);
    // Forgets what was taken: the next picture is read whole again.
    void forget() { taken_ = false; }

    // The whole text, as ScreenReading gives it.
    std::string reading() const;
    // The rows whose text the last picture taken changed (every row for the
    // first), with their text (empty for a blank row).
    const std::vector<PrintedLine>& changedRows() const { return changed_; }
    const std::string& cursorLine() const { return cursorLine_; }
    const std::string& stage() const { return stage_; }
    // What the last picture taken newly printed (nothing for the first).
    const std::vector<PrintedLine>& news() const { return news_; }

private:
    bool taken_ = false;
    Screen last_;
    std::array<std::string, kRows> rows_;
    std::string cursorLine_;
    std::string stage_;
    std::vector<PrintedLine> changed_;
    std::vector<PrintedLine> news_;
};

}  // namespace grumwold
