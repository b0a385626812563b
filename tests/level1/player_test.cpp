// Whole plays of level 1: the scripted player wins it, a player who never presses
// a key loses it; and what a frame costs on the virtual clock.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "console/costs.hpp"
#include "console/random.hpp"
#include "level1/frame_runner.hpp"
#include "level1/level1.hpp"
#include "platform/headless/golden.hpp"
#include "support/level1_player.hpp"

namespace grumwold::test {
namespace {

struct Play {
    HeadlessRun run;
    LevelOutcome outcome = LevelOutcome::Lost;
    int lives = 0;
    int energy = 0;
};

bool ShowsPressSpace(const Screen& s) { return RowText(s, 2).rfind("Press space...", 0) == 0; }

// Plays level 1 from its start. The random source is first advanced by a number
// of draws, which gives the enemies other walks than those of a real run.
Play PlayLevel(HeadlessHost::Player player, Real multiplier, int drawsBefore) {
    HeadlessHost host;
    // The victory screen is not level 1: the test answers it itself.
    host.setPlayer([player](const Screen& s, Micros now, KeyQueue& keys) {
        if (player) player(s, now, keys);
        if (ShowsPressSpace(s) && keys.empty()) keys.push(" ");
    });
    host.setDeadline(2ull * 3600 * 1000 * 1000);
    Play play;
    play.run = RunOnHeadless(host, [&] {
        for (int i = 0; i < drawsBefore; ++i) NextRandom();
        GameState game;
        game.speedMultiplier = multiplier;
        play.outcome = PlayLevel1(game);
        play.lives = game.lives;
        play.energy = game.energy;
    });
    return play;
}

TEST(Level1Player, WinsTheLevelAtEveryMultiplier) {
    for (Real multiplier : {0.0f, 1.0f, 2.5f}) {
        const Play play = PlayLevel(Level1Player(), multiplier, 0);
        ASSERT_TRUE(play.run.finished) << "multiplier " << multiplier;
        EXPECT_EQ(play.outcome, LevelOutcome::Won) << "multiplier " << multiplier;
        EXPECT_GE(play.lives, 1);
    }
}

TEST(Level1Player, WinsWhicheverWayTheEnemiesWander) {
    int lostLives = 0;
    for (int draws = 1; draws <= 60; ++draws) {
        const Play play = PlayLevel(Level1Player(), 0, draws * 7);
        ASSERT_TRUE(play.run.finished) << draws;
        EXPECT_EQ(play.outcome, LevelOutcome::Won) << "after " << draws * 7 << " draws";
        lostLives += 3 - play.lives;
    }
    // Contact the player cannot dodge (an enemy on the cell a drop lands on) costs
    // energy, but hardly ever a whole life.
    EXPECT_LE(lostLives, 3);
}

TEST(Level1Player, StaysIdleOffTheLevelScreen) {
    HeadlessHost host;
    int typed = 0;
    const HeadlessHost::Player player = Level1Player();
    host.setPlayer([&](const Screen& s, Micros now, KeyQueue& keys) {
        const std::size_t before = keys.size();
        player(s, now, keys);
        typed += static_cast<int>(keys.size() - before);
    });
    RunOnHeadless(host, [] {
        // A screen with some of the level's texts but not the street itself.
        SetCursor(23, 1);
        PrintText("MIKE'S ENERGY:");
        for (int i = 0; i < 50; ++i) PollKey();
    });
    EXPECT_EQ(typed, 0);
}

TEST(Level1, APlayerWhoNeverPressesAKeyLoses) {
    const Play play = PlayLevel(nullptr, 0, 0);
    ASSERT_TRUE(play.run.finished);
    EXPECT_EQ(play.outcome, LevelOutcome::Lost);
    EXPECT_EQ(play.lives, 0);
}

// Virtual time of one ordinary frame (the hero walking on the first floor, the
// platform stepping or not) at a multiplier.
Micros FrameTime(Real multiplier) {
    HeadlessHost host;
    Micros frame = 0;
    RunOnHeadless(host, [&] {
        GameState game = StartOfLevel();
        game.speedMultiplier = multiplier;
        RunFrames(game, 2);  // the first update moves the platform, the second does not
        const Micros start = TheConsole().now;
        RunFrames(game, 1);
        frame = TheConsole().now - start;
    });
    return frame;
}

TEST(FrameTime, TheDelayOf100IsTheOnlyPartThatScales) {
    const Micros at0 = FrameTime(0);
    const Micros at1 = FrameTime(1);
    std::cout << "level-1 frame on the virtual clock: " << at0 << " us at multiplier 0, " << at1
              << " us at multiplier 1\n";
    RecordProperty("frame_us_multiplier_0", std::to_string(at0));
    RecordProperty("frame_us_multiplier_1", std::to_string(at1));
    EXPECT_EQ(at1 - at0, 99 * kPassMicros);
}

}  // namespace
}  // namespace grumwold::test
