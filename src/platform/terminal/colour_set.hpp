#pragma once
// What the terminal is sent for each PC colour, as a foreground and as a
// background, by the kind of colour it has: exact RGB (direct colour), the
// nearest of the 256-colour palette, the sixteen or the eight ANSI colours
// (with bold for the bright half), or none.
#include <array>
#include <functional>
#include <string>

namespace grumwold {

enum class ColourDepth { None, Eight, Sixteen, Palette256, Direct };

// The depth from the number of colours terminfo gives and whether the
// terminal takes RGB colours (COLORTERM says so, or terminfo's RGB).
ColourDepth DepthOf(int colours, bool takesRgb);

// Whether COLORTERM (or nothing) says the terminal takes RGB colours.
bool ColortermSaysRgb(const char* colorterm);

struct ColourSet {
    ColourDepth depth = ColourDepth::None;
    // Switches the foreground to PC colour c; empty without colours.
    std::array<std::string, 16> foreground;
    // Colours that look alike on this terminal share a number, so that a
    // change between them costs nothing.
    std::array<int, 16> foregroundId{};
    std::array<bool, 16> bold{};  // bold stands in for the bright half
    // Switches the background to PC colour c; empty where the terminal cannot
    // show that colour as a background.
    std::array<std::string, 16> background;
    std::string boldOn;
    std::string reset;  // back to the terminal's normal attributes

    bool hasBackground(int colour) const { return !background[static_cast<std::size_t>(colour & 15)].empty(); }
};

// The set for a depth, from the terminal's sgr0, bold, setaf and setab (the
// latter two given a colour number). Direct colour is sent as the ISO 8613-6
// RGB sequences that every terminal taking RGB understands.
ColourSet MakeColourSet(ColourDepth depth, const std::string& reset, const std::string& boldOn,
                        const std::function<std::string(const char* name, int colour)>& parameterised);

}  // namespace grumwold
