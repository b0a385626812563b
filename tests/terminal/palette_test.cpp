#include "platform/terminal/palette.hpp"

#include <gtest/gtest.h>

namespace grumwold {
namespace {

// Each PC colour with the terminal colours it should take. The 256-colour
// entries are worked out by hand from the xterm palette: the cube levels are
// 0, 95, 135, 175, 215, 255 (index 16 + 36r + 6g + b) and the greys 8 + 10i
// (index 232 + i); PC level 55 is nearest 95 and AA nearest 175, while the two
// greys AAAAAA and 555555 are nearer the grey ramp's 168 and 88.
struct Row {
    int pc;
    int xterm256;
    int ansi16;
    int ansi8;
};

constexpr Row kRows[] = {
    {0, 16, 0, 0},   {1, 19, 4, 4},    {2, 34, 2, 2},    {3, 37, 6, 6},    {4, 124, 1, 1},  {5, 127, 5, 5},
    {6, 130, 3, 3},  {7, 248, 7, 7},   {8, 240, 8, 0},   {9, 63, 12, 4},   {10, 83, 10, 2}, {11, 87, 14, 6},
    {12, 203, 9, 1}, {13, 207, 13, 5}, {14, 227, 11, 3}, {15, 231, 15, 7},
};

TEST(Palette, EveryPcColourOnEachKindOfTerminal) {
    for (const Row& row : kRows) {
        const bool bright = row.pc >= 8;
        EXPECT_EQ(MapPcColour(row.pc, 256), (TerminalColour{row.xterm256, false})) << "PC colour " << row.pc;
        EXPECT_EQ(MapPcColour(row.pc, 16), (TerminalColour{row.ansi16, false})) << "PC colour " << row.pc;
        EXPECT_EQ(MapPcColour(row.pc, 8), (TerminalColour{row.ansi8, bright})) << "PC colour " << row.pc;
        EXPECT_EQ(MapPcColour(row.pc, 0).bold, bright) << "PC colour " << row.pc;
    }
}

TEST(Palette, MoreColoursThanTheKindUseTheKind) {
    EXPECT_EQ(MapPcColour(14, 88), MapPcColour(14, 16));
    EXPECT_EQ(MapPcColour(14, 0x1000000), MapPcColour(14, 256));
}

TEST(Palette, TheBackgroundIsBlackWhateverTheTheme) {
    // Entry 0 follows the terminal's theme; 16 is black in every one.
    EXPECT_EQ(BlackFor(256), 16);
    EXPECT_EQ(Xterm256Rgb(16), (Rgb{0, 0, 0}));
    EXPECT_EQ(BlackFor(16), 0);
    EXPECT_EQ(BlackFor(8), 0);
}

TEST(Palette, XtermPaletteEntries) {
    EXPECT_EQ(Xterm256Rgb(231), (Rgb{255, 255, 255}));
    EXPECT_EQ(Xterm256Rgb(196), (Rgb{255, 0, 0}));
    EXPECT_EQ(Xterm256Rgb(232), (Rgb{8, 8, 8}));
    EXPECT_EQ(Xterm256Rgb(255), (Rgb{238, 238, 238}));
}

}  // namespace
}  // namespace grumwold
