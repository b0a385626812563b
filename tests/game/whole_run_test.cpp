// Whole runs from program start to exit, on the virtual clock: through level 1 or
// by the password, won to the credits or lost to "WHOOPS!".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_game.hpp"
#include "scenario.hpp"
#include "support/level1_player.hpp"

namespace grumwold {
namespace {

using namespace scenario;

const HeadlessHost::Condition kLevel1Street = Shows(23, 1, "MIKE'S ENERGY:");
const HeadlessHost::Condition kMikeDefeated = Shows(2, 1, "Press space...");

struct WholeRun {
    HeadlessHost host;
    Script script;
    std::vector<HeadlessHost::Player> players;  // more players, such as the level-1 player
    bool spaceInLevel2 = false;                 // a SPACE waiting at every poll of level 2
    Level2Watcher level2;
    GameState game;
    HeadlessRun run;

    void go() {
        host.setPlayer([this](const Screen& screen, Micros now, KeyQueue& keys) {
            script.play(screen, keys);
            for (const HeadlessHost::Player& player : players) player(screen, now, keys);
            level2.see(screen, now);
            if (spaceInLevel2) KeepSpaceWaiting(screen, keys);
        });
        run = RunOnHeadless(host, [this] { RunGame(game); });
    }

    ::testing::AssertionResult endedOn(const std::string& golden) const {
        if (!run.finished) return ::testing::AssertionFailure() << "the run did not end by itself";
        if (run.status != 0) return ::testing::AssertionFailure() << "exit status " << run.status;
        if (!host.closed()) return ::testing::AssertionFailure() << "the screen was not closed";
        const Screen& last = host.closedScreen();
        if (!last.cursorVisible) return ::testing::AssertionFailure() << "the cursor was left hidden";
        return MatchesGolden(&last, golden);
    }
};

void ThroughTheFrontEnd(Script& script, const char* soundAnswer) {
    script.then(kSpeedMenu, Typed("2")).then(kSoundQuestion, Typed(std::string(soundAnswer) + "\r"));
}

void ByPassword(Script& script, const char* password) {
    script.then(kStartScreen, Typed("p"))
        .then(kPasswordPrompt, Typed(std::string(password) + "\r"))
        .then(Shows(19, 1, "LEVEL 2"), Typed(" "))
        .then(kLevel2Card, Typed(" "));
}

TEST(WholeRun, WonFromLevel1ToTheCredits) {
    WholeRun r;
    ThroughTheFrontEnd(r.script, "n");
    r.script.then(kStartScreen, Typed(" "))
        .then(kLevel1Card, Typed(" "))
        .then(kMikeDefeated, Typed(" "))
        .then(kLevel2Card, Typed(" "));
    r.players.push_back(Level1Player());
    r.spaceInLevel2 = true;
    r.host.snapshotWhen("level 2", InLevel2);
    r.go();
    EXPECT_TRUE(r.endedOn("credits"));
    EXPECT_TRUE(r.script.done());
    EXPECT_EQ(r.game.billEnergy, 0);
    EXPECT_EQ(r.game.mikeEnergy, 0);
    // Level 1 is won in mid-jump; level 2 still starts with the hero on the ground,
    // with the lives and energy level 1 left, which SPACE in every frame keeps.
    const Screen* first = r.host.snapshot("level 2");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->at(14, 4).code, 'X');
    EXPECT_EQ(first->at(12, 4).code, kBlank);
    EXPECT_EQ(BlocksAt(*first, 1, 7), r.game.lives);
    EXPECT_EQ(BlocksAt(*first, 2, 8), r.game.energy);
    EXPECT_EQ(r.level2.rockStarts().size(), 22u);
}

TEST(WholeRun, LostInLevel1AfterARefusedPassword) {
    WholeRun r;
    ThroughTheFrontEnd(r.script, "n");
    r.script.then(kStartScreen, Typed("P"))
        .then(kPasswordPrompt, Typed("plog\r"))
        .then(Shows(20, 1, "You will start at level 1. UNDERSTAND?"), Typed(" "))
        .then(kLevel1Card, Typed(" "));
    r.host.snapshotWhen("street", kLevel1Street);
    r.go();  // nobody plays level 1: the hero never jumps and never reaches the bomb
    EXPECT_TRUE(r.endedOn("whoops_level1"));
    EXPECT_EQ(r.game.lives, 0);
    // A refused password leads to an ordinary level 1 with full lives and energy.
    const Screen* street = r.host.snapshot("street");
    ASSERT_NE(street, nullptr);
    EXPECT_EQ(BlocksAt(*street, 21, 7), 3);
    EXPECT_EQ(BlocksAt(*street, 22, 8), 3);
    EXPECT_EQ(r.host.closedScreen().cursorRow, 2);
    EXPECT_EQ(r.host.closedScreen().cursorCol, 1);
}

TEST(WholeRun, LostInLevel2ToTheNinthRock) {
    WholeRun r;
    ThroughTheFrontEnd(r.script, "n");
    ByPassword(r.script, "GLOP");
    r.go();
    EXPECT_TRUE(r.endedOn("whoops_level2"));
    EXPECT_EQ(r.game.lives, 0);
    EXPECT_EQ(r.level2.rockStarts().size(), 9u);
    EXPECT_EQ(r.game.billPresent, 0);
}

class PasswordRun : public ::testing::TestWithParam<const char*> {};

TEST_P(PasswordRun, StartsLevel2WithFullBarsAndWinsWithASpaceInEveryFrame) {
    WholeRun r;
    ThroughTheFrontEnd(r.script, "n");
    ByPassword(r.script, GetParam());
    r.spaceInLevel2 = true;
    r.host.snapshotWhen("card", kLevel2Card);
    r.host.snapshotWhen("level 2", InLevel2);
    r.go();
    EXPECT_TRUE(r.endedOn("credits"));
    EXPECT_TRUE(MatchesGolden(r.host.snapshot("card"), "level2_card"));
    EXPECT_TRUE(MatchesGolden(r.host.snapshot("level 2"), "level2_first_frame_password"));
    EXPECT_EQ(r.level2.rockStarts().size(), 22u);
    EXPECT_EQ(r.game.lives, 3);
    EXPECT_EQ(r.game.energy, 3);
    // Level 1 never ran: its fields keep their start-up zeros.
    EXPECT_EQ(r.game.mikeEnergy, 0);
    EXPECT_EQ(r.game.playerRow, 0);
    EXPECT_EQ(r.game.playerCol, 0);
    EXPECT_EQ(r.game.platformCol, 0);
    EXPECT_EQ(r.game.mikeCol, 0);
}

INSTANTIATE_TEST_SUITE_P(Spellings, PasswordRun, ::testing::Values("GLOP", "glop", "Glop"),
                         [](const auto& row) { return std::string(row.param); });

struct BreakCase {
    const char* name;
    std::vector<std::pair<HeadlessHost::Condition, std::vector<KeyText>>> before;  // the answers up to the prompt
    HeadlessHost::Condition prompt;
    int row;        // the prompt's row
    int answerCol;  // where the answer starts
};

class BreakAtPrompt : public ::testing::TestWithParam<BreakCase> {};

// Ctrl+C at any of the three prompts ends the run there, with status 0, once a
// key has answered "Hit any key to return to system".
TEST_P(BreakAtPrompt, EndsTheRunWithStatusZero) {
    const BreakCase& c = GetParam();
    WholeRun r;
    for (const auto& [when, keys] : c.before) r.script.then(when, keys);
    r.script.then(c.prompt, Typed("ab\x03"));
    bool askedForKey = false;
    r.host.setDeadline(120'000'000);
    r.players.push_back([&](const Screen& screen, Micros, KeyQueue& keys) {
        if (!askedForKey && ShowsAt(screen, c.row + 1, 1, "Hit any key to return to system")) {
            askedForKey = true;
            keys.push("q");
        }
    });
    r.go();
    EXPECT_TRUE(askedForKey);
    EXPECT_TRUE(r.run.finished);
    EXPECT_EQ(r.run.status, 0);
    ASSERT_TRUE(r.host.closed());
    EXPECT_TRUE(ShowsAt(r.host.closedScreen(), c.row, c.answerCol, "ab*Break*"));
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, BreakAtPrompt,
    ::testing::Values(
        BreakCase{"multiplier", {{kSpeedMenu, Typed("3")}}, Shows(16, 1, "Enter multiplier (1=286/386): "), 16, 31},
        BreakCase{"sound", {{kSpeedMenu, Typed("1")}}, kSoundQuestion, 11, 14},
        BreakCase{"password",
                  {{kSpeedMenu, Typed("2")}, {kSoundQuestion, Typed("n\r")}, {kStartScreen, Typed("p")}},
                  kPasswordPrompt,
                  18,
                  22}),
    [](const auto& row) { return std::string(row.param.name); });

// Everything typed ahead, during the title and during the title tune, is read
// later in the order typed: the menu's choice, the sound answer, then one SPACE
// each for the start screen and the level-1 card, with a stray key before each.
TEST(WholeRun, KeysTypedDuringWaitsAndTunesAreReadLaterInOrder) {
    WholeRun r;
    r.host.typeAt(3'000'000, "2y\r", true);   // during the title's climb
    r.host.typeAt(15'000'000, "x q ", true);  // during the title tune
    r.script.then(kMikeDefeated, Typed(" ")).then(kLevel2Card, Typed(" "));
    r.players.push_back(Level1Player());
    r.spaceInLevel2 = true;
    r.host.snapshotWhen("street", kLevel1Street);
    r.go();
    EXPECT_TRUE(r.endedOn("credits"));
    EXPECT_EQ(r.game.speedMultiplier, 1);
    EXPECT_EQ(r.game.soundAnswer, "y");
    ASSERT_NE(r.host.snapshot("street"), nullptr);

    // Sound on: the title tune's 100 notes and the level-1 card's 14 came before
    // level 1; the level-2 card's 20 notes followed it.
    const std::vector<Tone>& tones = r.host.tones();
    ASSERT_EQ(tones.size(), 100u + 14u + 20u);
    const Micros streetAt = *r.host.snapshotTime("street");
    EXPECT_LT(tones[113].start, streetAt);
    EXPECT_GT(tones[114].start, streetAt);
    EXPECT_EQ(tones[100].hz, 1047);  // the level-1 card's first C of octave 4
    EXPECT_EQ(tones[114].hz, 131);   // the level-2 card's first C of octave 1
}

}  // namespace
}  // namespace grumwold
