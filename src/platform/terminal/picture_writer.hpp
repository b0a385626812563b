#pragma once
// The terminal's side of the picture: what each cell of the grid shows now
// (the front buffer), and the bytes that bring it to the console's grid - only
// the cells that look different, with the shortest cursor moves and colour
// changes, the solid block as a blank in a background of its colour where the
// terminal has that background, a real clear when the game cleared the whole
// screen, and the cursor last. Pure: the host writes the bytes in one go.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.hpp"
#include "platform/terminal/colour_set.hpp"

namespace grumwold {

// The terminal's control strings, filled in from its description.
struct TerminalControls {
    std::string clear;  // clears the whole terminal, the cursor to the top left
    // The cursor to (row, col), from 0; to column col of this row; n cells
    // right; n cells left. An empty function or result: the terminal has none.
    std::function<std::string(int row, int col)> moveTo;
    std::function<std::string(int col)> column;
    std::function<std::string(int n)> right;
    std::function<std::string(int n)> left;
    std::string left1;  // one cell left
    std::string hideCursor;
    std::string underlineCursor;   // shows the cursor as an underline
    std::string blockCursor;       // shows it as a block
    bool backColourErase = false;  // a clear fills with the background in force
    bool lastCellScrolls = false;  // writing the bottom right cell scrolls the terminal
};

class PictureWriter {
public:
    // glyphs: what is written for each code, one cell wide.
    PictureWriter(ColourSet colours, TerminalControls controls, std::vector<std::string> glyphs);

    // The terminal's size; the grid is centred in it. Everything is drawn afresh.
    void resize(int rows, int cols);
    // The terminal shows something this writer did not draw (a notice, a stop):
    // the next update starts with a clear.
    void invalidate();
    // Whether the terminal shows what this writer drew.
    bool valid() const { return valid_; }

    // The bytes that make the terminal show `screen`; `cleared` says the game
    // cleared the whole screen since the last update, which is then cleared
    // on the terminal too (so that nothing a terminal drew outside its cells
    // survives). Empty when nothing changed.
    std::string update(const Screen& screen, bool cleared);

    // The bytes that write a line of ASCII text on the row below the grid, in
    // the grid's columns (blanks after it), the cursor put back where the
    // screen has it; empty where the terminal has no row below the grid.
    std::string rowBelow(const std::string& text, const Screen& screen);
    bool hasRowBelow() const { return rows_ > kRows && cols_ >= kCols; }

    // Back to the terminal's normal attributes, for leaving it.
    std::string leave();

private:
    // What a cell shows: a glyph in a foreground on the black background, or
    // nothing on a background.
    struct Look {
        int glyph = -1;         // the code whose glyph shows; -1 a blank
        int foreground = 0;     // PC colour of the glyph
        int foregroundId = -1;  // the same on every PC colour that looks alike here
        bool bold = false;
        int background = -1;  // PC colour; -1 the terminal's own (after a clear without colour)
        bool operator==(const Look& other) const {
            return background == other.background && glyph == other.glyph &&
                   (glyph < 0 || (foregroundId == other.foregroundId && bold == other.bold));
        }
    };
    struct Pen {
        int foreground = -1;  // a foreground id; -1 the terminal's own
        bool bold = false;
        int background = -1;
    };

    Look lookOf(const Cell& cell) const;
    void clearTerminal(std::string& out);
    void moveTo(int row, int col, std::string& out);
    void setPen(const Look& look, std::string& out);
    void draw(int row, int col, const Look& look, std::string& out);
    // Whether writing this look with the pen in force leaves it as it is.
    bool penKeeps(const Look& look) const;

    ColourSet colours_;
    TerminalControls controls_;
    std::vector<std::string> glyphs_;
    const std::string blank_ = " ";
    const std::string& glyphOf(const Look& look) const {
        return look.glyph < 0 ? blank_ : glyphs_[static_cast<std::size_t>(look.glyph)];
    }
    int rows_ = 0, cols_ = 0;                                  // the terminal's size
    int top_ = 0, left_ = 0;                                   // where the grid's top left cell is on it
    bool valid_ = false;                                       // the front buffer is what the terminal shows
    std::vector<Look> front_;                                  // kRows x kCols
    std::optional<Pen> pen_;                                   // the attributes in force on the terminal, when known
    int cursorRow_ = -1, cursorCol_ = -1;                      // where the terminal's cursor is; -1 when not known
    std::optional<std::pair<bool, CursorShape>> shownCursor_;  // visible, shape
};

}  // namespace grumwold
