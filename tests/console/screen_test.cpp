// The text screen's writing and line-end rules.
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "console/screen.hpp"
#include "platform/headless/golden.hpp"
#include "platform/headless/headless_host.hpp"

namespace grumwold {
namespace {

// Checks how printed text, line ends, scrolling and clearing change the console's 25 by 80 grid,
// whose rows and columns count from 1. SetUp starts the console, opens the screen and clears it,
// so a test begins with blank rows and the cursor at row 1, column 1. The tests then write through
// free functions that act on the one global console and read the result back through the fixture's
// helpers.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartConsole(host);
        OpenScreen();
        ClearScreen();
    }
    const Screen& screen() { return TheConsole().screen; }
    // Trailing blanks are cut, so a test can't tell written spaces at the end of a row from
    // untouched cells. For a blank row find_last_not_of gives npos, npos + 1 wraps to 0, and the
    // result is "".
    std::string rowText(int row) {
        std::string s = RowText(screen(), row);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    void expectCursor(int row, int col) {
        EXPECT_EQ(screen().cursorRow, row);
        EXPECT_EQ(screen().cursorCol, col);
    }
    HeadlessHost host;
};

TEST_F(ScreenTest, LineEndBelowRow24MovesDownWithoutScrolling) {
    SetCursor(9, 1);
    PrintLine("above");
    SetCursor(10, 1);
    PrintLine("text");
    expectCursor(11, 1);
    EXPECT_EQ(rowText(9), "above");
    EXPECT_EQ(rowText(10), "text");
}

TEST_F(ScreenTest, LineEndOnRow24ScrollsTheTextUpOneRow) {
    SetCursor(24, 25);
    PrintLine("maker");
    EXPECT_EQ(rowText(23), std::string(24, ' ') + "maker");
    EXPECT_EQ(rowText(24), "");
    expectCursor(24, 1);
}

TEST_F(ScreenTest, LineEndOnRow25ScrollsRows1To24AndKeepsRow25) {
    SetCursor(5, 1);
    PrintText("high");
    SetCursor(25, 10);
    // The line end moves "high" from row 5 to row 4 but leaves "banner" where it was printed. The
    // cursor goes to row 24, not to row 26 or back into row 25.
    PrintLine("banner");
    EXPECT_EQ(rowText(25), std::string(9, ' ') + "banner");
    EXPECT_EQ(rowText(4), "high");
    EXPECT_EQ(rowText(5), "");
    expectCursor(24, 1);
}

TEST_F(ScreenTest, TextOnRow24ClimbsToRow1WhileRow25Stays) {
    SetCursor(24, 25);
    PrintLine("first");
    SetCursor(25, 10);
    PrintLine("second");
    // "first" is on row 23 after its own line end and on row 22 after the one behind "second".
    // These 21 line ends take it to row 1; one more would push it off the screen.
    for (int i = 0; i < 21; ++i) PrintLine();
    EXPECT_EQ(rowText(1), std::string(24, ' ') + "first");
    for (int row = 2; row <= 24; ++row) EXPECT_EQ(rowText(row), "") << "row " << row;
    EXPECT_EQ(rowText(25), std::string(9, ' ') + "second");
    expectCursor(24, 1);
}

TEST_F(ScreenTest, EmptyLineOnRow24ScrollsAndWritesNothing) {
    SetCursor(24, 1);
    PrintText("bottom");
    PrintLine();
    EXPECT_EQ(rowText(23), "bottom");
    EXPECT_EQ(rowText(24), "");
    expectCursor(24, 1);
}

TEST_F(ScreenTest, PrintTextLeavesTheCursorBehindTheText) {
    SetColor(13);
    SetCursor(15, 16);
    for (int i = 0; i < 3; ++i) PrintText(CharText(223));
    for (int col = 16; col <= 18; ++col) {
        EXPECT_EQ(screen().at(15, col).code, 223);
        EXPECT_EQ(screen().at(15, col).colour, 13);
    }
    expectCursor(15, 19);
}

TEST_F(ScreenTest, ClearRowBlanksColumns1To79AndKeepsColumn80) {
    SetCursor(11, 1);
    // Filling all 80 columns makes the edge visible: the x left in column 80 shows that the clear
    // stops at 79.
    PrintText(RepeatText(80, 'x'));
    ClearRow(11);
    EXPECT_EQ(rowText(11), std::string(79, ' ') + "x");
    expectCursor(12, 1);
}

TEST_F(ScreenTest, ClearScreenBlanksRow25Too) {
    SetCursor(25, 10);
    PrintText("banner");
    SetCursor(3, 3);
    PrintText("text");
    ClearScreen();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(row), "") << "row " << row;
    expectCursor(1, 1);
}

TEST_F(ScreenTest, OnlyAClearOfTheWholeScreenCountsAsAClear) {
    // A host clears its own screen when this count moves; clearing a row, a
    // scroll or text printed over everything is no clear.
    const unsigned long before = screen().clears;
    ClearRow(5);
    SetCursor(24, 1);
    PrintLine("scrolls");
    EXPECT_EQ(screen().clears, before);
    ClearScreen();
    EXPECT_EQ(screen().clears, before + 1);
    ClearScreen();
    EXPECT_EQ(screen().clears, before + 2);
}

TEST_F(ScreenTest, TextThatDoesNotFitBeginsANewLine) {
    SetCursor(3, 75);
    // Columns 75 to 80 hold only six of the ten characters, so the whole text moves to row 4 and
    // none of it stays on row 3.
    PrintText("0123456789");
    EXPECT_EQ(rowText(3), "");
    EXPECT_EQ(rowText(4), "0123456789");
    expectCursor(4, 11);
}

TEST_F(ScreenTest, TextLongerThanARowFromColumn1CarriesOn) {
    SetCursor(3, 1);
    // A new line would give this text no more room than column 1 does, so it is split: 80
    // characters on row 3, two on row 4.
    PrintText(RepeatText(80, 'a') + "bc");
    EXPECT_EQ(rowText(3), std::string(80, 'a'));
    EXPECT_EQ(rowText(4), "bc");
    expectCursor(4, 3);
}

TEST_F(ScreenTest, FullRowLeavesCursorInColumn81UntilTheNextCharacter) {
    SetCursor(7, 71);
    PrintText(RepeatText(10, 'z'));
    // The last z lands in column 80 and the move to row 8 is held back; column 81 stands for that
    // pending state.
    expectCursor(7, 81);
    PrintText("y");
    EXPECT_EQ(rowText(8), "y");
    expectCursor(8, 2);
}

TEST_F(ScreenTest, SetColorOnlyAffectsLaterWrites) {
    SetColor(12);
    SetCursor(1, 1);
    PrintText("A");
    SetColor(14);
    PrintText("B");
    EXPECT_EQ(screen().at(1, 1).colour, 12);
    EXPECT_EQ(screen().at(1, 2).colour, 14);
    EXPECT_EQ(screen().colour, 14);
}

TEST_F(ScreenTest, ColourStartsAt7AndCursorHiddenUntilClosed) {
    EXPECT_EQ(screen().colour, 7);
    EXPECT_FALSE(screen().cursorVisible);
    CloseScreen();
    ASSERT_TRUE(host.closed());
    EXPECT_TRUE(host.closedScreen().cursorVisible);
}

TEST_F(ScreenTest, PositionsOutsideTheGridAreHeldToIt) {
    SetCursor(0, 0);
    PrintText("a");
    // Held to row 25, column 80, the last cell, where one character still fits.
    SetCursor(99, 200);
    PrintText("b");
    EXPECT_EQ(screen().at(1, 1).code, 'a');
    EXPECT_EQ(screen().at(25, 80).code, 'b');
}

TEST_F(ScreenTest, WritesCostVirtualTimeByTheTable) {
    const Micros before = TheConsole().now;
    SetCursor(24, 1);
    SetColor(3);
    PrintLine("abcd");  // scrolls
    // One cursor move and one colour change at 250 each, 800 for the print, 20 for each of four
    // characters and 2000 for the scroll: 3380 in all.
    EXPECT_EQ(TheConsole().now - before, 250u + 250u + 800u + 4 * 20u + 2000u);
}

}  // namespace
}  // namespace grumwold
