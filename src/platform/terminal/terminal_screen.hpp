#pragma once
// The screen of a real terminal: the grid drawn through a PictureWriter with
// the terminal's own control strings and colours, the notice of a terminal
// too small, and the style of the last picture. It only makes bytes; the host
// writes them, one write a picture.
#include <string>

#include "console/screen.hpp"
#include "platform/terminal/last_picture.hpp"
#include "platform/terminal/picture_writer.hpp"

namespace grumwold {

class TerminalScreen {
public:
    // From the terminal's description (set up before) and the environment:
    // COLORTERM=truecolor or 24bit asks for exact RGB colours.
    explicit TerminalScreen(bool unicode);

    void resize(int rows, int cols);
    bool tooSmall() const { return rows_ < kRows || cols_ < kCols; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // The terminal shows something else now (after a stop): all drawn afresh.
    void invalidate() { writer_.invalidate(); }

    // What brings the terminal to the picture; empty when nothing changed.
    std::string picture(const Screen& screen);
    // A line kept on the row below the picture where the terminal has one
    // (drawn again after every clear); whether it has.
    bool setRowBelow(const std::string& text, const Screen& screen, std::string& out);
    // The notice shown while the terminal is too small.
    std::string notice();
    // The bell.
    const std::string& bell() const { return bell_; }

    ColourDepth depth() const { return depth_; }
    // The colours for the last picture, printed as text after the end.
    const TextStyle& lastPictureStyle() const { return pictureStyle_; }

private:
    ColourDepth depth_;
    PictureWriter writer_;
    TextStyle pictureStyle_;
    std::string bell_;
    std::string clear_, reset_, grey_;
    int rows_ = 0, cols_ = 0;
    unsigned long clears_ = 0;  // the screen's count of clears already sent
    std::string rowBelow_;
};

}  // namespace grumwold
