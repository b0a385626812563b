/*
 * Checks the text LastPictureText makes from a Screen: rows down to the last visible one, with
 * colour changes, resets and line ends. MarkedStyle replaces the terminal's control strings with
 * readable marks, so an expected string shows where the pen switches. Put fills the cells
 * beforehand.
 */
#include "platform/terminal/last_picture.hpp"

#include <gtest/gtest.h>

#include "console/text.hpp"

namespace grumwold {
namespace {

// Sets no block backgrounds, so solid blocks come out as glyphs unless a test fills in an entry.
TextStyle MarkedStyle(bool unicode = true) {
    TextStyle style;
    for (int c = 0; c < 16; ++c) style.colour[static_cast<std::size_t>(c)] = "<" + std::to_string(c) + ">";
    style.reset = "<r>";
    style.unicode = unicode;
    return style;
}

// Rows and columns count from 1. One byte fills one cell, so text holds character codes, not
// UTF-8.
void Put(Screen& screen, int row, int col, const std::string& text, int colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        screen.at(row, col + static_cast<int>(i)) =
            Cell{static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(colour)};
    }
}

TEST(LastPicture, ABlankScreenPrintsNothing) {
    Screen screen;
    EXPECT_EQ(LastPictureText(screen, MarkedStyle()), "");
    // Blanks in a colour and text in black show nothing either.
    Put(screen, 3, 1, "   ", 14);
    Put(screen, 4, 1, "hidden", 0);
    EXPECT_EQ(LastPictureText(screen, MarkedStyle()), "");
}

TEST(LastPicture, RowsUpToTheLastTextEachEndingInALineEnd) {
    Screen screen;
    Put(screen, 1, 1, "WHOOPS!", 14);
    EXPECT_EQ(LastPictureText(screen, MarkedStyle()), "<r><14>WHOOPS!<r>\n");

    Put(screen, 3, 5, "A", 12);
    // The empty row 2 is a bare line end, and the four blanks before column 5 come ahead of the
    // colour.
    EXPECT_EQ(LastPictureText(screen, MarkedStyle()), "<r><14>WHOOPS!<r>\n\n    <r><12>A<r>\n");
}

TEST(LastPicture, ColoursSwitchOnlyWhereAVisibleCellChangesColour) {
    Screen screen;
    Put(screen, 1, 1, "LIVES:", 12);
    Put(screen, 1, 7, CharText(219) + CharText(219), 12);
    Put(screen, 1, 10, "X", 13);
    Put(screen, 1, 9, " ", 7);  // a blank's colour does not count
    EXPECT_EQ(LastPictureText(screen, MarkedStyle()), "<r><12>LIVES:\xe2\x96\x88\xe2\x96\x88 <r><13>X<r>\n");
    EXPECT_EQ(LastPictureText(screen, MarkedStyle(false)), "<r><12>LIVES:## <r><13>X<r>\n");
}

TEST(LastPicture, TheBottomRowAndTheLastColumnAreKept) {
    Screen screen;
    Put(screen, 25, 80, "V", 15);
    const std::string text = LastPictureText(screen, MarkedStyle());
    // 24 empty rows and 79 blanks lead up to row 25, column 80.
    EXPECT_EQ(text, std::string(24, '\n') + std::string(79, ' ') + "<r><15>V<r>\n");
}

TEST(LastPicture, SolidBlocksAreBlanksInTheirBackgroundWhereTheStyleHasOne) {
    TextStyle style = MarkedStyle();
    style.block[12] = "<bg12>";  // light red has a background here, light blue none
    Screen screen;
    Put(screen, 1, 1, "LIVES:", 12);
    Put(screen, 1, 7, CharText(219) + CharText(219) + " " + CharText(219), 12);
    Put(screen, 1, 11, CharText(219), 9);
    // The blank at column 9 needs a reset first, or it would show the red background.
    EXPECT_EQ(LastPictureText(screen, style), "<r><12>LIVES:<r><bg12>  <r> <r><bg12> <r><9>\xe2\x96\x88<r>\n");
}

}  // namespace
}  // namespace grumwold
