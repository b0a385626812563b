#include "platform/terminal/picture_writer.hpp"

#include <gtest/gtest.h>

namespace grumwold {
namespace {

// Every control as a readable mark, so that the bytes of an update can be
// read as what they do.
TerminalControls MarkedControls() {
    TerminalControls c;
    c.clear = "<clear>";
    c.moveTo = [](int row, int col) { return "<" + std::to_string(row) + "," + std::to_string(col) + ">"; };
    c.column = [](int col) { return "<col" + std::to_string(col) + ">"; };
    c.right = [](int n) { return "<+" + std::to_string(n) + ">"; };
    c.left = [](int n) { return "<-" + std::to_string(n) + ">"; };
    c.left1 = "\b";
    c.hideCursor = "<hide>";
    c.underlineCursor = "<under>";
    c.blockCursor = "<block>";
    c.backColourErase = true;
    return c;
}

ColourSet MarkedColours(ColourDepth depth) {
    return MakeColourSet(depth, "<0>", "<B>", [](const char* name, int colour) {
        return std::string("<") + (name[4] == 'f' ? "f" : "b") + std::to_string(colour) + ">";
    });
}

std::vector<std::string> LetterGlyphs() {
    std::vector<std::string> glyphs(256);
    for (int code = 0; code < 256; ++code)
        glyphs[static_cast<std::size_t>(code)] =
            std::string(1, static_cast<char>(code < 32 || code > 126 ? '#' : code));
    return glyphs;
}

PictureWriter Writer(ColourDepth depth = ColourDepth::Palette256, TerminalControls controls = MarkedControls(),
                     int rows = 25, int cols = 80) {
    PictureWriter writer(MarkedColours(depth), std::move(controls), LetterGlyphs());
    writer.resize(rows, cols);
    return writer;
}

void Put(Screen& screen, int row, int col, const std::string& text, int colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        screen.at(row, col + static_cast<int>(i)) =
            Cell{static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(colour)};
    }
}

TEST(PictureWriter, TheFirstPictureClearsInBlackThenDrawsWhatShows) {
    PictureWriter writer = Writer();
    Screen screen;
    Put(screen, 1, 1, "AB", 14);  // yellow: 256 colour 227, black 16
    Put(screen, 2, 3, "C", 14);
    EXPECT_EQ(writer.update(screen, false), "<0><b16><clear><f227>AB<1,2>C<hide>");
    EXPECT_EQ(writer.update(screen, false), "") << "nothing changed, nothing sent";
}

TEST(PictureWriter, AClearOfTheGameIsAClearOfTheTerminal) {
    PictureWriter writer = Writer();
    Screen screen;
    Put(screen, 5, 1, "X", 15);
    writer.update(screen, false);
    // The same picture after the game cleared and drew it again: the terminal
    // is cleared, and what shows is drawn anew.
    EXPECT_EQ(writer.update(screen, true), "<clear><4,0>X");
}

TEST(PictureWriter, ShortestMovesBetweenChangedCells) {
    struct Case {
        const char* name;
        int col;           // grid column of the second change, or of the cursor
        bool cursor;       // the cursor is placed there instead of a cell changed
        const char* sent;  // what follows "A" at column 10
    };
    // Row 3 shows the alphabet at columns 1-26 and 30-55, in light grey. After
    // "A" at column 10 the terminal's cursor stands on column 11.
    const Case cases[] = {
        {"the next cell", 11, false, "Z"},         {"over two shown cells in the pen in force", 13, false, "klZ"},
        {"far to the right", 40, false, "<+29>Z"}, {"back one", 10, true, "\b<under>"},
        {"back nine", 2, true, "<-9><under>"},     {"to another row", 10, false, "Z"},
    };
    for (const Case& c : cases) {
        PictureWriter writer = Writer();
        Screen screen;
        Put(screen, 3, 1, "abcdefghijklmnopqrstuvwxyz", 7);
        Put(screen, 3, 30, "abcdefghijklmnopqrstuvwxyz", 7);
        writer.update(screen, false);
        Put(screen, 3, 10, "A", 7);
        if (c.cursor) {
            screen.cursorVisible = true;
            screen.cursorRow = 3;
            screen.cursorCol = c.col;
        } else if (std::string(c.name) == "to another row") {
            Put(screen, 4, c.col, "Z", 7);
        } else {
            Put(screen, 3, c.col, "Z", 7);
        }
        const std::string expected =
            std::string("<2,9>A") + (std::string(c.name) == "to another row" ? "<3,9>" : "") + c.sent;
        EXPECT_EQ(writer.update(screen, false), expected) << c.name;
    }
}

TEST(PictureWriter, TheSolidBlockIsABlankInItsColourWhereTheTerminalHasThatBackground) {
    struct Case {
        ColourDepth depth;
        int colour;
        const char* sent;  // after the clear
    };
    const Case cases[] = {
        {ColourDepth::Palette256, 3, "<b37> <f37><b16>x"},  // cyan floor: 256 colour 37
        {ColourDepth::Palette256, 9, "<b63> <f63><b16>x"},  // light blue logo
        {ColourDepth::Sixteen, 12, "<b9> <f9><b0>x"},       // light red bar: ANSI 9
        {ColourDepth::Eight, 3, "<b6> <f6><b0>x"},          // dark colours are backgrounds on 8 colours
        {ColourDepth::Eight, 9, "<B><f4>#x"},               // the bright half is not: the glyph, in bold
        {ColourDepth::None, 9, "<B>#x"},
    };
    for (const Case& c : cases) {
        PictureWriter writer = Writer(c.depth);
        Screen screen;
        screen.at(1, 1) = Cell{219, static_cast<std::uint8_t>(c.colour)};
        screen.at(1, 2) = Cell{'x', static_cast<std::uint8_t>(c.colour)};
        std::string sent = writer.update(screen, false);
        const std::size_t at = sent.find("<clear>");
        ASSERT_NE(at, std::string::npos);
        sent = sent.substr(at + 7);
        sent = sent.substr(0, sent.size() - std::string("<hide>").size());
        EXPECT_EQ(sent, c.sent) << "depth " << static_cast<int>(c.depth) << " colour " << c.colour;
    }
}

TEST(PictureWriter, BoldIsTakenBackByAReset) {
    PictureWriter writer = Writer(ColourDepth::Eight);
    Screen screen;
    Put(screen, 1, 1, "A", 9);  // bright: bold blue
    Put(screen, 1, 2, "b", 1);  // dark blue
    EXPECT_EQ(writer.update(screen, false), "<0><b0><clear><B><f4>A<0><f4><b0>b<hide>");
}

// A terminal draws bold by striking the glyph again a dot to the right, into the
// next cell, and takes it back only where it redraws: a bold glyph that goes
// away has the cell after it written again.
TEST(PictureWriter, WhereABoldGlyphGoesAwayTheCellAfterItIsWrittenAgain) {
    struct Case {
        const char* name;
        int colour;        // of the "A" at column 10, which then becomes a blank
        int terminalCols;  // the terminal's width; the grid is centred in it
        int col;           // where the "A" stands
        const char* sent;  // the second update
    };
    const Case cases[] = {
        // Light blue is bold on 8 colours: back over "Ab", the blank, and the
        // light grey "b" after it written again.
        {"boldGlyphBlanked", 9, 80, 10, "\b\b b"},
        // Dark blue is not bold: the blank alone.
        {"plainGlyphBlanked", 1, 80, 10, "\b\b "},
        // At the grid's right edge the cell after it lies beside the grid, in
        // the terminal's column 85: a blank there too.
        {"boldGlyphOnTheLastColumn", 9, 90, 80, "\b  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureWriter writer = Writer(ColourDepth::Eight, MarkedControls(), 25, c.terminalCols);
        Screen screen;
        Put(screen, 1, c.col, "A", c.colour);
        if (c.col < kCols) Put(screen, 1, c.col + 1, "b", 7);
        writer.update(screen, false);
        screen.at(1, c.col) = Cell{' ', 7};
        std::string sent = writer.update(screen, false);
        sent = sent.substr(0, sent.find("<hide>"));
        EXPECT_EQ(sent, c.sent);
    }
}

TEST(PictureWriter, AfterTheLastColumnTheCursorIsPlacedAfresh) {
    PictureWriter writer = Writer();
    Screen screen;
    writer.update(screen, false);
    Put(screen, 1, 80, "A", 7);
    Put(screen, 2, 1, "B", 7);
    // No guess where the cursor waits after the last column.
    EXPECT_EQ(writer.update(screen, false), "<+79><f248>A<1,0>B");
}

TEST(PictureWriter, TheBottomRightCellIsLeftAloneWhereWritingItScrolls) {
    TerminalControls controls = MarkedControls();
    controls.lastCellScrolls = true;
    PictureWriter writer = Writer(ColourDepth::Palette256, controls);
    Screen screen;
    writer.update(screen, false);
    Put(screen, 25, 79, "AB", 7);
    EXPECT_EQ(writer.update(screen, false), "<24,78><f248>A");
}

TEST(PictureWriter, CentredInALargerTerminal) {
    PictureWriter writer = Writer(ColourDepth::Palette256, MarkedControls(), 30, 100);
    Screen screen;
    writer.update(screen, false);
    Put(screen, 1, 1, "A", 7);
    EXPECT_EQ(writer.update(screen, false), "<2,10><f248>A");
}

TEST(PictureWriter, TheCursorLastInItsShapeAndOnlyWhenItChanges) {
    PictureWriter writer = Writer();
    Screen screen;
    writer.update(screen, false);
    screen.cursorVisible = true;
    screen.cursorRow = 16;
    screen.cursorCol = 31;
    EXPECT_EQ(writer.update(screen, false), "<15,30><under>");
    Put(screen, 16, 31, "1", 15);
    screen.cursorCol = 32;
    EXPECT_EQ(writer.update(screen, false), "<f231>1") << "the cursor is already where it must be";
    screen.cursorShape = CursorShape::Block;
    EXPECT_EQ(writer.update(screen, false), "<block>");
    screen.cursorCol = 81;  // the row is full
    EXPECT_EQ(writer.update(screen, false), "<+48>");
    screen.cursorVisible = false;
    EXPECT_EQ(writer.update(screen, false), "<hide>");
}

TEST(PictureWriter, WithoutBackColourEraseEveryCellIsDrawnInBlack) {
    TerminalControls controls = MarkedControls();
    controls.backColourErase = false;
    PictureWriter writer = Writer(ColourDepth::Palette256, controls);
    const std::string sent = writer.update(Screen{}, false);
    EXPECT_EQ(sent.rfind("<0><b16><clear>", 0), 0u) << sent.substr(0, 40);
    std::size_t blanks = 0;
    for (char ch : sent) blanks += ch == ' ';
    EXPECT_EQ(blanks, static_cast<std::size_t>(kRows * kCols)) << "the clear left the terminal's own background";
    EXPECT_EQ(writer.update(Screen{}, false), "");
}

TEST(PictureWriter, AfterInvalidateTheTerminalIsClearedAndAllDrawnAgain) {
    PictureWriter writer = Writer();
    Screen screen;
    Put(screen, 1, 1, "A", 7);
    writer.update(screen, false);
    writer.invalidate();
    EXPECT_EQ(writer.update(screen, false), "<0><b16><clear><f248>A<hide>");
}

}  // namespace
}  // namespace grumwold

namespace grumwold {
namespace {

// A steered replay's line on the row below the grid, where the terminal has
// one: in the grid's columns, blanks after it, the cursor put back.
TEST(PictureWriter, ALineOnTheRowBelowTheGrid) {
    Screen screen;
    PictureWriter tall = Writer(ColourDepth::Palette256, MarkedControls(), 27, 80);
    ASSERT_TRUE(tall.hasRowBelow());
    tall.update(screen, false);
    const std::string row = tall.rowBelow("replay 1.5 / 82.8 s x1", screen);
    // Grid rows 1 to 25 are the terminal's 1 to 25 (centred in 27): the line is on 26.
    EXPECT_EQ(row.rfind("<26,0>", 0), 0u) << row;
    EXPECT_NE(row.find("replay"), std::string::npos) << row;
    EXPECT_NE(row.find("82.8"), std::string::npos) << row;
    // The cursor goes back to where the game has it.
    screen.cursorVisible = true;
    screen.cursorRow = 3;
    screen.cursorCol = 5;
    const std::string withCursor = tall.rowBelow("x", screen);
    EXPECT_NE(withCursor.rfind("<3,4>"), std::string::npos) << withCursor;
    // A terminal of 25 rows has none.
    PictureWriter exact = Writer();
    EXPECT_FALSE(exact.hasRowBelow());
    EXPECT_EQ(exact.rowBelow("replay", screen), "");
}

}  // namespace
}  // namespace grumwold
