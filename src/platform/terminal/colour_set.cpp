/*
 * Builds the table of escape sequences that show the PC's sixteen colours on a given terminal.
 * DepthOf settles how many colours can be used, and MakeColourSet then fills in one text and one
 * background sequence for each colour, either spelled out as RGB or made by the caller's function
 * from the terminal's own capabilities.
 */
#include "platform/terminal/colour_set.hpp"

#include <cstring>

#include "platform/core/picture/pc_colours.hpp"
#include "platform/terminal/palette.hpp"

namespace grumwold {

namespace {

// Selector 38 sets the text colour and 48 the background.
std::string RgbSequence(int selector, const Rgb& rgb) {
    return "\x1b[" + std::to_string(selector) + ";2;" + std::to_string(rgb.r) + ";" + std::to_string(rgb.g) + ";" +
           std::to_string(rgb.b) + "m";
}

int ColoursOf(ColourDepth depth) {
    switch (depth) {
        case ColourDepth::None: return 0;
        case ColourDepth::Eight: return 8;
        case ColourDepth::Sixteen: return 16;
        case ColourDepth::Palette256:
        // Direct colour counts as 256 for MapPcColour, although its sequences are made from the
        // RGB values.
        case ColourDepth::Direct: return 256;
    }
    return 0;
}

}  // namespace

ColourDepth DepthOf(int colours, bool takesRgb) {
    // Direct RGB outranks whatever number of colours is reported.
    if (takesRgb) return ColourDepth::Direct;
    if (colours >= 256) return ColourDepth::Palette256;
    if (colours >= 16) return ColourDepth::Sixteen;
    if (colours >= 8) return ColourDepth::Eight;
    return ColourDepth::None;
}

bool ColortermSaysRgb(const char* colorterm) {
    return colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
}

ColourSet MakeColourSet(ColourDepth depth, const std::string& reset, const std::string& boldOn,
                        const std::function<std::string(const char* name, int colour)>& parameterised) {
    ColourSet set;
    set.depth = depth;
    set.reset = reset;
    set.boldOn = boldOn;
    const int colours = ColoursOf(depth);
    for (int c = 0; c < 16; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const TerminalColour mapped = MapPcColour(c, colours);
        set.bold[i] = mapped.bold;
        // With eight colours a bright colour shares the number of its dark one, 12 & 7 = 4, since
        // bold alone tells them apart.
        set.foregroundId[i] = depth == ColourDepth::None ? 0 : (depth == ColourDepth::Eight ? c & 7 : c);
        if (depth == ColourDepth::Direct) {
            set.foreground[i] = RgbSequence(38, PcColourRgb(c));
            set.background[i] = RgbSequence(48, PcColourRgb(c));
        } else if (depth != ColourDepth::None) {
            set.foreground[i] = parameterised("setaf", mapped.colour);
            // Eight colours have no bright backgrounds: bold brightens only text.
            if (!mapped.bold) set.background[i] = parameterised("setab", c == 0 ? BlackFor(colours) : mapped.colour);
        }
    }
    return set;
}

}  // namespace grumwold
