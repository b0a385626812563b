/*
 * Checks the two stages of choosing colours: a terminal's colour count and RGB support give a
 * depth, and the depth gives a set of strings, bold flags and backgrounds for the 16 PC colours.
 * The sets are built from made-up reset and bold strings and a readable colour formatter, so no
 * terminal is needed.
 */
#include "platform/terminal/colour_set.hpp"

#include <gtest/gtest.h>

#include "platform/core/picture/pc_colours.hpp"

namespace grumwold {
namespace {

// Stands in for the terminal's own colour strings: the result shows which capability was asked for
// and with which number, as in "<setaf 4>".
std::string Marked(const char* name, int colour) {
    return std::string("<") + name + " " + std::to_string(colour) + ">";
}

TEST(ColourSet, DepthFromTheTerminal) {
    struct Case {
        int colours;
        bool rgb;
        ColourDepth depth;
    };
    // RGB support outranks the count, even at 8 colours; without it a count between two depths
    // takes the lower, so 88 gives Sixteen.
    const Case cases[] = {
        {0, false, ColourDepth::None},
        {-1, false, ColourDepth::None},
        {8, false, ColourDepth::Eight},
        {16, false, ColourDepth::Sixteen},
        {88, false, ColourDepth::Sixteen},
        {256, false, ColourDepth::Palette256},
        {256, true, ColourDepth::Direct},
        {8, true, ColourDepth::Direct},
        {0x1000000, false, ColourDepth::Palette256},
    };
    for (const Case& c : cases) EXPECT_EQ(DepthOf(c.colours, c.rgb), c.depth) << c.colours << " " << c.rgb;
}

TEST(ColourSet, ColortermNamesForRgb) {
    EXPECT_TRUE(ColortermSaysRgb("truecolor"));
    EXPECT_TRUE(ColortermSaysRgb("24bit"));
    for (const char* other : {"", "256color", "yes", "TRUECOLOR "}) EXPECT_FALSE(ColortermSaysRgb(other)) << other;
    EXPECT_FALSE(ColortermSaysRgb(nullptr));
}

TEST(ColourSet, DirectColourIsThePcsExactRgb) {
    const ColourSet set = MakeColourSet(ColourDepth::Direct, "<0>", "<B>", Marked);
    // Brown is #AA5500 and light blue #5555FF on the PC.
    EXPECT_EQ(set.foreground[6], "\x1b[38;2;170;85;0m");
    EXPECT_EQ(set.background[9], "\x1b[48;2;85;85;255m");
    EXPECT_EQ(set.background[0], "\x1b[48;2;0;0;0m");
    for (int c = 0; c < 16; ++c) {
        const Rgb rgb = kPcPalette[static_cast<std::size_t>(c)];
        EXPECT_EQ(
            set.foreground[static_cast<std::size_t>(c)],
            "\x1b[38;2;" + std::to_string(rgb.r) + ";" + std::to_string(rgb.g) + ";" + std::to_string(rgb.b) + "m");
        // Direct colour spells out the bright shades themselves, so bold is not needed to brighten
        // them.
        EXPECT_FALSE(set.bold[static_cast<std::size_t>(c)]);
    }
}

TEST(ColourSet, PaletteColoursThroughTheTerminalsOwnStrings) {
    const ColourSet set256 = MakeColourSet(ColourDepth::Palette256, "<0>", "<B>", Marked);
    // In the 6x6x6 cube, AF is level 3 and 5F level 1: 16 + 36*3 + 6*1 + 0 = 130.
    EXPECT_EQ(set256.foreground[6], "<setaf 130>");  // the nearest cube colour, #AF5F00
    EXPECT_EQ(set256.background[0], "<setab 16>");   // black whatever the theme
    const ColourSet set8 = MakeColourSet(ColourDepth::Eight, "<0>", "<B>", Marked);
    // PC colour 9 is bright blue, 8 + 1; blue is 1 on the PC but 4 in the terminal's order, and
    // bold supplies the brightness.
    EXPECT_EQ(set8.foreground[9], "<setaf 4>");
    EXPECT_TRUE(set8.bold[9]);
    EXPECT_FALSE(set8.hasBackground(9)) << "eight colours have no bright background";
    EXPECT_TRUE(set8.hasBackground(3));
    EXPECT_EQ(set8.foregroundId[9], set8.foregroundId[1]) << "the same colour; bold tells them apart";
    const ColourSet none = MakeColourSet(ColourDepth::None, "<0>", "<B>", Marked);
    for (int c = 0; c < 16; ++c) EXPECT_FALSE(none.hasBackground(c));
}

}  // namespace
}  // namespace grumwold
