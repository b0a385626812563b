#pragma once
// The sixteen PC text colours on what a terminal offers: the nearest of the
// 256-colour palette, the sixteen ANSI colours, or the eight with bold for the
// bright half.
#include <array>

#include "platform/core/picture/pc_colours.hpp"

namespace grumwold {

// The fixed part of the xterm 256-colour palette (16-255: the 6x6x6 cube and
// the grey ramp). Entries 0-15 follow the terminal's theme and are not fixed.
Rgb Xterm256Rgb(int index);

// Index 16 is black in every theme, unlike entry 0.
inline constexpr int kBlack256 = 16;

struct TerminalColour {
    int colour = 0;     // terminal colour number for the foreground
    bool bold = false;  // bold stands in for the bright half on 8-colour terminals
    bool operator==(const TerminalColour&) const = default;
};

// How a PC colour (0-15) is shown on a terminal with `colours` colours.
// Fewer than 8 colours: no colour at all, bold for the bright half.
TerminalColour MapPcColour(int pcColour, int colours);

// The terminal colour number used for the black background.
int BlackFor(int colours);

}  // namespace grumwold
