// The frame counts that follow from the order of the frame update's rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "console/screen.hpp"
#include "level1/frame.hpp"
#include "level1/frame_runner.hpp"

namespace grumwold::test {
namespace {

struct Walker {
    int row;
    int col;
    int dir;
};

// Puts the hero at a cell, on the ground, walking; the enemies are moved where they
// cannot touch him in the frames of a case.
void Place(GameState& game, Walker w) {
    game.playerRow = w.row;
    game.playerCol = w.col;
    game.playerDir = w.dir;
    game.jumpTimer = 0;
    game.stopTimer = 0;
    game.granny1Col = w.row == 9 ? (w.col > 40 ? 5 : 75) : 40;
    game.granny2Col = w.row == 14 ? (w.col > 40 ? 5 : 75) : 40;
    game.mikeCol = w.row == 19 ? (w.col > 60 ? 45 : 75) : 60;
}

// n draws of one cell.
void Repeat(std::vector<std::pair<int, int>>& v, int n, int row, int col) {
    for (int i = 0; i < n; ++i) v.emplace_back(row, col);
}

struct HeroCase {
    std::string name;
    Walker start;
    KeysByFrame keys;
    std::vector<std::pair<int, int>> draws;  // (row, col) of the hero, frame by frame
};

std::vector<HeroCase> HeroCases() {
    std::vector<HeroCase> cases;
    {
        // SPACE read in F: drawn two rows up in F+1..F+8, on the floor again in F+9.
        HeroCase c{"Jump", {4, 10, 0}, {{0, " "}}, {}};
        c.draws.emplace_back(4, 10);
        for (int i = 1; i <= 8; ++i) c.draws.emplace_back(2, 10 + i);
        c.draws.emplace_back(4, 19);
        c.draws.emplace_back(4, 20);
        cases.push_back(c);
        // A SPACE read during the jump is used up; the earliest next jump is read in F+9.
        HeroCase during = c;
        during.name = "SpaceDuringJumpIsUsedUp";
        during.keys = {{0, " "}, {4, " "}, {8, " "}};
        cases.push_back(during);
        HeroCase again = c;
        again.name = "NextJumpReadInFramePlus9";
        again.keys = {{0, " "}, {9, " "}};
        again.draws.back() = {2, 20};
        cases.push_back(again);
    }
    {
        // "s" read in S: the same cell in the draws of S..S+9, a step in the update of S+9.
        HeroCase c{"StandStill", {4, 10, 0}, {{0, "s"}}, {}};
        Repeat(c.draws, 10, 4, 10);
        c.draws.emplace_back(4, 11);
        cases.push_back(c);
        HeroCase during = c;
        during.name = "SDuringStandStillIsUsedUp";
        during.keys = {{0, "s"}, {5, "s"}};
        cases.push_back(during);
        HeroCase upper{"CapitalSDoesNothing", {4, 10, 0}, {{0, "S"}}, {{4, 10}, {4, 11}, {4, 12}}};
        cases.push_back(upper);
    }
    // Drawn at 79, next at 77; drawn at 1, next at 3.
    cases.push_back({"RightEdge", {19, 77, 0}, {}, {{19, 77}, {19, 78}, {19, 79}, {19, 77}, {19, 76}}});
    cases.push_back({"LeftEdge", {4, 3, 1}, {}, {{4, 3}, {4, 2}, {4, 1}, {4, 3}, {4, 4}}});
    // Two draws at 41: turned without a step, then a step right.
    cases.push_back({"WallTurn", {19, 43, 1}, {}, {{19, 43}, {19, 42}, {19, 41}, {19, 41}, {19, 42}}});
    // The drop points: down five rows, turned, one column in from the edge.
    cases.push_back({"DropFirstFloor", {4, 78, 0}, {}, {{4, 78}, {4, 79}, {9, 78}, {9, 77}}});
    cases.push_back({"DropSecondFloor", {9, 2, 1}, {}, {{9, 2}, {9, 1}, {14, 2}, {14, 3}}});
    cases.push_back({"DropThirdFloor", {14, 78, 0}, {}, {{14, 78}, {14, 79}, {19, 78}, {19, 77}}});
    {
        // A drop during a stand-still gives direction 3: he waits on the new floor,
        // resumes the direction he had before (right), and the edge turns him.
        HeroCase c{"DropDuringStandStill", {4, 78, 0}, {{1, "s"}}, {{4, 78}, {4, 79}}};
        Repeat(c.draws, 9, 9, 78);
        c.draws.emplace_back(9, 79);
        c.draws.emplace_back(9, 77);
        cases.push_back(c);
    }
    {
        // A jump read on a drop point lifts him before the drop test: he reaches the
        // edge in the air and lands back on the same floor walking the other way.
        HeroCase c{"JumpOnDropPointFirstFloor", {4, 78, 0}, {{1, " "}}, {{4, 78}, {4, 79}}};
        for (int i = 0; i < 8; ++i) c.draws.emplace_back(2, 77 - i);
        c.draws.emplace_back(4, 69);
        cases.push_back(c);
        HeroCase second{"JumpOnDropPointSecondFloor", {9, 2, 1}, {{1, " "}}, {{9, 2}, {9, 1}}};
        for (int i = 0; i < 8; ++i) second.draws.emplace_back(7, 3 + i);
        second.draws.emplace_back(9, 11);
        cases.push_back(second);
        HeroCase third{"JumpOnDropPointThirdFloor", {14, 78, 0}, {{1, " "}}, {{14, 78}, {14, 79}}};
        for (int i = 0; i < 8; ++i) third.draws.emplace_back(12, 77 - i);
        third.draws.emplace_back(14, 69);
        cases.push_back(third);
    }
    {
        // A jump read at 70 lands exactly on the drop point, and he drops next frame.
        HeroCase c{"JumpLandsOnDropPoint", {4, 69, 0}, {{1, " "}}, {{4, 69}, {4, 70}}};
        for (int i = 1; i <= 8; ++i) c.draws.emplace_back(2, 70 + i);
        c.draws.emplace_back(4, 79);
        c.draws.emplace_back(9, 78);
        cases.push_back(c);
    }
    // Standing at column 15 of the third floor is safe whatever the platform does.
    {
        HeroCase c{"StandBesideTheGap", {14, 14, 0}, {{1, "s"}}, {{14, 14}}};
        Repeat(c.draws, 10, 14, 15);
        cases.push_back(c);
    }
    return cases;
}

class HeroFrames : public ::testing::TestWithParam<HeroCase> {};

TEST_P(HeroFrames, DrawsTheHeroFrameByFrame) {
    const HeroCase& c = GetParam();
    HeadlessHost host;
    FrameLog log;
    RunOnHeadless(host, [&] {
        GameState game = StartOfLevel();
        Place(game, c.start);
        game.platformCol = 22;  // away from column 16: the third floor's cases stay off it
        log = RunFrames(game, static_cast<int>(c.draws.size()), c.keys);
    });
    ASSERT_EQ(log.draws.size(), c.draws.size());
    for (std::size_t i = 0; i < c.draws.size(); ++i) {
        EXPECT_EQ(log.draws[i].row, c.draws[i].first) << "frame " << i;
        EXPECT_EQ(log.draws[i].col, c.draws[i].second) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Level1, HeroFrames, ::testing::ValuesIn(HeroCases()),
                         [](const auto& row) { return row.param.name; });

// The hero kept on row 2, where nothing touches him and nothing drops him, so that
// the platform can be watched on its own.
GameState PlatformOnly() {
    GameState game = StartOfLevel();
    game.playerRow = 2;
    return game;
}

struct PlatformRun {
    int col;
    int first;  // frame index of its first draw
    int length;
};

std::vector<PlatformRun> Runs(const std::vector<Drawn>& draws) {
    std::vector<PlatformRun> runs;
    for (int i = 0; i < static_cast<int>(draws.size()); ++i) {
        if (runs.empty() || runs.back().col != draws[static_cast<std::size_t>(i)].platformCol) {
            runs.push_back(PlatformRun{draws[static_cast<std::size_t>(i)].platformCol, i, 0});
        }
        ++runs.back().length;
    }
    return runs;
}

TEST(PlatformFrames, StepsEveryFourthFrameRestsElevenDrawsAtEachEndShuttlesIn110) {
    HeadlessHost host;
    FrameLog log;
    RunOnHeadless(host, [&] {
        GameState game = PlatformOnly();
        log = RunFrames(game, 400);
    });
    const std::vector<PlatformRun> runs = Runs(log.draws);
    // The first run is the set-up's column 16, left in the first update; the last
    // may be cut short by the end of the log.
    ASSERT_GT(runs.size(), 40u);
    std::vector<int> leftArrivals;
    std::vector<int> rightArrivals;
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
        const PlatformRun& r = runs[i];
        EXPECT_EQ(std::abs(r.col - runs[i - 1].col), 1) << "frame " << r.first;
        if (r.col == 16 || r.col == 28) {
            EXPECT_EQ(r.length, 11) << "rest at column " << r.col << " from frame " << r.first;
            (r.col == 16 ? leftArrivals : rightArrivals).push_back(r.first);
        } else {
            EXPECT_EQ(r.length, 4) << "column " << r.col << " from frame " << r.first;
        }
        EXPECT_GE(r.col, 16);
        EXPECT_LE(r.col, 28);
    }
    EXPECT_EQ(runs[0].length, 1);
    // From the set-up, 11 steps of four frames to column 28 (frame index 45), then
    // 11 draws there and 11 steps back: column 16 first drawn at frame index 100.
    ASSERT_GE(rightArrivals.size(), 3u);
    ASSERT_GE(leftArrivals.size(), 3u);
    EXPECT_EQ(rightArrivals[0], 45);
    EXPECT_EQ(leftArrivals[0], 100);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(rightArrivals[i] - rightArrivals[i - 1], 110);
        EXPECT_EQ(leftArrivals[i] - leftArrivals[i - 1], 110);
    }
}

// The hero put at column 16 of the third floor (or of row 12 in a jump) at a
// given frame: does he ride (energy kept) or fall (energy down by 2)?
bool BoardsAtFrame(int frame, int row) {
    HeadlessHost host;
    bool rode = false;
    RunOnHeadless(host, [&] {
        GameState game = PlatformOnly();
        RunFrames(game, frame);
        game.playerRow = row;
        game.playerCol = 16;
        game.jumpTimer = row == 12 ? 3 : 0;
        RunFrames(game, 1);
        rode = game.energy == 3 && game.jumpTimer == 0;
    });
    return rode;
}

TEST(PlatformFrames, BoardingWindowIsElevenFramesAtTheLeftEndEveryPeriod) {
    // The platform is first drawn at 16 at frame index 100 and stays 11 draws; the
    // set-up's own draw at 16 in frame 0 is the only other chance.
    for (int row : {14, 12}) {
        std::vector<int> boarded;
        for (int frame = 0; frame <= 230; ++frame) {
            if (BoardsAtFrame(frame, row)) boarded.push_back(frame);
        }
        std::vector<int> expected{0};
        for (int f = 100; f <= 110; ++f) expected.push_back(f);
        for (int f = 210; f <= 220; ++f) expected.push_back(f);
        EXPECT_EQ(boarded, expected) << "row " << row;
    }
}

struct BombCase {
    std::string name;
    Walker start;  // drawn here in the frame whose update reads SPACE
    bool wins;
    int landRow;  // where a miss lands
    int landCol;
};

class BombWindow : public ::testing::TestWithParam<BombCase> {};

TEST_P(BombWindow, JumpFromTheBottomFloor) {
    const BombCase& c = GetParam();
    HeadlessHost host;
    FrameLog log;
    RunOnHeadless(host, [&] {
        GameState game = StartOfLevel();
        Place(game, c.start);
        if (c.start.dir == 2) game.stopTimer = 1;
        game.mikeCol = 79;
        log = RunFrames(game, 10, {{0, " "}});
    });
    EXPECT_EQ(log.won, c.wins);
    if (c.wins) {
        EXPECT_EQ(log.draws.back(), (Drawn{17, 41, log.draws.back().platformCol}));
    } else {
        EXPECT_EQ(log.draws.back().row, c.landRow);
        EXPECT_EQ(log.draws.back().col, c.landCol);
    }
}

std::vector<BombCase> BombCases() {
    std::vector<BombCase> cases;
    for (int col = 49; col >= 42; --col) {
        cases.push_back({"Left" + std::to_string(col), {19, col, 1}, true, 0, 0});
    }
    // Drawn at 41 still walking left: the wall turn cancels the step left.
    cases.push_back({"Left41", {19, 41, 1}, true, 0, 0});
    cases.push_back({"Left50Misses", {19, 50, 1}, false, 19, 41});
    cases.push_back({"Right45Misses", {19, 45, 0}, false, 19, 54});
    cases.push_back({"StandingAt41", {19, 41, 2}, true, 0, 0});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Level1, BombWindow, ::testing::ValuesIn(BombCases()),
                         [](const auto& row) { return row.param.name; });

TEST(WorkedFrame, JumpReadAt43WalkingLeftReachesTheBombTwoFramesLater) {
    HeadlessHost host;
    RunOnHeadless(host, [&] {
        GameState game = StartOfLevel();
        Place(game, {19, 43, 1});
        game.platformCol = 22;
        game.platformDir = 0;
        game.platformPause = 3;
        game.mikeCol = 60;
        DrawPhase(game);
        ASSERT_FALSE(WinTest(game));
        TheConsole().keys.push(" ");
        ASSERT_EQ(FrameUpdate(game), FrameEnd::NextFrame);
        const Screen& s = TheConsole().screen;
        EXPECT_EQ(s.at(19, 43).code, kBlank);
        EXPECT_EQ(s.at(17, 43).code, kBlank);
        for (int col = 22; col <= 24; ++col) EXPECT_EQ(s.at(15, col).code, kBlank) << col;
        EXPECT_EQ(s.at(19, 60).code, kBlank);  // Mike's old cell, before his next draw
        EXPECT_EQ(game.playerRow, 17);
        EXPECT_EQ(game.playerCol, 42);
        EXPECT_EQ(game.jumpTimer, 2);
        EXPECT_EQ(game.platformCol, 22);
        EXPECT_EQ(game.platformPause, 0);
        EXPECT_TRUE(game.mikeCol == 59 || game.mikeCol == 61);
        const FrameLog log = RunFrames(game, 3);
        EXPECT_EQ(log.draws.size(), 2u);
        EXPECT_EQ(log.draws[0], (Drawn{17, 42, 22}));
        EXPECT_EQ(log.draws[1], (Drawn{17, 41, 23}));
        EXPECT_TRUE(log.won);
    });
}

TEST(RandomSteps, FirstFourFrameUpdatesMoveTheEnemiesByTheFixedSequence) {
    // Steps 1,1,1 / 0,0,1 / 0,1,1 / 1,0,0 (first granny, second granny, Mike), a 1
    // one column right and a 0 one column left, from 55, 4 and 50.
    const std::vector<std::vector<int>> expected{{56, 5, 51}, {55, 4, 52}, {54, 5, 53}, {55, 4, 52}};
    HeadlessHost host;
    RunOnHeadless(host, [&] {
        GameState game = StartOfLevel();
        for (const auto& cols : expected) {
            RunFrames(game, 1);
            EXPECT_EQ(game.granny1Col, cols[0]);
            EXPECT_EQ(game.granny2Col, cols[1]);
            EXPECT_EQ(game.mikeCol, cols[2]);
        }
        // And the next draw shows them there.
        DrawPhase(game);
        const Screen& s = TheConsole().screen;
        EXPECT_EQ(s.at(9, 55).code, 'G');
        EXPECT_EQ(s.at(14, 4).code, 'G');
        EXPECT_EQ(s.at(19, 52).code, 'M');
        EXPECT_EQ(s.at(9, 54).code, kBlank);
        EXPECT_EQ(s.at(19, 53).code, kBlank);
    });
}

TEST(RandomSteps, AnEnemySteppingOutOfItsRangeIsPutBack) {
    // The second draw of a run is a step 1 for the first granny, the third a step 1
    // for Mike: at the right ends of their ranges both stay put.
    HeadlessHost host;
    RunOnHeadless(host, [&] {
        GameState game = StartOfLevel();
        game.granny1Col = 79;
        game.granny2Col = 79;
        game.mikeCol = 79;
        RunFrames(game, 1);
        EXPECT_EQ(game.granny1Col, 79);
        EXPECT_EQ(game.granny2Col, 79);
        EXPECT_EQ(game.mikeCol, 79);
        // Second update: 0, 0, 1.
        game.granny1Col = 1;
        game.granny2Col = 1;
        game.mikeCol = 41;
        RunFrames(game, 1);
        EXPECT_EQ(game.granny1Col, 1);
        EXPECT_EQ(game.granny2Col, 1);
        EXPECT_EQ(game.mikeCol, 42);
    });
}

}  // namespace
}  // namespace grumwold::test
