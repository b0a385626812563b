// The line typed at a prompt as the page's text field shows it: the prompt
// read when the typing begins, the answer and the caret as the screen holds
// them after every edit.
#include "platform/web/typed_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grumwold {
namespace {

// Plays each case on a fresh screen: the prompt is written, the reader begins and reads once, the
// edits are applied, and a last read is compared. The prompt is expected without its trailing
// blank, whereas blanks typed in the answer stay. The caret counts characters from the answer's
// first cell: with the answer starting at column 22 and the cursor at 25, it is 3.
void Put(Screen& screen, int row, int col, const std::string& text) {
    for (const char c : text) screen.at(row, col++).code = static_cast<std::uint8_t>(c);
}

// One write and where it leaves the cursor, both counted from 1. The cursor's column may be 81,
// just past a full row: an answer from column 3 then has its caret at 81 - 3 = 78.
struct Step {
    int row;
    int col;
    std::string text;  // written at (row, col)
    int cursorRow;
    int cursorCol;
};

struct Case {
    const char* what;
    Step prompt;              // the screen when the typing begins
    std::vector<Step> edits;  // what the game writes afterwards
    TypedLine expected;
};

TEST(TypedLine, TheAnswerAsTheScreenHoldsIt) {
    const Case cases[] = {
        {"nothing typed yet", {12, 1, "Sound (Y/N)? ", 12, 14}, {}, {"Sound (Y/N)?", "", 0}},
        {"a character typed", {12, 1, "Sound (Y/N)? ", 12, 14}, {{12, 14, "y", 12, 15}}, {"Sound (Y/N)?", "y", 1}},
        {"the cursor moved back into the answer (Home)",
         {20, 1, "Your password is...? ", 20, 22},
         {{20, 22, "Glop", 20, 22}},
         {"Your password is...?", "Glop", 0}},
        {"a blank typed at the end stays the answer's",
         {20, 1, "Your password is...? ", 20, 22},
         {{20, 22, "Gl ", 20, 25}},
         {"Your password is...?", "Gl ", 3}},
        {"a refused number: the prompt again, rows lower, with an empty answer",
         {5, 1, "Enter multiplier (1=286/386): ", 5, 31},
         {{5, 31, "abc", 5, 34}, {7, 1, "Redo from start", 7, 16}, {8, 1, "Enter multiplier (1=286/386): ", 8, 31}},
         {"Enter multiplier (1=286/386):", "", 0}},
        {"an answer that runs on into the next row keeps the line read last",
         {3, 41, "Your password is...? ", 3, 62},
         {{3, 62, "abcdefghijklmnopqrs", 4, 1}},
         {"Your password is...?", "", 0}},
        {"a prompt not at the row's start, blanks before it",
         {9, 10, "Sound (Y/N)? ", 9, 23},
         {{9, 23, "n", 9, 24}},
         {"Sound (Y/N)?", "n", 1}},
        {"an answer that repeats the prompt: the first on the row is the one answered",
         {9, 1, "N? ", 9, 4},
         {{9, 4, "N? x", 9, 8}},
         {"N?", "N? x", 4}},
        {"a character above ASCII, as its glyph",
         {12, 1, "Sound (Y/N)? ", 12, 14},
         {{12, 14, "\x82", 12, 15}},
         {"Sound (Y/N)?", "\xC3\xA9", 1}},
        {"the row full to its last column",
         {1, 1, "? ", 1, 3},
         {{1, 3, std::string(78, 'z'), 1, 81}},
         {"?", std::string(78, 'z'), 78}},
    };
    // For the character above ASCII the caret is 1 although the answer is two bytes of UTF-8, so
    // it is not a byte offset.
    for (const Case& c : cases) {
        Screen screen;
        Put(screen, c.prompt.row, c.prompt.col, c.prompt.text);
        screen.cursorRow = c.prompt.cursorRow;
        screen.cursorCol = c.prompt.cursorCol;
        TypedLineReader reader;
        reader.begin(screen);
        // This read matters for the answer that runs on into row 4: the last read finds the cursor
        // off the prompt's row and must give back what was read here, an empty answer with the
        // caret at 0.
        reader.read(screen);
        // The reader is not called between edits, so after the refused number it meets the new
        // prompt on row 8 without having seen the steps from row 5.
        for (const Step& edit : c.edits) {
            Put(screen, edit.row, edit.col, edit.text);
            screen.cursorRow = edit.cursorRow;
            screen.cursorCol = edit.cursorCol;
        }
        const TypedLine& line = reader.read(screen);
        EXPECT_EQ(line.prompt, c.expected.prompt) << c.what;
        EXPECT_EQ(line.answer, c.expected.answer) << c.what;
        EXPECT_EQ(line.caret, c.expected.caret) << c.what;
    }
}

}  // namespace
}  // namespace grumwold
