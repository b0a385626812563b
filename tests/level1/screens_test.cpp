// What level 1 puts on the screen: the first frame, the status bars, the scripted
// sequences and the game over, and what it does with fields out of their range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/game_over.hpp"
#include "common/status_bar.hpp"
#include "console/costs.hpp"
#include "console/screen.hpp"
#include "level1/frame.hpp"
#include "level1/frame_runner.hpp"
#include "level1/level1.hpp"
#include "platform/headless/golden.hpp"
#include "support/case_names.hpp"
#include "support/golden_files.hpp"

namespace grumwold::test {
namespace {

// PlayLevel1 is cut off at its first sync and does not return, so the run ends unfinished and the
// frame is read from the named snapshot. The pointer is asserted before the two checks that read
// through it.
TEST(FirstFrame, MatchesTheMapAndTheActorsAtTheirStartingPlaces) {
    HeadlessHost host;
    // The first sync of the level is the first frame's key read, right after its
    // draw phase; the deadline then stops the run.
    host.snapshotWhen("first", [](const Screen&) { return true; });
    host.setDeadline(0);
    const HeadlessRun run = RunOnHeadless(host, [] {
        GameState game;
        PlayLevel1(game);
    });
    EXPECT_FALSE(run.finished);
    const Screen* first = host.snapshot("first");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(MatchesGoldenFile(first, GRUMWOLD_TEST_DATA "/first_frame.txt"));
    EXPECT_EQ(first->colour, 14);  // left in force for the frame update
}

// A drawn value and what it must leave in a place that already holds a bar of 3. The earlier bar
// matters: it shows whether a shorter bar wipes the surplus cells, and whether a value that draws
// nothing leaves the old cells alone.
struct BarCase {
    int value;
    std::vector<int> cells;  // columns 7-9 after a bar of 3 was drawn there
    // True when the cursor must end at the start of the next row, (22, 1); false when it must
    // still be at (21, 7), where the test put it, because nothing was printed.
    bool endsLine;
};

class Bar : public ::testing::TestWithParam<BarCase> {};

TEST_P(Bar, DrawsOverTheLastBarInPlace) {
    const BarCase& c = GetParam();
    HeadlessHost host;
    RunOnHeadless(host, [&] {
        SetColor(12);
        SetCursor(21, 7);
        StatusBar(3);
        SetCursor(21, 7);
        StatusBar(c.value);
        const Screen& s = TheConsole().screen;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s.at(21, 7 + i).code, c.cells[static_cast<std::size_t>(i)]) << "column " << 7 + i;
        }
        // No value may reach a fourth column; this is the cell a bar of 4 would fill.
        EXPECT_EQ(s.at(21, 10).code, kBlank);
        if (c.endsLine) {
            EXPECT_EQ(s.cursorRow, 22);
            EXPECT_EQ(s.cursorCol, 1);
        } else {
            EXPECT_EQ(s.cursorRow, 21);
            EXPECT_EQ(s.cursorCol, 7);
        }
    });
}

// Values 1 to 3 write three cells, solid ones first and then blanks: 2 gives 219, 219, 32. The
// values 0, 4 and -1 write nothing, so the three solid cells of the earlier bar stay and the
// cursor does not move.
INSTANTIATE_TEST_SUITE_P(StatusBar, Bar,
                         ::testing::Values(BarCase{3, {219, 219, 219}, true}, BarCase{2, {219, 219, 32}, true},
                                           BarCase{1, {219, 32, 32}, true}, BarCase{0, {219, 219, 219}, false},
                                           BarCase{4, {219, 219, 219}, false}, BarCase{-1, {219, 219, 219}, false}),
                         [](const auto& row) { return "value" + test::NumberInName(row.param.value); });

// Every sync of a sequence, with the screen as it stood during the pause.
struct Pause {
    // Virtual clock at the sync; differences between two of these give the time between pauses.
    Micros at;
    // A copy, not a reference: the console's own screen goes on changing after the sync.
    Screen screen;
};

// A player that only watches and presses no key. It holds the vector by reference, so the vector
// must live as long as the player can be called. Recording begins when the player is set, so tests
// that count pauses set it after their own setup.
HeadlessHost::Player Recorder(std::vector<Pause>& pauses) {
    return [&pauses](const Screen& s, Micros now, KeyQueue&) { pauses.push_back(Pause{now, s}); };
}

// Ready to board: the platform resting at 16 and the hero on 16 of the given row.
GameState AtTheGap(int row, int platformCol) {
    GameState game = StartOfLevel();
    game.playerRow = row;
    game.playerCol = 16;
    game.platformCol = platformCol;
    // Column 70 lies well to the right of columns 16 to 31, where the sequences move the hero, so
    // this enemy is not drawn in the cells under test.
    game.granny2Col = 70;
    // Puts the hero and the platform on the screen first, so that the blanks checked later prove
    // that the sequence erased them.
    DrawPhase(game);
    return game;
}

// Compares code and colour together, so an X in another colour does not count as the hero.
bool HeroAt(const Screen& s, int row, int col) { return s.at(row, col) == (Cell{'X', 13}); }

// The platform is three cells wide on row 15, and `col` is its left end. Cells on either side are
// not looked at, so a trail left behind needs a check of its own.
bool PlatformAt(const Screen& s, int col) {
    for (int c = col; c < col + 3; ++c) {
        if (!(s.at(15, c) == Cell{223, 13})) return false;
    }
    return true;
}

class Ride : public ::testing::TestWithParam<int> {};

// The parameter is the row the hero boards from. The whole ride is drawn on that row, yet the
// state must end at row 14, column 40, in both cases; running it from 12 as well as 14 tells the
// two apart.
TEST_P(Ride, ShowsTheHeroAndThePlatformDuringEveryPause) {
    const int row = GetParam();
    HeadlessHost host;
    std::vector<Pause> pauses;
    GameState game;
    RunOnHeadless(host, [&] {
        game = AtTheGap(row, 16);
        host.setPlayer(Recorder(pauses));
        PlatformRide(game);
    });
    // Eleven steps on the platform, four walking on: fifteen pauses.
    ASSERT_EQ(pauses.size(), 15u);
    // Hero and platform move right together, one column a pause. At pause 0 both are at 17 with
    // column 16 blank behind them; at pause 10 both are at 27 with column 26 blank.
    for (int i = 0; i < 11; ++i) {
        const Screen& s = pauses[static_cast<std::size_t>(i)].screen;
        EXPECT_TRUE(HeroAt(s, row, 17 + i)) << "ride pause " << i;
        EXPECT_TRUE(PlatformAt(s, 17 + i)) << "ride pause " << i;
        EXPECT_EQ(s.at(row, 16 + i).code, kBlank) << "ride pause " << i;
        EXPECT_EQ(s.at(15, 16 + i).code, kBlank) << "ride pause " << i;
    }
    // The platform now stays at 27 while the hero walks on alone over columns 28 to 31, at pauses
    // 11 to 14.
    for (int i = 0; i < 4; ++i) {
        const Screen& s = pauses[static_cast<std::size_t>(11 + i)].screen;
        EXPECT_TRUE(HeroAt(s, row, 28 + i)) << "walk pause " << i;
        EXPECT_EQ(s.at(row, 27 + i).code, kBlank) << "walk pause " << i;
        EXPECT_TRUE(PlatformAt(s, 27)) << "walk pause " << i;
    }
    // The last image of the hero is wiped as well, although the state has already moved him on to
    // column 40, where this test expects no drawing.
    EXPECT_EQ(TheConsole().screen.at(row, 31).code, kBlank);
    EXPECT_EQ(game.playerRow, 14);
    EXPECT_EQ(game.playerCol, 40);
    EXPECT_EQ(game.platformCol, 27);
}

INSTANTIATE_TEST_SUITE_P(Level1, Ride, ::testing::Values(14, 12),
                         [](const auto& row) { return "row" + std::to_string(row.param); });

// The platform waits at 20, covering columns 20 to 22, so column 16 is open beneath the hero. The
// twenty pauses are four falling steps over rows 15 to 18, one rest on row 18 and the fifteen of a
// full ride. That ride starts from column 16 on row 14, wherever the platform stood before.
TEST(Fall, ShowsTheHeroFallingDuringEveryPauseThenRidesAcross) {
    HeadlessHost host;
    std::vector<Pause> pauses;
    RunOnHeadless(host, [&] {
        GameState game = AtTheGap(14, 20);
        host.setPlayer(Recorder(pauses));
        SpikeFall(game);
    });
    ASSERT_EQ(pauses.size(), 4u + 1u + 15u);
    for (int i = 0; i < 4; ++i) {
        const Screen& s = pauses[static_cast<std::size_t>(i)].screen;
        EXPECT_TRUE(HeroAt(s, 15 + i, 16)) << "fall pause " << i;
        EXPECT_EQ(s.at(14 + i, 16).code, kBlank) << "fall pause " << i;
    }
    EXPECT_TRUE(HeroAt(pauses[4].screen, 18, 16));  // resting above the spikes
    EXPECT_TRUE(HeroAt(pauses[5].screen, 14, 17));
    EXPECT_EQ(pauses[5].screen.at(18, 16).code, kBlank);
    // The ride's blanks wipe the platform's old image on its way.
    const Screen& end = TheConsole().screen;
    for (int col = 16; col <= 26; ++col) EXPECT_EQ(end.at(15, col).code, kBlank) << col;
    EXPECT_TRUE(PlatformAt(end, 27));
}

// Virtual time of a sequence at a multiplier; the writes cost the same at any
// multiplier, so the difference between two multipliers is the pauses alone.
template <class Sequence>
Micros SequenceTime(Real multiplier, int platformCol, Sequence sequence) {
    HeadlessHost host;
    Micros spent = 0;
    RunOnHeadless(host, [&] {
        GameState game = AtTheGap(14, platformCol);
        game.speedMultiplier = multiplier;
        const Micros start = TheConsole().now;
        sequence(game);
        spent = TheConsole().now - start;
    });
    return spent;
}

// A delay of 100 takes 100 passes at multiplier 1 and still one pass at 0, so each contributes 99
// to the difference. The ride gives 15 * 99 = 1485 passes; the fall gives 4 * 149 + 499 = 1095 and
// then the ride's 1485, in all 2580.
TEST(SequencePauses, RideMakesFifteenDelaysOf100AndTheFallFourOf150AndOneOf500) {
    const Micros ride1 = SequenceTime(1, 16, PlatformRide);
    const Micros ride0 = SequenceTime(0, 16, PlatformRide);
    EXPECT_EQ(ride1 - ride0, 15 * 99 * kPassMicros);
    const Micros fall1 = SequenceTime(1, 20, SpikeFall);
    const Micros fall0 = SequenceTime(0, 20, SpikeFall);
    EXPECT_EQ(fall1 - fall0, (4 * 149 + 499 + 15 * 99) * kPassMicros);
}

// On the bomb, as the draw phase leaves it: colour 14 in force.
GameState OnTheBomb(Real multiplier) {
    // Column 60 keeps the mark, which goes on row 19 in Mike's column, well away from the hero at
    // column 41. DrawPhase comes last because it must draw these places and leave its colour
    // behind.
    GameState game = StartOfLevel();
    game.speedMultiplier = multiplier;
    game.playerRow = 17;
    game.playerCol = 41;
    game.mikeCol = 60;
    DrawPhase(game);
    return game;
}

// The multiplier, and the passes that Delay(3000) must take at it: 1 at multiplier 0, 3000 at 1,
// and 3000 * 2.5 = 7500 at 2.5.
class MikePauses : public ::testing::TestWithParam<std::pair<Real, Micros>> {};

TEST_P(MikePauses, FixedPauseIsUnscaledAndTheDelayIs3000) {
    const Real multiplier = GetParam().first;
    const Micros delayPasses = GetParam().second;
    HeadlessHost host;
    std::vector<Pause> pauses;
    Micros start = 0;
    // Syncs one and two are the two pauses, and the third is the first key poll on the victory
    // screen. SPACE is pressed at the fourth, so pauses[2] shows the screen while the wait is
    // still unanswered. Without that key the wait would go on polling.
    host.setPlayer([&](const Screen& s, Micros now, KeyQueue& keys) {
        pauses.push_back(Pause{now, s});
        if (pauses.size() == 4) keys.push(" ");
    });
    GameState game;
    RunOnHeadless(host, [&] {
        game = OnTheBomb(multiplier);
        start = TheConsole().now;
        MikeDefeated(game);
    });
    ASSERT_GE(pauses.size(), 4u);
    // The mark, then 1501 passes whatever the multiplier.
    const Screen& marked = pauses[0].screen;
    EXPECT_EQ(marked.at(19, 60), (Cell{'#', 14}));
    EXPECT_TRUE(HeroAt(marked, 17, 41));
    // At the mark the boss bar is still drawn; it is blanked only after this first pause.
    EXPECT_EQ(marked.at(23, 15).code, kBlockCode);
    // One cursor move and one print of a single character, then the fixed 1501 passes. Delay's
    // scaling plays no part, so the same figure holds for all three parameters.
    EXPECT_EQ(pauses[0].at - start, kSetCursorMicros + kPrintMicros + kPrintCharMicros + 1501 * kPassMicros);
    // The boss bar blanked, then Delay(3000).
    const Screen& blanked = pauses[1].screen;
    for (int col = 15; col <= 17; ++col) EXPECT_EQ(blanked.at(23, col).code, kBlank);
    EXPECT_EQ(blanked.at(19, 60).code, '#');
    EXPECT_EQ(pauses[1].at - pauses[0].at,
              kSetCursorMicros + kPrintMicros + 3 * kPrintCharMicros + delayPasses * kPassMicros);
    EXPECT_EQ(game.mikeEnergy, 0);
    // The victory screen, in the colour still in force.
    const Screen& victory = pauses[2].screen;
    EXPECT_EQ(RowText(victory, 1).substr(0, 9), "ALRIGHT! ");
    EXPECT_EQ(RowText(victory, 2).substr(0, 15), "Press space... ");
    EXPECT_EQ(victory.at(1, 1).colour, 14);
    EXPECT_EQ(victory.at(2, 14).colour, 14);
    for (int row = 3; row <= 25; ++row) EXPECT_EQ(RowText(victory, row), std::string(80, ' ')) << row;
    // Cleared once SPACE is read.
    EXPECT_EQ(ScreenToGolden(TheConsole().screen), ScreenToGolden(Screen{}));
}

INSTANTIATE_TEST_SUITE_P(Level1, MikePauses,
                         ::testing::Values(std::pair<Real, Micros>{0, 1}, std::pair<Real, Micros>{1, 3000},
                                           std::pair<Real, Micros>{2.5f, 7500}),
                         [](const auto& row) { return "multiplier" + test::NumberInName(row.param.first); });

// The two pauses must take nothing from the queue. The wait then reads "a", the return key and
// SPACE, one a sync, and stops, so "q" remains for whatever reads keys next.
TEST(MikeDefeated, ASpaceAlreadyQueuedEndsTheWaitAtOnceOtherKeysAreDropped) {
    HeadlessHost host;
    int syncs = 0;
    std::size_t left = 0;
    RunOnHeadless(host, [&] {
        GameState game = OnTheBomb(1);
        for (const char* key : {"a", "\r", " ", "q"}) TheConsole().keys.push(key);
        // The host's count runs over the whole run, so the count before the call is subtracted.
        const int before = host.syncs();
        MikeDefeated(game);
        syncs = host.syncs() - before;
        left = TheConsole().keys.size();
        EXPECT_EQ(TheConsole().keys.pop(), "q");
    });
    // The two pauses, then one poll for each key up to the SPACE.
    EXPECT_EQ(syncs, 2 + 3);
    EXPECT_EQ(left, 1u);
}

// A full level frame is drawn first, so the blank rows show that GameOver clears the screen, and
// the colour 14 on the text is the one the draw phase left in force.
TEST(GameOver, WhoopsAloneAtTheTopLeftInTheColourInForce) {
    HeadlessHost host;
    RunOnHeadless(host, [&] {
        GameState game = StartOfLevel();
        DrawPhase(game);
        const int polls = host.syncs();
        GameOver();
        const Screen& s = TheConsole().screen;
        EXPECT_EQ(RowText(s, 1), "WHOOPS!" + std::string(73, ' '));
        for (int col = 1; col <= 7; ++col) EXPECT_EQ(s.at(1, col).colour, 14);
        for (int row = 2; row <= 25; ++row) EXPECT_EQ(RowText(s, row), std::string(80, ' ')) << row;
        EXPECT_EQ(host.syncs(), polls);  // it reads no key
    });
}

// Fields out of their range: the game writes nothing off the grid, never lets the
// console hold a position to its edge, and never makes the screen scroll.
struct BadState {
    // Used as the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores.
    std::string name;
    void (*spoil)(GameState&);
    int row;  // a cell that a held position would have hit, and that stays blank
    int col;
};

class OutOfRange : public ::testing::TestWithParam<BadState> {};

// Looks at fixed landmarks: the solid rows 10 and 20 over columns 1 to 79, and two single
// characters of the map. A scroll by even one line would move them, and a stray write on one of
// them would show.
bool MapIntact(const Screen& s) {
    for (int col = 1; col <= 79; ++col) {
        if (s.at(10, col).code != kBlockCode || s.at(20, col).code != kBlockCode) return false;
    }
    return s.at(16, 42).code == 'M' && s.at(19, 16).code == '^';
}

TEST_P(OutOfRange, WritesOnlyOnTheGrid) {
    const BadState& c = GetParam();
    HeadlessHost host;
    const HeadlessRun run = RunOnHeadless(host, [&] {
        GameState game = StartOfLevel();
        c.spoil(game);
        DrawPhase(game);
        const Screen& s = TheConsole().screen;
        // Checked right after one draw phase, before any update can change the spoiled field or
        // bring something else to this cell.
        EXPECT_EQ(s.at(c.row, c.col).code, kBlank) << "(" << c.row << ", " << c.col << ")";
        // Further frames run on the same bad state, to catch a stray write made by an update or a
        // later draw. A game over ends the loop early, which is allowed.
        for (int frame = 0; frame < 5; ++frame) {
            DrawPhase(game);
            if (FrameUpdate(game) == FrameEnd::GameOver) break;
        }
        EXPECT_TRUE(MapIntact(s));
        EXPECT_EQ(RowText(s, 24), std::string(80, ' '));
    });
    EXPECT_TRUE(run.finished);
}

// The watched cell is where a clamped or wrapped position would show. Hero column 81 held to the
// edge would land on (4, 80); a platform at 79 covers 79 to 81, and its third cell would wrap to
// (16, 1). The two hero row cases also set column 10, so that the cell to watch is known.
INSTANTIATE_TEST_SUITE_P(Level1, OutOfRange,
                         ::testing::Values(BadState{"HeroColumn0", [](GameState& g) { g.playerCol = 0; }, 4, 1},
                                           BadState{"HeroColumnNegative", [](GameState& g) { g.playerCol = -5; }, 4, 1},
                                           BadState{"HeroColumn81", [](GameState& g) { g.playerCol = 81; }, 4, 80},
                                           BadState{"HeroRow0",
                                                    [](GameState& g) {
                                                        g.playerRow = 0;
                                                        g.playerCol = 10;
                                                    },
                                                    1, 10},
                                           BadState{"HeroRow26",
                                                    [](GameState& g) {
                                                        g.playerRow = 26;
                                                        g.playerCol = 10;
                                                    },
                                                    25, 10},
                                           BadState{"PlatformAt79", [](GameState& g) { g.platformCol = 79; }, 16, 1},
                                           BadState{"PlatformAt100", [](GameState& g) { g.platformCol = 100; }, 15, 80},
                                           BadState{"PlatformAtMinus1", [](GameState& g) { g.platformCol = -1; }, 2, 1},
                                           BadState{"GrannyColumn0", [](GameState& g) { g.granny1Col = 0; }, 9, 1},
                                           BadState{"GrannyColumn200", [](GameState& g) { g.granny2Col = 200; }, 14,
                                                    80},
                                           BadState{"MikeColumn100", [](GameState& g) { g.mikeCol = 100; }, 19, 80},
                                           BadState{"BabyColumnNegative",
                                                    [](GameState& g) {
                                                        g.baby1Col = -3;
                                                        // Moves the hero off the left edge of row 4, so an X
                                                        // there cannot be taken for the baby's held
                                                        // position.
                                                        g.playerCol = 10;
                                                    },
                                                    4, 1}),
                         [](const auto& row) { return row.param.name; });

// Clipping is cell by cell: columns 79 and 80 are drawn, and the cell for 81 is dropped instead of
// wrapping to the next row.
TEST(OutOfRange, PlatformAt79IsDrawnOnItsTwoCellsOnTheGrid) {
    HeadlessHost host;
    RunOnHeadless(host, [&] {
        GameState game = StartOfLevel();
        game.platformCol = 79;
        DrawPhase(game);
        const Screen& s = TheConsole().screen;
        EXPECT_EQ(s.at(15, 79), (Cell{223, 13}));
        EXPECT_EQ(s.at(15, 80), (Cell{223, 13}));
        EXPECT_EQ(s.at(16, 1).code, kBlank);
    });
}

TEST(OutOfRange, SequencesFromABadPlaceStayOnTheGrid) {
    HeadlessHost host;
    std::vector<Pause> pauses;
    const HeadlessRun run = RunOnHeadless(host, [&] {
        GameState game = StartOfLevel();
        game.playerRow = 24;
        game.playerCol = 16;
        game.platformCol = 20;
        SpikeFall(game);  // rows 25 to 28: the last three are off the grid
        const Screen& s = TheConsole().screen;
        EXPECT_TRUE(MapIntact(s));
        EXPECT_EQ(RowText(s, 24), std::string(80, ' '));
        EXPECT_EQ(RowText(s, 25), std::string(80, ' '));  // the "X" of row 25 blanked by the next step
        // Mike's mark has no cell to go to; the sequence runs on.
        game.mikeCol = 0;
        game.playerRow = 17;
        game.playerCol = 41;
        DrawPhase(game);
        // Queued beforehand because the recorder presses nothing; this SPACE is what ends the wait
        // in MikeDefeated.
        TheConsole().keys.push(" ");
        // Set only now, so that pauses[0] is the pause after the mark and not one from the fall.
        host.setPlayer(Recorder(pauses));
        MikeDefeated(game);
    });
    EXPECT_TRUE(run.finished);
    ASSERT_FALSE(pauses.empty());
    EXPECT_EQ(pauses[0].screen.at(19, 1).code, kBlank);
}

}  // namespace
}  // namespace grumwold::test
