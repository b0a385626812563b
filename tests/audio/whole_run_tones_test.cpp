// Whole runs with sound on, on the headless host: the tones the game hands to the
// host are exactly its tunes, in order, each starting as its screen shows and
// sounding to its end before the screen goes on.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/run_game.hpp"
#include "audio/reference_music.hpp"
#include "platform/headless/headless_host.hpp"
#include "support/level1_player.hpp"
#include "support/screen_probes.hpp"

namespace grumwold {
namespace {

using test::ReferencePlayer;
using namespace probe;

// A tune and the screens around it: the text written just before it plays and
// the first text written after it.
struct TunePlace {
    const char* name;
    const std::vector<std::string_view>* strings;
    HeadlessHost::Condition before;
    HeadlessHost::Condition after;
};

const TunePlace kTitleMusic{"title", &test::kTitleTune, Shows(12, 35, "Grumwold"), kStartScreen};
const TunePlace kLevel1CardMusic{"level-1 card", &test::kLevel1CardTune, Shows(1, 1, "Level 1: BOING CITY STREETS"),
                                 Shows(2, 1, "GUARDED BY: Mike Von Revod")};
const TunePlace kLevel2CardMusic{"level-2 card", &test::kLevel2CardTune, Shows(1, 1, "LEVEL 2: THE SEWERS"),
                                 Shows(2, 1, "GUARDED BY: Bill Von Revod")};

// Runs the game to its end with a script, optionally playing level 1, and checks
// the tones against the tunes in the order given.
void ExpectTunes(Script script, bool playLevel1, const std::vector<TunePlace>& tunes) {
    HeadlessHost host;
    const auto level1 = Level1Player();
    host.setPlayer([&](const Screen& screen, Micros now, KeyQueue& keys) {
        script.play(screen, keys);
        if (playLevel1) level1(screen, now, keys);
        // Level 2 is won by jumping at every frame; the card and the end need SPACE too.
        if (script.done()) KeepSpaceWaiting(screen, keys);
    });
    for (const auto& tune : tunes) {
        host.snapshotWhen(std::string(tune.name) + " before", tune.before);
        host.snapshotWhen(std::string(tune.name) + " after", tune.after);
    }
    GameState game;
    const HeadlessRun run = RunOnHeadless(host, [&] { RunGame(game); });
    ASSERT_TRUE(run.finished) << "the run did not end by itself";
    EXPECT_TRUE(script.done()) << "the run left the script at step " << script.stepsTaken();

    std::vector<Tone> expected;
    std::size_t at = 0;
    for (const auto& tune : tunes) {
        const auto shown = host.snapshotTime(std::string(tune.name) + " before");
        const auto goesOn = host.snapshotTime(std::string(tune.name) + " after");
        ASSERT_TRUE(shown && goesOn) << tune.name << ": its screens never showed";
        ASSERT_LT(at, host.tones().size()) << tune.name << " never played";
        // It starts as the text before it shows (within the cost of a line end)...
        const Micros start = host.tones()[at].start;
        EXPECT_GE(start, *shown) << tune.name;
        EXPECT_LE(start, *shown + 5'000) << tune.name;
        ReferencePlayer reference(start);
        for (auto music : *tune.strings) reference.play(music);
        for (const auto& tone : reference.tones()) expected.push_back(Tone{tone.hz, tone.start, tone.length});
        // ...and the screen goes on only when its last tone has sounded.
        const auto& last = reference.tones().back();
        EXPECT_GE(*goesOn, last.start + last.length) << tune.name;
        at += reference.tones().size();
    }
    EXPECT_EQ(host.tones(), expected);
}

Script FrontEnd(const std::string& soundAnswer) {
    Script script;
    script.then(kSpeedMenu, "2").then(kSoundQuestion, soundAnswer + "\r");
    return script;
}

void ByPassword(Script& script) {
    script.then(kStartScreen, "p")
        .then(kPasswordPrompt, "GLOP\r")
        .then(Shows(19, 1, "LEVEL 2"), " ")
        .then(kLevel2Card, " ");
}

TEST(WholeRunTones, ByThePasswordHearsTheTitleAndTheLevel2Card) {
    for (const char* answer : {"y", "Y"}) {
        SCOPED_TRACE(answer);
        Script script = FrontEnd(answer);
        ByPassword(script);
        ExpectTunes(script, false, {kTitleMusic, kLevel2CardMusic});
    }
}

TEST(WholeRunTones, ThroughLevel1HearsTheTitleAndBothCards) {
    Script script = FrontEnd("y");
    script.then(kStartScreen, " ").then(kLevel1Card, " ").then(kPressSpace, " ").then(kLevel2Card, " ");
    ExpectTunes(script, true, {kTitleMusic, kLevel1CardMusic, kLevel2CardMusic});
}

TEST(WholeRunTones, HearsNothingUnlessTheAnswerIsExactlyYes) {
    // Blanks before an answer are skipped, but a quoted blank is kept.
    for (const char* answer : {"n", "N", "yes", "", "\"y \""}) {
        Script script = FrontEnd(answer);
        ByPassword(script);
        HeadlessHost host;
        host.setPlayer([&](const Screen& screen, Micros, KeyQueue& keys) {
            script.play(screen, keys);
            if (script.done()) KeepSpaceWaiting(screen, keys);
        });
        GameState game;
        const HeadlessRun run = RunOnHeadless(host, [&] { RunGame(game); });
        EXPECT_TRUE(run.finished) << '"' << answer << '"';
        EXPECT_TRUE(script.done()) << '"' << answer << '"';
        EXPECT_TRUE(host.tones().empty()) << '"' << answer << '"';
    }
}

}  // namespace
}  // namespace grumwold
