// The setup prompts and the start screen, run behind the real title sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "frontend/frontend.hpp"
#include "scenario.hpp"

namespace grumwold {
namespace {

using namespace scenario;

// Runs the title sequence, the setup prompts and the start screen on a headless host with a
// virtual clock, then checks the game state, the tones and the screen left in TheConsole(). Keys
// arrive in one of two ways: queued at a fixed time while the title still runs, or from a Script
// that types each step's keys once the screen that step waits for is showing. Snapshot conditions
// are set before the run, because the screens they catch are gone by its end. The helper here is
// the common first half of each run; the password tests call StartScreen after it in the same run,
// with the same GameState.
void TitleAndSetup(GameState& game) {
    OpenScreen();
    ClearScreen();
    TitleSequence();
    SetupPrompts(game);
}

// ---- Speed menu ------------------------------------------------------------

struct MenuCase {
    // Becomes the suffix of the test's name, so googletest needs it to be unique within the suite
    // and made of letters and digits.
    const char* name;
    std::vector<KeyText> typedDuringTitle;  // the menu's choice and, for "3", the multiplier
    Real multiplier;
};

class SpeedMenu : public ::testing::TestWithParam<MenuCase> {};

// Nothing here reacts to the screen: the keys are typed ahead, and the prompts must find them in
// the queue in the right order.
TEST_P(SpeedMenu, SetsTheMultiplierAndClearsTheMenu) {
    const MenuCase& c = GetParam();
    HeadlessHost host;
    for (const KeyText& key : c.typedDuringTitle) host.typeAt(2'000'000, key);
    // Queued after the menu's keys so that it answers the sound question. In the "3" cases the
    // Enter before it has already closed the multiplier entry.
    for (const KeyText& key : Typed("n\r")) host.typeAt(2'000'000, key);
    GameState game;
    const HeadlessRun run = RunOnHeadless(host, [&] { TitleAndSetup(game); });
    ASSERT_TRUE(run.finished);
    // Exact comparison works because the expected values, 0, 1, 0.5 and -2, have exact binary
    // forms. A case such as 0.1 would depend on how the typed text is rounded.
    EXPECT_EQ(game.speedMultiplier, c.multiplier);
    EXPECT_EQ(game.soundAnswer, "n");

    const Screen& screen = TheConsole().screen;
    EXPECT_TRUE(ShowsAt(screen, 11, 1, "Sound (Y/N)? n"));
    EXPECT_TRUE(ShowsAt(screen, 12, 35, "Grumwold"));
    EXPECT_EQ(screen.at(12, 35).colour, 15);
    // The menu's rows must be blank again, while the sound question on row 11 stays.
    for (int row = 13; row <= 16; ++row) EXPECT_TRUE(RowIsBlank(screen, row)) << "row " << row;
    EXPECT_EQ(screen.cursorRow, 13);
    EXPECT_EQ(screen.cursorCol, 1);
    EXPECT_EQ(screen.colour, 15);
    EXPECT_TRUE(host.tones().empty());
}

// In "30.5\r" the 3 picks the menu entry and 0.5 is the multiplier. An empty entry counts as 0 and
// a negative one is taken as typed. Keys that are no menu choice are passed over until the 2
// arrives.
INSTANTIATE_TEST_SUITE_P(Choices, SpeedMenu,
                         ::testing::Values(MenuCase{"one", Typed("1"), 0}, MenuCase{"two", Typed("2"), 1},
                                           MenuCase{"otherKeysDropped", {"x", "9", ScanKey(scan::kUp), " ", "2"}, 1},
                                           MenuCase{"definableHalf", Typed("30.5\r"), 0.5f},
                                           MenuCase{"definableEmpty", Typed("3\r"), 0},
                                           MenuCase{"definableNegative", Typed("3-2\r"), -2}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SetupScreens, MenuAndSoundQuestion) {
    HeadlessHost host;
    Script script;
    script.then(kSpeedMenu, Typed("2")).then(kSoundQuestion, Typed("n\r"));
    // The lambda holds the script by reference, so the script has to outlive the run.
    host.setPlayer([&](const Screen& screen, Micros, KeyQueue& keys) { script.play(screen, keys); });
    host.snapshotWhen("menu", kSpeedMenu);
    host.snapshotWhen("sound", kSoundQuestion);
    GameState game;
    RunOnHeadless(host, [&] { TitleAndSetup(game); });
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(MatchesGolden(host.snapshot("menu"), "menu"));
    EXPECT_TRUE(MatchesGolden(host.snapshot("sound"), "sound_question"));
}

// A refused entry moves the prompt from row 16 to row 19, beyond the rows that are cleared
// afterwards.
TEST(SetupScreens, RefusedMultiplierLeavesItsLinesBelowTheClearedRows) {
    HeadlessHost host;
    Script script;
    // The two multiplier steps wait for the same text and differ only in the row, which keeps
    // "2.5" from being typed at the first prompt.
    script.then(kSpeedMenu, Typed("3"))
        .then(Shows(16, 1, "Enter multiplier (1=286/386): "), Typed("abc\r"))
        .then(Shows(19, 1, "Enter multiplier (1=286/386): "), Typed("2.5\r"))
        .then(kSoundQuestion, Typed("n\r"));
    host.setPlayer([&](const Screen& screen, Micros, KeyQueue& keys) { script.play(screen, keys); });
    host.snapshotWhen("refused", Shows(19, 1, "Enter multiplier (1=286/386): "));
    GameState game;
    RunOnHeadless(host, [&] { TitleAndSetup(game); });
    EXPECT_TRUE(MatchesGolden(host.snapshot("refused"), "refused_multiplier"));
    EXPECT_EQ(game.speedMultiplier, 2.5f);
    const Screen& screen = TheConsole().screen;
    // Clearing reaches rows 16 and 17, so the first prompt goes, but "Redo from start" and the
    // second prompt with its answer stay on rows 18 and 19.
    EXPECT_TRUE(RowIsBlank(screen, 16));
    EXPECT_TRUE(RowIsBlank(screen, 17));
    EXPECT_TRUE(ShowsAt(screen, 18, 1, "Redo from start"));
    EXPECT_TRUE(ShowsAt(screen, 19, 1, "Enter multiplier (1=286/386): 2.5"));
}

// ---- Sound question and title tune ------------------------------------------

struct SoundCase {
    const char* name;
    const char* typed;
    const char* answer;
    // Whether the tune is expected; it follows from the whole answer, so "yes" is false although
    // it begins with y.
    bool on;
};

class SoundQuestion : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundQuestion, PlaysTheTitleTuneOnlyForYOrLowerY) {
    const SoundCase& c = GetParam();
    HeadlessHost host;
    Script script;
    // The empty case sends a bare Enter.
    script.then(kSpeedMenu, Typed("2")).then(kSoundQuestion, Typed(std::string(c.typed) + "\r"));
    host.setPlayer([&](const Screen& screen, Micros, KeyQueue& keys) { script.play(screen, keys); });
    GameState game;
    RunOnHeadless(host, [&] { TitleAndSetup(game); });
    EXPECT_EQ(game.soundAnswer, c.answer);
    const std::vector<Tone>& tones = host.tones();
    if (!c.on) {
        EXPECT_TRUE(tones.empty());
        // The checks below read the first and last tone, which an empty list does not have.
        return;
    }
    // Eleven strings of 100 notes in all, 19 seconds with the last note's silent
    // eighth (1/64 second after its sixteenth) still to come.
    ASSERT_EQ(tones.size(), 100u);
    EXPECT_EQ(tones.front().hz, 262);  // C of octave 2
    EXPECT_EQ(tones.back().hz, 523);   // C of octave 3, after two "<"
    // From the first tone's start to the last tone's end: 19,000,000 - 15,625 = 18,984,375
    // microseconds.
    EXPECT_EQ(tones.back().start + tones.back().length - tones.front().start, 19'000'000u - 15'625u);
    // The title is on the screen before the tune starts.
    EXPECT_TRUE(ShowsAt(TheConsole().screen, 12, 35, "Grumwold"));
}

// A blank before the y is dropped from the stored answer, while the letter's case is kept.
INSTANTIATE_TEST_SUITE_P(Answers, SoundQuestion,
                         ::testing::Values(SoundCase{"capitalY", "Y", "Y", true}, SoundCase{"smallY", "y", "y", true},
                                           SoundCase{"blankThenY", " y", "y", true},
                                           SoundCase{"yes", "yes", "yes", false}, SoundCase{"n", "N", "N", false},
                                           SoundCase{"empty", "", "", false}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Start screen and password ----------------------------------------------

struct PasswordCase {
    const char* name;
    const char* openKey;
    const char* typed;
    bool accepted;
};

class Password : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(Password, OnlyTheThreeSpellingsLeadToLevelTwo) {
    const PasswordCase& c = GetParam();
    HeadlessHost host;
    Script script;
    // On the start screen "x" and "2" must do nothing; only the case's own key brings up the
    // password prompt that the last step waits for.
    script.then(kSpeedMenu, Typed("2"))
        .then(kSoundQuestion, Typed("n\r"))
        .then(kStartScreen, {"x", "2", c.openKey})
        .then(kPasswordPrompt, Typed(std::string(c.typed) + "\r"));
    // Both outcomes write on row 19, so the script needs a different last step for each. After a
    // refusal the x must be ignored and the SPACE goes on.
    if (c.accepted) {
        script.then(Shows(19, 1, "LEVEL 2"), Typed(" "));
    } else {
        script.then(Shows(20, 1, "You will start at level 1. UNDERSTAND?"), Typed("x "));
    }
    host.setPlayer([&](const Screen& screen, Micros, KeyQueue& keys) { script.play(screen, keys); });
    // Set for accepted cases too, where it has to stay null.
    host.snapshotWhen("refusal", Shows(19, 1, "INCORRECT PASSWORD"));
    GameState game;
    // This is also the value the refused cases expect, so it is the check on run.finished that
    // shows StartScreen returned.
    StartChoice choice = StartChoice::Level1;
    const HeadlessRun run = RunOnHeadless(host, [&] {
        TitleAndSetup(game);
        choice = StartScreen(game);
    });
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(script.done());
    const Screen& screen = TheConsole().screen;
    if (c.accepted) {
        EXPECT_EQ(choice, StartChoice::Level2);
        // Accepting the password fills both bars to 3; a refusal leaves them at 0.
        EXPECT_EQ(game.lives, 3);
        EXPECT_EQ(game.energy, 3);
        for (int row = 1; row <= 25; ++row) EXPECT_TRUE(RowIsBlank(screen, row)) << "row " << row;
        EXPECT_EQ(screen.cursorRow, 1);
        EXPECT_EQ(screen.cursorCol, 1);
        EXPECT_EQ(host.snapshot("refusal"), nullptr);
    } else {
        EXPECT_EQ(choice, StartChoice::Level1);
        EXPECT_EQ(game.lives, 0);
        EXPECT_EQ(game.energy, 0);
        // Must be an ASSERT, since the next line dereferences the snapshot.
        ASSERT_NE(host.snapshot("refusal"), nullptr);
        EXPECT_EQ(host.snapshot("refusal")->at(19, 1).colour, 12);
        EXPECT_TRUE(ShowsAt(screen, 19, 1, "INCORRECT PASSWORD"));
        EXPECT_TRUE(ShowsAt(screen, 20, 1, "You will start at level 1. UNDERSTAND?"));
        EXPECT_TRUE(ShowsAt(screen, 14, 30, "Press SPACE to start"));  // nothing is cleared
    }
}

// Blanks and quotes around the word are ignored, but what remains must be exactly GLOP, glop or
// Glop. Comparing without regard to case would wrongly accept "gLOP" and "GLOp", and comparing
// only the beginning would accept "GLOPS".
INSTANTIATE_TEST_SUITE_P(
    Entries, Password,
    ::testing::Values(PasswordCase{"capitals", "P", "GLOP", true}, PasswordCase{"small", "p", "glop", true},
                      PasswordCase{"initialCapital", "p", "Glop", true},
                      PasswordCase{"blanksAround", "P", "  GLOP  ", true},
                      PasswordCase{"quoted", "p", "\"glop\"", true}, PasswordCase{"otherMix", "p", "gLOP", false},
                      PasswordCase{"lastLetterSmall", "P", "GLOp", false}, PasswordCase{"empty", "p", "", false},
                      PasswordCase{"longer", "p", "GLOPS", false}, PasswordCase{"twice", "P", "glop glop", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(StartScreen, ScreensOfThePasswordPath) {
    HeadlessHost host;
    Script script;
    script.then(kSpeedMenu, Typed("2"))
        .then(kSoundQuestion, Typed("n\r"))
        .then(kStartScreen, Typed("p"))
        .then(kPasswordPrompt, Typed("glop\r"));
    bool sawLevel2Lines = false;
    // Doubles as the flag that keeps the SPACE from being pushed at more than one sync.
    int linesWhenSpaceTyped = 0;
    host.setPlayer([&](const Screen& screen, Micros, KeyQueue& keys) {
        script.play(screen, keys);
        // SPACE once the lines fill rows 1 to 23.
        int lines = 0;
        // Row 24 is counted as well, so a line standing there would make the total differ from 23
        // when rows 1 to 23 are full.
        for (int row = 1; row <= 24; ++row) lines += ShowsAt(screen, row, 1, "LEVEL 2") ? 1 : 0;
        if (lines > 0) sawLevel2Lines = true;
        if (lines == 23 && linesWhenSpaceTyped == 0 && RowIsBlank(screen, 24)) {
            linesWhenSpaceTyped = lines;
            keys.push(" ");
        }
    });
    host.snapshotWhen("start", kStartScreen);
    host.snapshotWhen("stream", [](const Screen& screen) {
        for (int row = 1; row <= 23; ++row) {
            if (!ShowsAt(screen, row, 1, "LEVEL 2")) return false;
        }
        return true;
    });
    GameState game;
    StartChoice choice = StartChoice::Level1;
    const HeadlessRun run = RunOnHeadless(host, [&] {
        TitleAndSetup(game);
        choice = StartScreen(game);
    });
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(sawLevel2Lines);
    EXPECT_EQ(choice, StartChoice::Level2);
    EXPECT_TRUE(MatchesGolden(host.snapshot("start"), "start_screen"));
    const Screen* stream = host.snapshot("stream");
    EXPECT_TRUE(MatchesGolden(stream, "level2_stream"));
    // A failed EXPECT does not end the test, so a stream that was never caught would get this far
    // as a null pointer.
    if (stream != nullptr) {
        EXPECT_EQ(stream->cursorRow, 24);
        EXPECT_EQ(stream->cursorCol, 1);
    }
}

// Each waiting key is used up by one line, and only SPACE ends the lines, so the largest number
// seen at once tells how many keys were read.
TEST(StartScreen, KeysTypedDuringTheLevel2LinesCostOneLineEach) {
    HeadlessHost host;
    Script script;
    script.then(kSpeedMenu, Typed("2"))
        .then(kSoundQuestion, Typed("n\r"))
        .then(kStartScreen, Typed("P"))
        .then(kPasswordPrompt, Typed("GLOP\r"))
        .then(Shows(19, 1, "LEVEL 2"), Typed("abc "));
    int mostLines = 0;
    host.setPlayer([&](const Screen& screen, Micros, KeyQueue& keys) {
        script.play(screen, keys);
        int lines = 0;
        for (int row = 1; row <= 24; ++row) lines += ShowsAt(screen, row, 1, "LEVEL 2") ? 1 : 0;
        // The maximum is kept during the run because an accepted password ends with a cleared
        // screen, which leaves nothing to count.
        mostLines = std::max(mostLines, lines);
    });
    GameState game;
    RunOnHeadless(host, [&] {
        TitleAndSetup(game);
        StartScreen(game);
    });
    // The first line, then one for each of a, b and c; the SPACE ends the lines.
    EXPECT_EQ(mostLines, 4);
}

}  // namespace
}  // namespace grumwold
