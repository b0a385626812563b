// Energy, lives and the end of the game: contact, the fall, the life lost.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/screen.hpp"
#include "level1/frame.hpp"
#include "level1/frame_runner.hpp"

namespace grumwold::test {
namespace {

// One row of the contact table: a placed hero and enemies, the bars before, and what a single
// frame update must leave. The gameOver flag refers to that same update, not to a later one.
struct ContactCase {
    std::string name;
    // Runs after Quiet, so it overrides the far-off columns. Energy and lives are set after it, so
    // values it gave them would be lost.
    std::function<void(GameState&)> place;
    int energyBefore;
    int livesBefore;
    int energyAfter;
    int livesAfter;
    bool gameOver;
};

// The enemies that a case does not name are kept far from the hero.
void Quiet(GameState& game) {
    // The babies are not moved here, so they stay where the set-up put them and cases can rely on
    // that.
    game.granny1Col = 70;
    game.granny2Col = 70;
    game.mikeCol = 75;
    game.platformCol = 22;
}

// Direction 0 walks right, 1 walks left and 2 stands. The jump and stop timers are left alone, so
// a case in the air or standing still sets them itself.
void Walk(GameState& game, int row, int col, int dir) {
    game.playerRow = row;
    game.playerCol = col;
    game.playerDir = dir;
}

std::vector<ContactCase> ContactCases() {
    return {
        {"BabyOneColumnAhead", [](GameState& g) { Walk(g, 4, 35, 0); }, 3, 3, 2, 3, false},
        {"AboveTheBabyInAJump",
         [](GameState& g) {
             Walk(g, 2, 35, 0);
             // Early in the jump the hero stays on row 2 through this update, so he passes over
             // the baby on row 4.
             g.jumpTimer = 3;
         },
         3, 3, 3, 3, false},
        {"LandingOnTheBaby",
         [](GameState& g) {
             Walk(g, 2, 34, 0);
             // With the timer at 9 this update ends the jump: from row 2, column 34 he comes down
             // on row 4, column 35, where the baby is put.
             g.jumpTimer = 9;
             g.baby1Col = 35;
         },
         3, 3, 2, 3, false},
        {"GrannyOneColumnAhead",
         [](GameState& g) {
             Walk(g, 9, 30, 1);
             // The first update of a run steps this granny right, from 29 to 30, while the hero
             // steps left from 30 to 29. The loss expected here therefore depends on his new
             // column meeting her column from before her step.
             g.granny1Col = 29;
         },
         3, 3, 2, 3, false},
        {"GrannyAndBabyOnOneCellCostOne",
         [](GameState& g) {
             Walk(g, 14, 56, 0);
             // Two enemies share the cell he steps onto, yet energy goes from 3 to 2, not to 1: a
             // frame's contact is charged once.
             g.granny2Col = 57;
         },
         3, 3, 2, 3, false},
        {"MikeOneColumnAhead",
         [](GameState& g) {
             Walk(g, 19, 59, 0);
             g.mikeCol = 60;
         },
         3, 3, 2, 3, false},
        {"EnemyOnAStandingHero",
         [](GameState& g) {
             Walk(g, 14, 10, 2);
             g.stopTimer = 3;
             g.granny2Col = 10;
         },
         3, 3, 2, 3, false},
        {"LastEnergyCostsALifeAndRefills", [](GameState& g) { Walk(g, 4, 35, 0); }, 1, 3, 3, 2, false},
        {"LastLifeEndsTheGame", [](GameState& g) { Walk(g, 4, 35, 0); }, 1, 1, 3, 0, true},
        {"NoContactNoLoss", [](GameState& g) { Walk(g, 4, 20, 0); }, 2, 2, 2, 2, false},
    };
}

class Contact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(Contact, OneFrameUpdate) {
    const ContactCase& c = GetParam();
    HeadlessHost host;
    RunOnHeadless(host, [&] {
        GameState game = StartOfLevel();
        Quiet(game);
        c.place(game);
        game.energy = c.energyBefore;
        game.lives = c.livesBefore;
        DrawPhase(game);
        // Comparing the two booleans checks both outcomes, so a case that should go on also fails
        // if the game ends.
        EXPECT_EQ(FrameUpdate(game) == FrameEnd::GameOver, c.gameOver);
        EXPECT_EQ(game.energy, c.energyAfter);
        EXPECT_EQ(game.lives, c.livesAfter);
    });
}

INSTANTIATE_TEST_SUITE_P(Level1, Contact, ::testing::ValuesIn(ContactCases()),
                         [](const auto& row) { return row.param.name; });

// Energy 3 leaves 1. Energy 2 and energy 1 both cost a life and refill to 3, so a shortfall is not
// carried into the new bar.
struct FallCase {
    int row;  // 14 on the floor, 12 in a jump
    int energyBefore;
    int energyAfter;
    int livesAfter;
};

class Fall : public ::testing::TestWithParam<FallCase> {};

TEST_P(Fall, CostsTwoEnergyAndEndsAcrossTheGap) {
    const FallCase& c = GetParam();
    HeadlessHost host;
    RunOnHeadless(host, [&] {
        GameState game = StartOfLevel();
        Quiet(game);
        Walk(game, c.row, 16, 0);
        // In the air the timer must be running; 4 is mid-jump, so the later check for 0 shows that
        // the fall cut the jump short.
        game.jumpTimer = c.row == 12 ? 4 : 0;
        game.energy = c.energyBefore;
        // Column 16 is the gap's edge, and only a platform there would carry him. At 20 it is out
        // of reach, so he falls.
        game.platformCol = 20;
        DrawPhase(game);
        // Even when the fall costs a life, this update reports NextFrame.
        ASSERT_EQ(FrameUpdate(game), FrameEnd::NextFrame);
        EXPECT_EQ(game.energy, c.energyAfter);
        EXPECT_EQ(game.lives, c.livesAfter);
        EXPECT_EQ(game.jumpTimer, 0);
        EXPECT_EQ(game.playerRow, 14);
        // One update takes him from column 16 to 40 and leaves the platform at 27, whichever row
        // he fell from.
        EXPECT_EQ(game.playerCol, 40);
        EXPECT_EQ(game.platformCol, 27);
    });
}

INSTANTIATE_TEST_SUITE_P(Level1, Fall,
                         ::testing::Values(FallCase{14, 3, 1, 3}, FallCase{14, 2, 3, 2}, FallCase{14, 1, 3, 2},
                                           FallCase{12, 3, 1, 3}),
                         [](const auto& row) {
                             // The name holds only row and starting energy, as in row14_energy3.
                             // GoogleTest needs unique names, so a new case must differ in one of
                             // the two.
                             return "row" + std::to_string(row.param.row) + "_energy" +
                                    std::to_string(row.param.energyBefore);
                         });

TEST(Fall, LastLifeLostInAFallEndsTheGameOneFrameLater) {
    HeadlessHost host;
    RunOnHeadless(host, [&] {
        GameState game = StartOfLevel();
        Quiet(game);
        Walk(game, 14, 15, 0);
        game.lives = 1;
        // Exactly the cost of a fall: 2 drops to 0, the only life goes, and energy is refilled to
        // 3 although no life is left.
        game.energy = 2;
        game.platformCol = 20;
        // Frame 1 steps him onto column 16; frame 2 falls, and the ride follows.
        FrameLog log = RunFrames(game, 2);
        ASSERT_FALSE(log.gameOver);
        EXPECT_EQ(game.lives, 0);
        EXPECT_EQ(game.energy, 3);
        // One more draw phase: the LIVES bar writes nothing for 0, so the bar of
        // one life from the last draw stays; the update after it ends the game.
        log = RunFrames(game, 1);
        EXPECT_TRUE(log.gameOver);
        const Screen& s = TheConsole().screen;
        EXPECT_EQ(s.at(21, 7).code, kBlockCode);
        EXPECT_EQ(s.at(21, 8).code, kBlank);
        EXPECT_EQ(s.at(21, 9).code, kBlank);
        // The energy bar does show the refill: its three blocks run from column 8 to column 10.
        EXPECT_EQ(s.at(22, 8).code, kBlockCode);
        EXPECT_EQ(s.at(22, 10).code, kBlockCode);
    });
}

}  // namespace
}  // namespace grumwold::test
