// The two level cards: their legends, their tunes, and the keys typed meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.hpp"
#include "frontend/frontend.hpp"
#include "scenario.hpp"

namespace grumwold {
namespace {

using namespace scenario;

struct CardCase {
    const char* name;
    std::function<void(const GameState&)> card;
    const char* heading;
    HeadlessHost::Condition complete;
    const char* golden;
    int firstHz;        // the tune's first note
    Micros tuneMicros;  // both strings up to the last tone's end
    int colourAfter;
    int cursorRowAfter;  // the row below the legend
};

const CardCase kCards[] = {
    // C of octave 4; 2.125 s less the silent 1/64 s of the last sixteenth.
    {"level1", Level1Card, "Level 1: BOING CITY STREETS", kLevel1Card, "level1_card", 1047, 2'125'000 - 15'625, 15, 11},
    // C of octave 1; 3.25 s less the silent 1/64 s.
    {"level2", Level2Card, "LEVEL 2: THE SEWERS", kLevel2Card, "level2_card", 131, 3'250'000 - 15'625, 10, 6},
};

class IntroCard : public ::testing::TestWithParam<CardCase> {};

TEST_P(IntroCard, WithSoundTheHeadingStandsAloneWhileTheTunePlays) {
    const CardCase& c = GetParam();
    HeadlessHost host;
    // Typed while the tune plays: the x is dropped, the SPACE ends the card once
    // the legend is up, and the z is left for whoever reads next.
    host.typeAt(100'000, "x z", true);
    host.snapshotWhen("heading", Shows(1, 1, c.heading));
    GameState game;
    game.soundAnswer = "y";
    const HeadlessRun run = RunOnHeadless(host, [&] {
        OpenScreen();
        ClearScreen();
        c.card(game);
    });
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(MatchesGolden(host.snapshot("heading"), std::string(c.golden) + "_tune"));
    ASSERT_FALSE(host.tones().empty());
    EXPECT_EQ(host.tones().front().hz, c.firstHz);
    EXPECT_EQ(host.tones().back().start + host.tones().back().length - host.tones().front().start, c.tuneMicros);
    EXPECT_TRUE(MatchesGolden(&TheConsole().screen, c.golden));
    EXPECT_EQ(TheConsole().screen.colour, c.colourAfter);
    ASSERT_EQ(TheConsole().keys.size(), 1u);
    EXPECT_EQ(TheConsole().keys.pop(), "z");
}

TEST_P(IntroCard, WithoutSoundTheWholeCardIsUpAtOnceAndWaitsForSpace) {
    const CardCase& c = GetParam();
    HeadlessHost host;
    Script script;
    script.then(c.complete, {"a", ScanKey(scan::kF1), "\r", " "});
    host.setPlayer([&](const Screen& screen, Micros, KeyQueue& keys) { script.play(screen, keys); });
    host.snapshotAt("first sync", 0);
    GameState game;
    game.soundAnswer = "yes";
    const HeadlessRun run = RunOnHeadless(host, [&] {
        OpenScreen();
        ClearScreen();
        c.card(game);
    });
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(host.tones().empty());
    EXPECT_TRUE(MatchesGolden(host.snapshot("first sync"), c.golden));
    EXPECT_TRUE(TheConsole().keys.empty());
    const Screen& screen = TheConsole().screen;
    EXPECT_EQ(screen.cursorCol, 1);
    EXPECT_EQ(screen.cursorRow, c.cursorRowAfter);
}

INSTANTIATE_TEST_SUITE_P(Cards, IntroCard, ::testing::ValuesIn(kCards),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(IntroCard, Level1CardClearsWhatWasOnTheScreen) {
    HeadlessHost host;
    host.type(" ");
    GameState game;
    RunOnHeadless(host, [&] {
        OpenScreen();
        ClearScreen();
        SetCursor(25, 10);
        PrintText("left over");
        Level1Card(game);
    });
    EXPECT_TRUE(MatchesGolden(&TheConsole().screen, "level1_card"));
}

}  // namespace
}  // namespace grumwold
