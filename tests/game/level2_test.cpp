// Level 2 on its own: the first frame, the rocks' roll and speed-up, jumps, Bill's
// entry and hits, and both ways out of the duel.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "console/console.hpp"
#include "console/costs.hpp"
#include "level2/level2.hpp"
#include "scenario.hpp"

namespace grumwold {
namespace {

using namespace scenario;

// Decides, at the poll of frame n of the level (counted from 1) during rock r,
// whether a SPACE is waiting.
using Jumper = std::function<bool(int frame, int rock)>;

struct DuelRun {
    HeadlessRun run;
    LevelOutcome outcome = LevelOutcome::Lost;
    Level2Watcher watcher;
    int colourAtEnd = 0;
};

void PlayDuel(DuelRun& duel, HeadlessHost& host, GameState& game, const Jumper& jumper) {
    host.setPlayer([&](const Screen& screen, Micros now, KeyQueue& keys) {
        const std::size_t before = duel.watcher.frames.size();
        duel.watcher.see(screen, now);
        const std::size_t frame = duel.watcher.frames.size();
        if (frame > before && jumper(static_cast<int>(frame), static_cast<int>(duel.watcher.rockStarts().size()))) {
            keys.push(" ");
        }
    });
    host.setDeadline(600'000'000);
    duel.run = RunOnHeadless(host, [&] { duel.outcome = PlayLevel2(game); });
    duel.colourAtEnd = TheConsole().screen.colour;
}

GameState Entering(int lives, int energy, Real multiplier = 1) {
    GameState game;
    game.lives = lives;
    game.energy = energy;
    game.speedMultiplier = multiplier;
    // Level 1 is won in mid-jump; none of its leftovers may show in level 2.
    game.jumpTimer = 6;
    game.billPresent = 1;
    game.rockDelay = -35;
    game.billEnergy = 0;
    game.rockCol = 70;
    return game;
}

const Jumper kNeverJumps = [](int, int) { return false; };
const Jumper kAlwaysSpace = [](int, int) { return true; };

struct FirstFrameCase {
    const char* name;
    int lives;
    int energy;
    const char* golden;
};

class Level2FirstFrame : public ::testing::TestWithParam<FirstFrameCase> {};

TEST_P(Level2FirstFrame, ShowsTheSewerTheHeroOnTheGroundAndTheCarriedBars) {
    const FirstFrameCase& c = GetParam();
    HeadlessHost host;
    host.snapshotAt("first frame", 0);  // the first sync is the first frame's poll
    GameState game = Entering(c.lives, c.energy);
    DuelRun duel;
    PlayDuel(duel, host, game, kNeverJumps);
    EXPECT_TRUE(MatchesGolden(host.snapshot("first frame"), c.golden));
}

INSTANTIATE_TEST_SUITE_P(Entries, Level2FirstFrame,
                         ::testing::Values(FirstFrameCase{"byPassword", 3, 3, "level2_first_frame_password"},
                                           FirstFrameCase{"fromLevel1", 2, 1,
                                                          "level2_first_frame_two_lives_one_energy"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Level2Duel, AHeroWhoNeverJumpsLosesHisLastLifeToTheNinthRock) {
    HeadlessHost host;
    GameState game = Entering(3, 3);
    DuelRun duel;
    PlayDuel(duel, host, game, kNeverJumps);
    ASSERT_TRUE(duel.run.finished);
    EXPECT_EQ(duel.outcome, LevelOutcome::Lost);
    EXPECT_EQ(game.lives, 0);
    EXPECT_EQ(game.billPresent, 0);
    EXPECT_EQ(game.rockDelay, 100 - 8 * 5);  // the ninth rock ends the game before its own step
    EXPECT_EQ(duel.colourAtEnd, 7);          // the rock's colour, for the game-over screen

    // Each rock is drawn on columns 48 down to 5, one a frame.
    ASSERT_EQ(duel.watcher.frames.size(), 9u * 44u);
    for (std::size_t i = 0; i < duel.watcher.frames.size(); ++i) {
        EXPECT_EQ(duel.watcher.frames[i].rockCol, 48 - static_cast<int>(i % 44)) << "frame " << i + 1;
    }
    const auto starts = duel.watcher.rockStarts();
    for (std::size_t rock = 1; rock <= 9; ++rock) {
        const int hits = static_cast<int>(rock) - 1;
        EXPECT_EQ(starts[rock - 1].energy, 3 - hits % 3) << "rock " << rock;
        EXPECT_EQ(starts[rock - 1].lives, 3 - hits / 3) << "rock " << rock;
        EXPECT_EQ(starts[rock - 1].bill, 3);
        EXPECT_FALSE(starts[rock - 1].billShown);
    }
}

TEST(Level2Duel, EachRockPausesFivePassesLessPerFrameThanTheOneBefore) {
    HeadlessHost host;
    GameState game = Entering(3, 3);
    DuelRun duel;
    PlayDuel(duel, host, game, kNeverJumps);
    const auto& frames = duel.watcher.frames;
    ASSERT_GE(frames.size(), 3u * 44u);
    // Frames in the middle of a roll do the same work; only the Delay differs.
    const Micros first = frames[11].at - frames[10].at;
    const Micros second = frames[44 + 11].at - frames[44 + 10].at;
    const Micros third = frames[88 + 11].at - frames[88 + 10].at;
    EXPECT_EQ(first - second, 5 * kPassMicros);
    EXPECT_EQ(second - third, 5 * kPassMicros);
}

TEST(Level2Duel, ASpaceWaitingInEveryFrameNeverCostsEnergyAndBeatsBillWithTheTwentySecondRock) {
    HeadlessHost host;
    host.snapshotWhen("hit mark", [](const Screen& s) { return s.at(14, 1).code == '#' && s.at(14, 1).colour == 10; });
    host.snapshotWhen("final mark",
                      [](const Screen& s) { return s.at(14, 1).code == '#' && s.at(14, 1).colour == 14; });
    GameState game = Entering(3, 3);
    DuelRun duel;
    PlayDuel(duel, host, game, kAlwaysSpace);
    ASSERT_TRUE(duel.run.finished);
    EXPECT_EQ(duel.outcome, LevelOutcome::Won);
    EXPECT_EQ(game.billEnergy, 0);
    EXPECT_EQ(game.rockDelay, 0);
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.energy, 3);
    EXPECT_EQ(duel.colourAtEnd, 14);

    for (const auto& frame : duel.watcher.frames) {
        EXPECT_EQ(frame.energy, 3);
        EXPECT_EQ(frame.lives, 3);
    }
    const auto starts = duel.watcher.rockStarts();
    ASSERT_EQ(starts.size(), 22u);
    for (std::size_t rock = 1; rock <= 22; ++rock) {
        const int billHits = rock <= 20 ? 0 : static_cast<int>(rock) - 20;
        EXPECT_EQ(starts[rock - 1].bill, 3 - billHits) << "rock " << rock;
        EXPECT_EQ(starts[rock - 1].billShown, rock > 20) << "rock " << rock;
    }

    const Screen* hit = host.snapshot("hit mark");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->at(14, 4).code, kBlank);  // the hero is on neither of his cells
    EXPECT_EQ(hit->at(12, 4).code, kBlank);
    EXPECT_EQ(BlocksAt(*hit, 3, 15), 3);  // Bill's entry: the bar is redrawn only next frame
    const Screen* last = host.snapshot("final mark");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(BlocksAt(*last, 3, 15), 1);
    EXPECT_EQ(last->at(15, 1).code, 219);
    EXPECT_EQ(last->at(15, 1).colour, 4);
}

struct JumpCase {
    const char* name;
    std::set<int> spaceFrames;  // frames of the first rock whose poll reads SPACE
    int energyAtSecondRock;
};

class JumpWindow : public ::testing::TestWithParam<JumpCase> {};

// The first rock arrives in the 44th frame; a SPACE read in that frame or in one
// of the eight before it carries the hero over.
TEST_P(JumpWindow, DecidesWhetherTheFirstRockCostsEnergy) {
    const JumpCase& c = GetParam();
    HeadlessHost host;
    GameState game = Entering(3, 3);
    DuelRun duel;
    PlayDuel(duel, host, game, [&](int frame, int) { return c.spaceFrames.count(frame) > 0; });
    const auto starts = duel.watcher.rockStarts();
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(starts[1].energy, c.energyAtSecondRock);
}

INSTANTIATE_TEST_SUITE_P(Frames, JumpWindow,
                         ::testing::Values(JumpCase{"tooEarly", {35}, 2}, JumpCase{"earliest", {36}, 3},
                                           JumpCase{"arrivalFrame", {44}, 3},
                                           JumpCase{"spaceInTheAirIsDropped", {30, 36}, 2},
                                           JumpCase{"landedThenJumpedAgain", {27, 36}, 3}),
                         [](const auto& row) { return std::string(row.param.name); });

struct JumpLengthCase {
    const char* name;
    int spaceFrame;  // the one SPACE read after the first nineteen rocks
    int airDraws;
};

class JumpLength : public ::testing::TestWithParam<JumpLengthCase> {};

// Rock 20 arrives in frame 880 and brings Bill in; rock 21 arrives in frame 924.
// A jump shows the hero in the air for eight draws, one more when its first frame
// ends with a hit on Bill, since that frame makes no jump-timer step.
TEST_P(JumpLength, AHitOnBillLengthensTheJumpByOneFrame) {
    const JumpLengthCase& c = GetParam();
    HeadlessHost host;
    GameState game = Entering(3, 3);
    DuelRun duel;
    PlayDuel(duel, host, game, [&](int frame, int rock) { return rock <= 19 || frame == c.spaceFrame; });
    const auto& frames = duel.watcher.frames;
    ASSERT_GT(frames.size(), static_cast<std::size_t>(c.spaceFrame + 12));
    int airDraws = 0;
    for (std::size_t i = static_cast<std::size_t>(c.spaceFrame); i < frames.size() && frames[i].heroInAir; ++i) {
        ++airDraws;
    }
    EXPECT_EQ(airDraws, c.airDraws);
    EXPECT_FALSE(frames[static_cast<std::size_t>(c.spaceFrame - 1)].heroInAir);
}

INSTANTIATE_TEST_SUITE_P(Frames, JumpLength,
                         ::testing::Values(JumpLengthCase{"noHit", 860, 8}, JumpLengthCase{"billsEntry", 880, 9},
                                           JumpLengthCase{"jumpedRockHitsBill", 924, 9}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Level2Duel, AfterBillEntersRocksThatFindTheHeroOnTheGroundCostEnergyNotBill) {
    HeadlessHost host;
    GameState game = Entering(3, 3);
    DuelRun duel;
    PlayDuel(duel, host, game, [](int, int rock) { return rock <= 20; });
    ASSERT_TRUE(duel.run.finished);
    EXPECT_EQ(duel.outcome, LevelOutcome::Lost);
    EXPECT_EQ(game.billEnergy, 2);      // only his entry hit him
    EXPECT_EQ(game.rockDelay, -8 * 5);  // rocks 21 to 28 each took 5 more; the 29th ended it
    EXPECT_EQ(duel.watcher.rockStarts().size(), 29u);
    EXPECT_EQ(duel.colourAtEnd, 10);  // Bill's "B" is the last colour set
}

TEST(Level2Duel, TheTwentiethRockHitsBillEvenWhenItAlsoHitsTheHero) {
    HeadlessHost host;
    GameState game = Entering(3, 3);
    DuelRun duel;
    PlayDuel(duel, host, game, [](int, int rock) { return rock != 20; });
    ASSERT_TRUE(duel.run.finished);
    EXPECT_EQ(duel.outcome, LevelOutcome::Won);
    const auto starts = duel.watcher.rockStarts();
    ASSERT_EQ(starts.size(), 22u);
    EXPECT_EQ(starts[20].energy, 2);
    EXPECT_EQ(starts[20].bill, 2);
    EXPECT_TRUE(starts[20].billShown);
}

TEST(Level2Duel, TheTwentiethRockTakingTheLastLifeEndsTheGameBeforeBillEnters) {
    HeadlessHost host;
    GameState game = Entering(1, 1);
    DuelRun duel;
    PlayDuel(duel, host, game, [](int, int rock) { return rock != 20; });
    ASSERT_TRUE(duel.run.finished);
    EXPECT_EQ(duel.outcome, LevelOutcome::Lost);
    EXPECT_EQ(game.billPresent, 0);
    EXPECT_EQ(game.billEnergy, 3);
    EXPECT_EQ(TheConsole().screen.at(14, 1).code, kBlank);
}

}  // namespace
}  // namespace grumwold

namespace grumwold {
namespace {

using namespace scenario;

struct OddEntry {
    const char* name;
    int lives;
    int energy;
};

class Level2OddEntry : public ::testing::TestWithParam<OddEntry> {};

// Values no run brings into level 2: the bars draw nothing for them, only the
// labels, and the duel still plays out to Bill's defeat.
TEST_P(Level2OddEntry, DrawsNoBarAndStillEnds) {
    const OddEntry& c = GetParam();
    HeadlessHost host;
    host.snapshotAt("first frame", 0);
    GameState game;
    game.lives = c.lives;
    game.energy = c.energy;
    game.speedMultiplier = 1;
    host.setPlayer([](const Screen& screen, Micros, KeyQueue& keys) { KeepSpaceWaiting(screen, keys); });
    LevelOutcome outcome = LevelOutcome::Lost;
    const HeadlessRun run = RunOnHeadless(host, [&] { outcome = PlayLevel2(game); });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(outcome, LevelOutcome::Won);
    const Screen* first = host.snapshot("first frame");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ShowsAt(*first, 1, 1, "LIVES:   "));
    EXPECT_TRUE(ShowsAt(*first, 2, 1, "ENERGY:   "));
}

INSTANTIATE_TEST_SUITE_P(Values, Level2OddEntry,
                         ::testing::Values(OddEntry{"zeros", 0, 0}, OddEntry{"negative", -1, -50},
                                           OddEntry{"large", 100, 4}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace grumwold
