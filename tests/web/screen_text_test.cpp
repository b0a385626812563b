// The screen as the page's screen-reader view reads it: the rows as text, the
// stage each of the game's screens is labelled by, and the lines a live
// region says, on the game's own golden screens and on small fixtures.
#include "platform/web/screen_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/golden_files.hpp"

namespace grumwold {
namespace {

// Checks what the screen-reader view says of a Screen, using golden screens and small fixtures.
// Goldens are copied and then written over with Put and PutCodes, so a pair of screens differs
// just where the test means it to. The earlier tests call functions that see one or two screens.
// The last two drive a ScreenReader, whose answers depend on the pictures it took before, so the
// order of their lines matters. Put counts rows and columns from 1, stays on one row and leaves
// colours alone.
void Put(Screen& screen, int row, int col, const std::string& text) {
    for (const char c : text) screen.at(row, col++).code = static_cast<std::uint8_t>(c);
}

// Numbers let a fixture hold code 0, which would end a string literal handed to Put.
void PutCodes(Screen& screen, int row, int col, const std::vector<int>& codes) {
    for (const int code : codes) screen.at(row, col++).code = static_cast<std::uint8_t>(code);
}

Screen Golden(const std::string& name) { return test::LoadGoldenScreen(std::string(GRUMWOLD_TEST_DATA) + "/" + name); }

TEST(ScreenText, EachOfTheGameScreensIsNamedByItsStage) {
    const struct {
        const char* golden;
        const char* stage;
    } cases[] = {
        {"game/data/title_end.txt", "Title"},
        {"game/data/menu.txt", "Speed menu"},
        {"game/data/refused_multiplier.txt", "Multiplier question"},
        {"game/data/sound_question.txt", "Sound question"},
        {"game/data/start_screen.txt", "Start screen"},
        {"game/data/level2_stream.txt", "Password accepted"},
        {"game/data/level1_card.txt", "Level 1 card"},
        {"game/data/level1_card_tune.txt", "Level 1 card"},
        {"level1/data/first_frame.txt", "Level 1"},
        {"game/data/level2_card.txt", "Level 2 card"},
        {"game/data/level2_card_tune.txt", "Level 2 card"},
        {"game/data/level2_first_frame_password.txt", "Level 2"},
        {"game/data/level2_first_frame_two_lives_one_energy.txt", "Level 2"},
        {"game/data/whoops_level1.txt", "Game over"},
        {"game/data/whoops_level2.txt", "Game over"},
        {"game/data/credits.txt", "Credits"},
    };
    // The golden's path goes into the message because a bare label mismatch would not tell which
    // of the screens failed.
    for (const auto& c : cases) EXPECT_EQ(StageLabelOf(Golden(c.golden)), c.stage) << c.golden;
}

TEST(ScreenText, StagesTheGoldensDoNotShow) {
    Screen start = Golden("game/data/start_screen.txt");
    Screen password = start;
    Put(password, 18, 1, "Your password is...? ");
    EXPECT_EQ(StageLabelOf(password), "Password");
    // The refused screen still holds the prompt on row 18, so the refusal lines have to win over
    // the text that alone means "Password".
    Screen refused = password;
    Put(refused, 19, 1, "INCORRECT PASSWORD");
    Put(refused, 20, 1, "You will start at level 1. UNDERSTAND?");
    EXPECT_EQ(StageLabelOf(refused), "Password refused");
    Screen broken = Golden("game/data/sound_question.txt");
    Put(broken, 12, 1, "*Break*");
    Put(broken, 13, 1, "Hit any key to return to system");
    EXPECT_EQ(StageLabelOf(broken), "Break");
    // The two won screens differ only in row 2: with "Press space..." it is level 1, without it
    // level 2.
    Screen won1, won2;
    Put(won1, 1, 1, "ALRIGHT!");
    Put(won1, 2, 1, "Press space...");
    Put(won2, 1, 1, "ALRIGHT!");
    EXPECT_EQ(StageLabelOf(won1), "Level 1 won");
    EXPECT_EQ(StageLabelOf(won2), "Level 2 won");
    // Level 1 while its map is being drawn, before its status lines: its top floor bar.
    Screen drawing;
    drawing.at(5, 1).code = 219;
    EXPECT_EQ(StageLabelOf(drawing), "Level 1");
}

TEST(ScreenText, RowsAsUnicodeWithoutBlankRowsOrTrailingBlanks) {
    Screen screen;
    // Starting at column 3 leaves two blanks that must be kept, while the three typed after the
    // text must go. Rows 1, 3 and 4 hold nothing and give no line at all.
    Put(screen, 2, 3, "Hi there   ");
    // Code 255 reads as a no-break space and so ends the row's text; only the 32 after it is
    // trimmed. The 0 between the blocks becomes a plain space.
    PutCodes(screen, 5, 1, {219, 219, 0, 223, 157, 1, 255, 32});  // code 0 is a blank, 255 is not
    Put(screen, 25, 80, "x");
    EXPECT_EQ(ScreenReading(screen), "  Hi there\n██ ▀¥☺\u00A0\n" + std::string(79, ' ') + "x");
    // The cursor's line comes only once the cursor is visible, after the last row. "Hi there"
    // fills columns 3 to 10, so column 11 is the cell just after it.
    screen.cursorVisible = true;
    screen.cursorRow = 2;
    screen.cursorCol = 11;
    EXPECT_EQ(ScreenReading(screen),
              "  Hi there\n██ ▀¥☺\u00A0\n" + std::string(79, ' ') + "x\nThe cursor: row 2, column 11.");
    screen.cursorShape = CursorShape::Block;
    EXPECT_EQ(ScreenReading(screen),
              "  Hi there\n██ ▀¥☺\u00A0\n" + std::string(79, ' ') + "x\nThe cursor: row 2, column 11, inserting.");
    EXPECT_EQ(ScreenReading(Screen{}), "");
}

TEST(ScreenText, TheStartScreenReadsAsItsLinesInTheirColumns) {
    const std::string text = ScreenReading(Golden("game/data/start_screen.txt"));
    // Twenty-nine blanks put the text at column 30, and the line breaks on both sides prove that
    // nothing else stands on the row.
    EXPECT_NE(text.find("\n" + std::string(29, ' ') + "Press SPACE to start\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n" + std::string(29, ' ') + "Press P for password\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n" + std::string(20, ' ') + "For instructions read 'VUB.TXT' (Text)\n"), std::string::npos);
    EXPECT_EQ(text.find("\n\n"), std::string::npos) << "blank rows are left out";
}

TEST(ScreenText, WhatIsNewlyPrintedIsSaidAndTheLevelsPictureIsNot) {
    const Screen start = Golden("game/data/start_screen.txt");
    Screen password = start;
    Put(password, 18, 1, "Your password is...? ");

    // Compared row by row, row 21 would look new here; the expected silence means text already on
    // the screen before is not said again from another row.
    Screen titleStep;  // the maker's line climbing: the same line a row higher
    Put(titleStep, 22, 25, "Quillfen Present...");
    Screen titleNext;
    Put(titleNext, 21, 25, "Quillfen Present...");
    Screen logo = titleNext;  // a row of the logo's blocks alone
    PutCodes(logo, 22, 15, {219, 219, 219, 32, 219});

    const Screen level1 = Golden("level1/data/first_frame.txt");
    Screen heroMoved = level1;
    heroMoved.at(4, 1).code = kBlank;
    // The hero is a letter, so leaving out block characters alone would not keep his steps quiet.
    heroMoved.at(4, 2).code = 'X';
    // Built on heroMoved, not on level1, so that the energy bar is the only difference between
    // that pair.
    Screen energyLost = heroMoved;
    // "ENERGY:" takes columns 1 to 7, so the bar starts at 8. Its third block is blanked, and the
    // whole row is then said with two blocks, "ENERGY:██".
    PutCodes(energyLost, 22, 8, {219, 219, 32});

    const Screen level2 = Golden("game/data/level2_first_frame_password.txt");
    Screen rockRolled = level2;
    rockRolled.at(14, 48).code = kBlank;
    rockRolled.at(14, 47).code = 'O';
    Screen billHit = rockRolled;
    PutCodes(billHit, 3, 15, {219, 219, 32});

    Screen whoops;
    Put(whoops, 1, 1, "WHOOPS!");

    const struct {
        const char* what;
        // One row binds this to a temporary from Golden. Brace-initialising the struct keeps that
        // screen alive as long as the table; a constructor taking the reference would leave it
        // dangling.
        const Screen& before;
        const Screen& now;
        std::vector<PrintedLine> said;
    } cases[] = {
        {"the same screen", start, start, {}},
        {"the password prompt", start, password, {{18, "Your password is...?"}}},
        {"a line that moved", titleStep, titleNext, {}},
        {"a picture of blocks", titleNext, logo, {}},
        {"the hero's step", level1, heroMoved, {}},
        {"a status line changed", heroMoved, energyLost, {{22, "ENERGY:██"}}},
        {"a rock's roll", level2, rockRolled, {}},
        {"Bill's status line", rockRolled, billHit, {{3, "BILL'S ENERGY:██"}}},
        {"the level's status lines when it starts",
         Golden("game/data/level1_card.txt"),
         level1,
         {{21, "LIVES:███"}, {22, "ENERGY:███"}, {23, "MIKE'S ENERGY:███"}}},
        {"the game over", energyLost, whoops, {{1, "WHOOPS!"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(NewlyPrinted(c.before, c.now), c.said) << c.what;
}

TEST(ScreenText, TheReaderTakesAPictureOnlyWhenItsTextChanged) {
    ScreenReader reader;
    Screen screen = Golden("game/data/sound_question.txt");
    EXPECT_TRUE(reader.take(screen)) << "the first picture is read whole";
    EXPECT_TRUE(reader.news().empty()) << "and says nothing of its own";
    EXPECT_EQ(reader.stage(), "Sound question");
    EXPECT_FALSE(reader.take(screen));
    screen.colour = 4;  // a colour in force is not text
    EXPECT_FALSE(reader.take(screen));
    // No cell changes here, yet the picture counts as new, because the cursor's line is part of
    // the reading.
    screen.cursorVisible = true;
    screen.cursorRow = 11;
    screen.cursorCol = 14;
    EXPECT_TRUE(reader.take(screen));
    screen.cursorCol = 15;
    EXPECT_TRUE(reader.take(screen)) << "the cursor moved along the typed line";
    EXPECT_NE(reader.reading().find("The cursor: row 11, column 15."), std::string::npos);
    screen.cursorShape = CursorShape::Block;
    EXPECT_TRUE(reader.take(screen)) << "insert mode turned on";
    EXPECT_NE(reader.reading().find("The cursor: row 11, column 15, inserting."), std::string::npos);
    // The cursor stays at column 15, so the typed letter is the only change and its row the only
    // news.
    Put(screen, 11, 14, "y");
    EXPECT_TRUE(reader.take(screen));
    ASSERT_EQ(reader.news().size(), 1u);
    EXPECT_EQ(reader.news()[0].row, 11);
    // Forgetting drops the picture compared against, so the next take acts like a first one: it is
    // accepted though nothing changed, and it has no news.
    reader.forget();
    EXPECT_TRUE(reader.take(screen)) << "forgotten, the same picture is read whole again";
    EXPECT_TRUE(reader.news().empty());
    EXPECT_EQ(reader.reading(), ScreenReading(screen));
}

TEST(ScreenText, TheReaderHandsOnOnlyTheRowsWhoseTextChanged) {
    ScreenReader reader;
    Screen screen = Golden("level1/data/first_frame.txt");
    ASSERT_TRUE(reader.take(screen));
    ASSERT_EQ(reader.changedRows().size(), static_cast<std::size_t>(kRows)) << "the first picture: every row";
    // The list counts from 0 and rows from 1, so entry 3 is row 4. The size is asserted first
    // because a short list would be read past its end.
    EXPECT_EQ(reader.changedRows()[3], (PrintedLine{4, RowReading(screen, 4)}));
    EXPECT_EQ(reader.changedRows()[0], (PrintedLine{1, ""})) << "a blank row, as blank";

    // Two cells change in one row and give one entry. The same step is no news to NewlyPrinted,
    // but the row's text did change, so it must be handed on.
    screen.at(4, 1).code = kBlank;  // the hero's step
    screen.at(4, 2).code = 'X';
    ASSERT_TRUE(reader.take(screen));
    ASSERT_EQ(reader.changedRows().size(), 1u);
    EXPECT_EQ(reader.changedRows()[0].row, 4);
    EXPECT_EQ(reader.stage(), "Level 1");

    screen.at(24, 80).code = 0;  // a blank of another code: other cells, the same text
    EXPECT_FALSE(reader.take(screen));
    // A refused take empties the list; row 4 from the take before must not be handed on twice.
    EXPECT_TRUE(reader.changedRows().empty());
    EXPECT_EQ(reader.reading(), ScreenReading(screen));
}

}  // namespace
}  // namespace grumwold
