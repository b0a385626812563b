#pragma once
// The last picture of a run as plain coloured text, printed on the terminal's
// normal screen after leaving curses so that it stays in the scroll-back.
#include <array>
#include <string>

#include "console/screen.hpp"
#include "platform/core/picture/cell_shows.hpp"

namespace grumwold {

struct TextStyle {
    std::array<std::string, 16> colour;  // what switches the terminal to each PC colour
    // What switches the background to each PC colour, for the solid block
    // drawn as a blank in it; empty where the glyph is drawn instead.
    std::array<std::string, 16> block;
    std::string reset;    // back to the terminal's normal attributes
    bool unicode = true;  // glyphs as UTF-8, else ASCII look-alikes
};

// Rows 1 to the last row with something visible, each without its trailing
// blanks and ending with the reset and a line end; nothing for a blank screen.
std::string LastPictureText(const Screen& screen, const TextStyle& style);

}  // namespace grumwold
