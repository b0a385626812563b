// The picture of the text screen, dot by dot: glyphs against the font file's own
// bits, the VGA's ninth dot column, the sixteen colours, the cursor, and the part
// of the picture each render reports as changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "picture/font_file.hpp"
#include "platform/core/picture/pc_renderer.hpp"

namespace grumwold {
namespace {

// Rows and columns count from 1 as the screen's do, while x and y count from 0 inside the cell.
// With cells of 9 by 16 dots, dot (0, 0) of row 7, column 33 is pixel (288, 96) of the picture.
Rgb DotAt(const PcRenderer& picture, int row, int col, int x, int y) {
    return RgbOf(picture.pixel((col - 1) * kCellWidth + x, (row - 1) * kCellHeight + y));
}

const Rgb kBlack{0, 0, 0};

// ---- Glyphs ------------------------------------------------------------------

struct GlyphCase {
    const char* name;
    // What goes on the screen; `shown` never reaches the renderer and only picks the glyph in the
    // font file, so the two must name the same character.
    int code;
    char32_t shown;     // the character the code shows, to find it in the font file
    bool ninthRepeats;  // the line-drawing characters 192-223
};

// Holds no state of its own. The parametrised tests run under the prefix "Cells/", so the plain
// TESTs below that also say GlyphDots form a separate suite and do not clash with this fixture.
class GlyphDots : public ::testing::TestWithParam<GlyphCase> {};

// Draws one coloured cell on a blank screen and compares all its dots with the glyph read from the
// font file, so picture and expectation come by separate ways.
TEST_P(GlyphDots, MatchTheFontFileWithTheVgaNinthColumn) {
    const GlyphCase& c = GetParam();
    const font_file::Rows rows = font_file::GlyphFor(c.shown);
    Screen screen;
    // Away from the picture's edges, as the last check reads the cells to the left and right of
    // this one.
    const int row = 7, col = 33, colour = 14;
    screen.at(row, col) = Cell{static_cast<std::uint8_t>(c.code), static_cast<std::uint8_t>(colour)};
    PcRenderer picture;
    picture.render(screen, true);

    const Rgb ink = kPcPalette[colour];
    int ninthLit = 0;
    for (int y = 0; y < kCellHeight; ++y) {
        const std::uint16_t line = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < kCellWidth; ++x)
            EXPECT_EQ(DotAt(picture, row, col, x, y), font_file::Dot(line, x) ? ink : kBlack)
                << "dot " << x << "," << y;
        // The VGA's ninth column: the eighth again for the line-drawing codes,
        // blank for every other.
        EXPECT_EQ(font_file::Dot(line, 8), c.ninthRepeats && font_file::Dot(line, 7)) << "ninth dot of scan line " << y;
        // Counted over the whole glyph, since a single scan line may well be blank at its right
        // edge.
        if (font_file::Dot(line, 8)) ++ninthLit;
    }
    // The cases are chosen to show it: a line that reaches the cell's right edge.
    if (c.ninthRepeats) {
        // A blank eighth dot repeated is blank too and would pass the check above, so at least one
        // scan line has to light the ninth column.
        EXPECT_GT(ninthLit, 0);
    }
    // The neighbours stay black.
    for (int y = 0; y < kCellHeight; ++y) {
        // Only the dot columns that touch the cell are read: the first of the right neighbour and
        // the ninth of the left one, where a glyph drawn one dot too wide or shifted would show.
        EXPECT_EQ(DotAt(picture, row, col + 1, 0, y), kBlack);
        EXPECT_EQ(DotAt(picture, row, col - 1, 8, y), kBlack);
    }
}

// Codes 223 and 224 stand on either side of the upper end of the repeating range. The lambda's
// strings become part of the test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cells, GlyphDots,
    ::testing::Values(GlyphCase{"letterA", 'A', U'A', false}, GlyphCase{"letterW", 'W', U'W', false},
                      GlyphCase{"solidBlock219", 219, U'█', true}, GlyphCase{"upperHalf223", 223, U'▀', true},
                      GlyphCase{"doubleLine205", 205, U'═', true}, GlyphCase{"cornerTopLeft218", 218, U'┌', true},
                      GlyphCase{"horizontal196", 196, U'─', true}, GlyphCase{"shadeBelowTheRange178", 178, U'▓', false},
                      GlyphCase{"leftHalfAboveTheRange224", 224, U'α', false},
                      GlyphCase{"downMarker157", 157, U'¥', false}, GlyphCase{"smiley1", 1, U'☺', false},
                      GlyphCase{"zero", '0', U'0', false}, GlyphCase{"at", '@', U'@', false},
                      GlyphCase{"minus", '-', U'-', false}, GlyphCase{"boxCross197", 197, U'┼', true},
                      GlyphCase{"integralTop244", 244, U'⌠', false}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The VGA's zero has a dot in its middle, where the Linux console's is slashed:
// the glyph is the same mirrored, and its centre column is lit inside the ring
// with dark dots between it and the ring on both sides.
TEST(GlyphDots, TheZeroHasTheVgaDotInItsMiddle) {
    Screen screen;
    screen.at(3, 3) = Cell{'0', 7};
    PcRenderer picture;
    picture.render(screen, true);
    const auto lit = [&](int x, int y) { return DotAt(picture, 3, 3, x, y) == kPcPalette[7]; };
    // Starting values outside the cell: the first lit dot replaces all four, and a `top` still at
    // -1 means that nothing was lit.
    int top = -1, bottom = -1, left = kCellWidth, right = -1;
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
            if (lit(x, y)) {
                // Scan lines are visited from the top down, so `top` is set once and `bottom` is
                // left at the last lit line.
                if (top < 0) top = y;
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Must stop the test here, because without a lit dot the bounds still hold their starting
    // values and the checks below would mean nothing.
    ASSERT_GE(top, 0) << "the zero draws nothing";
    // Each dot is compared with its mirror in the glyph's own bounds, not the cell's: with bounds
    // 0 and 6, column 1 is held against column 5. A diagonal stroke fails this.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            EXPECT_EQ(lit(x, y), lit(left + right - x, y))
                << "the zero is not its own mirror image at " << x << "," << y;
    // From the centre outwards on a middle scan line: lit, then dark, then the ring.
    const auto dotThenGapThenRing = [&](int y, int step) {
        // Halving rounds down, so in a glyph of even width the walk starts on the left one of the
        // two middle columns.
        int x = (left + right) / 2;
        if (!lit(x, y)) return false;
        while (x >= left && x <= right && lit(x, y)) x += step;
        // Running out of the bounds while still on lit dots means that no dark gap parts the
        // centre from the ring.
        if (x < left || x > right) return false;
        while (x >= left && x <= right && !lit(x, y)) x += step;
        // The second walk stops inside the bounds only on a lit dot, which is the ring; if it runs
        // past them there was nothing beyond the gap.
        return x >= left && x <= right;
    };
    // The dot need not sit on the exact middle line, so the lines above and below are tried too,
    // but one and the same line must show the gap on both sides.
    const int middle = (top + bottom) / 2;
    bool dotInTheRing = false;
    for (int y = middle - 1; y <= middle + 1; ++y)
        if (dotThenGapThenRing(y, -1) && dotThenGapThenRing(y, +1)) dotInTheRing = true;
    EXPECT_TRUE(dotInTheRing) << "no dot in the middle of the zero, apart from its ring";
}

TEST(GlyphDots, SolidBlockFillsAllNineColumnsAndALetterLeavesTheNinthBlank) {
    Screen screen;
    screen.at(1, 1) = Cell{219, 15};
    screen.at(1, 2) = Cell{'H', 15};
    PcRenderer picture;
    picture.render(screen, true);
    const Rgb white = kPcPalette[15];
    for (int y = 0; y < kCellHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) EXPECT_EQ(DotAt(picture, 1, 1, x, y), white) << x << "," << y;
        // The block beside it fills this column, so the blank here shows that the ninth dot
        // depends on the character's code.
        EXPECT_EQ(DotAt(picture, 1, 2, 8, y), kBlack) << "scan line " << y;
    }
}

// ---- Colours -----------------------------------------------------------------

TEST(Colours, TheSixteenPcColoursOnBlack) {
    // The VGA's text colours, 0-15.
    const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    Screen screen;
    // Solid blocks on the odd columns 1 to 31, each with an empty cell to its right for the
    // background check.
    for (int colour = 0; colour < 16; ++colour)
        screen.at(3, 1 + 2 * colour) = Cell{219, static_cast<std::uint8_t>(colour)};
    PcRenderer picture;
    picture.render(screen, true);
    // The expected values are written out above, not taken from kPcPalette: the glyph and cursor
    // tests compare with that table and would agree with a wrong entry in it.
    for (int colour = 0; colour < 16; ++colour) {
        // Red is the highest of the three bytes: colour 6, 0xAA5500, splits into 0xAA, 0x55 and
        // 0x00.
        const std::uint32_t want = expected[colour];
        const Rgb got = DotAt(picture, 3, 1 + 2 * colour, 4, 8);
        EXPECT_EQ(got, (Rgb{static_cast<std::uint8_t>(want >> 16), static_cast<std::uint8_t>(want >> 8 & 0xFF),
                            static_cast<std::uint8_t>(want & 0xFF)}))
            << "colour " << colour;
        EXPECT_EQ(DotAt(picture, 3, 2 + 2 * colour, 4, 8), kBlack) << "background beside colour " << colour;
    }
}

// The bytes are copied out and looked at one by one because the order in memory is what counts.
// The number that gives it depends on the machine: on a little-endian one this word is 0xFF563412.
TEST(Colours, PixelBytesLieInMemoryAsRedGreenBlueOpaque) {
    const std::uint32_t word = PixelOf(Rgb{0x12, 0x34, 0x56});
    unsigned char bytes[4];
    std::memcpy(bytes, &word, sizeof bytes);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    EXPECT_EQ(bytes[2], 0x56);
    EXPECT_EQ(bytes[3], 0xFF);
}

// ---- Cursor ------------------------------------------------------------------

// The VGA BIOS's cursor of 80 x 25 text mode lights scan lines 13 and 14 of the
// 16 (start 13, end 14); the insert mode's half block lights the lower half, 8-15.
constexpr int kUnderlineFirst = 13, kUnderlineLast = 14;
constexpr int kHalfBlockFirst = 8, kHalfBlockLast = 15;

struct CursorCase {
    const char* name;
    bool visible;
    CursorShape shape;
    // The phase of the blink, passed to render apart from the screen. The cursor is drawn only
    // when this and `visible` are both true.
    bool lit;
    int col;        // where the console puts it (81: the row is full)
    int shownCol;   // where it is drawn
    int firstLine;  // lit scan lines, first to last; none when first > last
    int lastLine;
};

class CursorLook : public ::testing::TestWithParam<CursorCase> {};

// The screen is blank, so each lit dot of the cell can only be the cursor's.
TEST_P(CursorLook, ScanLinesLitInTheColourInForce) {
    const CursorCase& c = GetParam();
    Screen screen;
    screen.cursorVisible = c.visible;
    screen.cursorShape = c.shape;
    screen.cursorRow = 12;
    screen.cursorCol = c.col;
    // The cursor takes the colour in force on the screen, not that of the cell it stands on.
    screen.colour = 10;
    PcRenderer picture;
    picture.render(screen, c.lit);
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
            EXPECT_EQ(DotAt(picture, 12, c.shownCol, x, y),
                      y >= c.firstLine && y <= c.lastLine ? kPcPalette[10] : kBlack)
                << "dot " << x << "," << y;
    // The half block reaches the cell's last scan line, so one line too many would show at the top
    // of the row below.
    for (int y = 0; y < kCellHeight; ++y) EXPECT_EQ(DotAt(picture, 13, c.shownCol, 0, y), kBlack);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CursorLook,
                         ::testing::Values(CursorCase{"underlineOnTheBiosLines", true, CursorShape::Underline, true, 5,
                                                      5, kUnderlineFirst, kUnderlineLast},
                                           CursorCase{"halfBlockWhileInserting", true, CursorShape::Block, true, 5, 5,
                                                      kHalfBlockFirst, kHalfBlockLast},
                                           CursorCase{"darkHalfOfTheBlink", true, CursorShape::Underline, false, 5, 5,
                                                      1, 0},
                                           CursorCase{"hidden", false, CursorShape::Block, true, 5, 5, 1, 0},
                                           CursorCase{"fullRowShownOnColumn80", true, CursorShape::Underline, true, 81,
                                                      80, kUnderlineFirst, kUnderlineLast}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(CursorLook, DrawnOverTheCharacterUnderIt) {
    Screen screen;
    screen.at(2, 2) = Cell{'A', 7};
    screen.cursorVisible = true;
    screen.cursorRow = 2;
    screen.cursorCol = 2;
    // Differs from the letter's colour 7, so that a dot of the cursor cannot be taken for one of
    // the letter.
    screen.colour = 12;
    PcRenderer picture;
    picture.render(screen, true);
    const font_file::Rows rows = font_file::GlyphFor(U'A');
    const auto glyphDot = [&](int x, int y) {
        return font_file::Dot(rows[static_cast<std::size_t>(y)], x) ? kPcPalette[7] : kBlack;
    };
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) {
            // On these two lines the cursor covers the full width of the cell, whatever dots the
            // letter has there.
            const bool underline = y >= kUnderlineFirst && y <= kUnderlineLast;
            EXPECT_EQ(DotAt(picture, 2, 2, x, y), underline ? kPcPalette[12] : glyphDot(x, y)) << x << "," << y;
        }
    // The dark half shows the letter whole again.
    picture.render(screen, false);
    // Nothing in the screen has changed, only the blink phase, so this fails if the renderer looks
    // at the cells alone to decide what to redraw.
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) EXPECT_EQ(DotAt(picture, 2, 2, x, y), glyphDot(x, y)) << x << "," << y;
}

TEST(CursorBlink, AboutTwiceASecond) {
    struct Case {
        Micros since;
        bool lit;
        Micros untilNext;
    };
    // Lit and dark halves last 250,000 us each, and a half begins exactly on its boundary: 250,000
    // is already dark with a full half to go. 1,100,000 is 100,000 into its period of 500,000, so
    // it is lit for another 150,000.
    const Case cases[] = {{0, true, 250'000},         {249'999, true, 1},       {250'000, false, 250'000},
                          {499'999, false, 1},        {500'000, true, 250'000}, {1'100'000, true, 150'000},
                          {1'250'001, false, 249'999}};
    for (const Case& c : cases) {
        EXPECT_EQ(CursorLit(c.since), c.lit) << c.since;
        EXPECT_EQ(UntilCursorBlink(c.since), c.untilNext) << c.since;
    }
}

// ---- What changed ------------------------------------------------------------

PictureRect CellRect(int row, int col) {
    // Cell (4, 10) becomes x 81, y 48, 9 wide and 16 high.
    return {(col - 1) * kCellWidth, (row - 1) * kCellHeight, kCellWidth, kCellHeight};
}

// One screen and one renderer go through all the steps, so each expectation depends on the steps
// before it; a step inserted or moved can change what the later ones should report.
TEST(ChangedPart, OnlyWhatDiffersSinceTheLastRender) {
    struct Step {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and work
        // on the screen alone.
        void (*change)(Screen&);
        bool lit;
        PictureRect expected;
    };
    const Step steps[] = {
        {"first render: all of it", [](Screen&) {}, true, {0, 0, kPictureWidth, kPictureHeight}},
        {"nothing changed", [](Screen&) {}, true, {}},
        {"one cell",
         [](Screen& s) {
             s.at(4, 10) = Cell{'x', 9};
         },
         true, CellRect(4, 10)},
        {"same code, other colour", [](Screen& s) { s.at(4, 10).colour = 10; }, true, CellRect(4, 10)},
        {"two cells far apart",
         [](Screen& s) {
             // render returns a single rectangle around everything that changed: columns 3 to 70
             // and rows 2 to 20, hence 68 cells by 19, though only two cells differ.
             s.at(2, 70) = Cell{'a', 7};
             s.at(20, 3) = Cell{'b', 7};
         },
         true,
         {2 * kCellWidth, 1 * kCellHeight, 68 * kCellWidth, 19 * kCellHeight}},
        {"cursor shown",
         [](Screen& s) {
             // The steps after this one move, blink, reshape and hide this same cursor. A move
             // while lit has to report the old place and the new one together.
             s.cursorVisible = true;
             s.cursorRow = 11;
             s.cursorCol = 1;
         },
         true, CellRect(11, 1)},
        {"cursor blinks off", [](Screen&) {}, false, CellRect(11, 1)},
        {"dark cursor moves: nothing to see", [](Screen& s) { s.cursorCol = 2; }, false, {}},
        {"cursor blinks on at its new place", [](Screen&) {}, true, CellRect(11, 2)},
        {"cursor moves along the row",
         [](Screen& s) { s.cursorCol = 3; },
         true,
         {kCellWidth, 10 * kCellHeight, 2 * kCellWidth, kCellHeight}},
        {"cursor turns into a block", [](Screen& s) { s.cursorShape = CursorShape::Block; }, true, CellRect(11, 3)},
        {"colour in force changes the lit cursor", [](Screen& s) { s.colour = 14; }, true, CellRect(11, 3)},
        {"colour in force changes nothing under a hidden cursor", [](Screen& s) { s.cursorVisible = false; }, true,
         CellRect(11, 3)},
        {"", [](Screen& s) { s.colour = 4; }, true, {}},
    };
    Screen screen;
    PcRenderer picture;
    for (const Step& step : steps) {
        step.change(screen);
        const PictureRect got = picture.render(screen, step.lit);
        EXPECT_EQ(got, step.expected) << step.name << ": got " << got.x << "," << got.y << " " << got.width << "x"
                                      << got.height;
        // And the picture is the one a fresh render of the same screen gives.
        PcRenderer fresh;
        fresh.render(screen, step.lit);
        // The rectangle can be right while old dots are left behind in the picture, which only
        // comparing all the pixels brings out.
        EXPECT_TRUE(picture.pixels() == fresh.pixels()) << step.name;
    }
}

// Row by row: each row's span runs from its first changed cell to its last,
// and every dot that differs from the picture before lies in its row's span.
TEST(ChangedPart, RowByRowSpansHoldEveryChangedDot) {
    // Columns count from 1 and both ends belong to the span: columns 4 to 61 are 58 cells, 522
    // dots wide from x 27.
    struct Span {
        int row, first, last;
    };
    struct Step {
        const char* name;
        void (*change)(Screen&);
        std::vector<Span> expected;  // the rows not named have no span
    };
    std::vector<Span> everyRow;
    for (int row = 1; row <= kRows; ++row) everyRow.push_back({row, 1, kCols});
    const Step steps[] = {
        {"first render: every row whole", [](Screen&) {}, everyRow},
        {"nothing changed", [](Screen&) {}, {}},
        {"two cells far apart on two rows",
         [](Screen& s) {
             // The same two cells as in the test above, but by rows each is a span of one cell
             // instead of a corner of a large rectangle.
             s.at(2, 70) = Cell{'a', 7};
             s.at(20, 3) = Cell{'b', 7};
         },
         {{2, 70, 70}, {20, 3, 3}}},
        {"two cells far apart on one row",
         [](Screen& s) {
             // Within one row there is only one span, so it also takes in the unchanged cells
             // between these two.
             s.at(5, 4) = Cell{219, 4};
             s.at(5, 61) = Cell{'z', 12};
         },
         {{5, 4, 61}}},
        {"cursor shown",
         [](Screen& s) {
             s.cursorVisible = true;
             s.cursorRow = 9;
             s.cursorCol = 81;  // past the last column: shown on column 80
         },
         {{9, 80, 80}}},
        {"cursor to another row, a cell changed under its old place",
         [](Screen& s) {
             // The row the cursor leaves has to be reported as well as the one it enters. The cell
             // it uncovers changes in the same step, so its new character must appear there
             // without the cursor.
             s.cursorRow = 24;
             s.cursorCol = 7;
             s.at(9, 80) = Cell{'q', 2};
         },
         {{9, 80, 80}, {24, 7, 7}}},
        {"last row's last cell",
         [](Screen& s) {
             // The bottom right corner, where a span one cell or one row off would leave the
             // picture.
             s.at(kRows, kCols) = Cell{'!', 15};
         },
         {{kRows, kCols, kCols}}},
    };
    Screen screen;
    PcRenderer picture;
    // A copy taken before any render; it must already have the picture's full size, because the
    // first step indexes it dot by dot.
    std::vector<std::uint32_t> before = picture.pixels();
    for (const Step& step : steps) {
        step.change(screen);
        picture.render(screen, true);
        for (int row = 1; row <= kRows; ++row) {
            // Stays an empty rectangle for a row the step does not name, which is what
            // changedInRow must then return.
            PictureRect want;
            for (const Span& span : step.expected) {
                if (span.row == row) {
                    want = {(span.first - 1) * kCellWidth, (row - 1) * kCellHeight,
                            (span.last - span.first + 1) * kCellWidth, kCellHeight};
                }
            }
            const PictureRect got = picture.changedInRow(row);
            EXPECT_EQ(got, want) << step.name << ", row " << row << ": got " << got.x << "+" << got.width;
        }
        for (int y = 0; y < kPictureHeight; ++y) {
            const PictureRect span = picture.changedInRow(y / kCellHeight + 1);
            for (int x = 0; x < kPictureWidth; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * kPictureWidth + static_cast<std::size_t>(x);
                if (before[at] == picture.pixels()[at]) continue;
                // Tested in one direction only: a span may hold dots that stayed the same, but a
                // changed dot outside it would be missed by whoever redraws just the spans.
                EXPECT_TRUE(x >= span.x && x < span.x + span.width) << step.name << ": dot " << x << "," << y;
            }
        }
        // Only after the comparison, or the step would be compared with its own picture.
        before = picture.pixels();
    }
    // Rows 0 and kRows + 1 lie just outside the screen; asking for them is allowed and gives an
    // empty rectangle.
    EXPECT_TRUE(picture.changedInRow(0).empty());
    EXPECT_TRUE(picture.changedInRow(kRows + 1).empty());
}

}  // namespace
}  // namespace grumwold
