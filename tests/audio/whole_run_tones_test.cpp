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

namespace grumwold {
namespace {

using test::ReferencePlayer;

bool ShowsAt(const Screen& screen, int row, int col, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (screen.at(row, col + static_cast<int>(i)).code != static_cast<unsigned char>(text[i])) return false;
    return true;
}

HeadlessHost::Condition Shows(int row, int col, std::string text) {
    return [=](const Screen& screen) { return ShowsAt(screen, row, col, text); };
}

// A tune and the screens around it: the text written just before it plays and
// the first text written after it.
struct TunePlace {
    const char* name;
    const std::vector<std::string_view>* strings;
    HeadlessHost::Condition before;
    HeadlessHost::Condition after;
};

const TunePlace kTitle{"title", &test::kTitleTune, Shows(12, 35, "Grumwold"),
                       Shows(17, 21, "For instructions read 'VUB.TXT' (Text)")};
const TunePlace kLevel1Card{"level-1 card", &test::kLevel1CardTune, Shows(1, 1, "Level 1: BOING CITY STREETS"),
                            Shows(2, 1, "GUARDED BY: Mike Von Revod")};
const TunePlace kLevel2Card{"level-2 card", &test::kLevel2CardTune, Shows(1, 1, "LEVEL 2: THE SEWERS"),
                            Shows(2, 1, "GUARDED BY: Bill Von Revod")};

// Types each step's keys once, at the first sync showing its screen after the
// step before it has typed.
struct Script {
    std::vector<std::pair<HeadlessHost::Condition, std::string>> steps;
    std::size_t next = 0;
    void play(const Screen& screen, KeyQueue& keys) {
        if (next < steps.size() && steps[next].first(screen)) {
            for (char c : steps[next].second) keys.push(KeyText(1, c));
            ++next;
        }
    }
};

const HeadlessHost::Condition kSpeedMenu = Shows(11, 1, "Please Select:");
const HeadlessHost::Condition kSoundQuestion = Shows(11, 1, "Sound (Y/N)? ");
const HeadlessHost::Condition kStartScreen = kTitle.after;
const HeadlessHost::Condition kLevel2Legend = Shows(5, 1, "B =BILL");
const HeadlessHost::Condition kLevel1Legend = Shows(10, 1, "* = BOMB");

// Runs the game to its end with a script, optionally playing level 1, and checks
// the tones against the tunes in the order given.
void ExpectTunes(Script script, bool playLevel1, const std::vector<TunePlace>& tunes) {
    HeadlessHost host;
    const auto level1 = Level1Player();
    host.setPlayer([&](const Screen& screen, Micros now, KeyQueue& keys) {
        script.play(screen, keys);
        if (playLevel1) level1(screen, now, keys);
        // Level 2 is won by jumping at every frame; the card and the end need SPACE too.
        if (script.next == script.steps.size() && keys.empty() && ShowsAt(screen, 3, 1, "BILL'S ENERGY:"))
            keys.push(" ");
    });
    for (const auto& tune : tunes) {
        host.snapshotWhen(std::string(tune.name) + " before", tune.before);
        host.snapshotWhen(std::string(tune.name) + " after", tune.after);
    }
    GameState game;
    const HeadlessRun run = RunOnHeadless(host, [&] { RunGame(game); });
    ASSERT_TRUE(run.finished) << "the run did not end by itself";
    EXPECT_EQ(script.next, script.steps.size()) << "the run left the script at step " << script.next;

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

Script FrontEnd(std::string soundAnswer) {
    Script script;
    script.steps = {{kSpeedMenu, "2"}, {kSoundQuestion, soundAnswer + "\r"}};
    return script;
}

TEST(WholeRunTones, ByThePasswordHearsTheTitleAndTheLevel2Card) {
    for (const char* answer : {"y", "Y"}) {
        SCOPED_TRACE(answer);
        Script script = FrontEnd(answer);
        script.steps.insert(script.steps.end(), {{kStartScreen, "p"},
                                                 {Shows(18, 1, "Your password is...? "), "GLOP\r"},
                                                 {Shows(19, 1, "LEVEL 2"), " "},
                                                 {kLevel2Legend, " "}});
        ExpectTunes(script, false, {kTitle, kLevel2Card});
    }
}

TEST(WholeRunTones, ThroughLevel1HearsTheTitleAndBothCards) {
    Script script = FrontEnd("y");
    script.steps.insert(script.steps.end(), {{kStartScreen, " "},
                                             {kLevel1Legend, " "},
                                             {Shows(2, 1, "Press space..."), " "},
                                             {kLevel2Legend, " "}});
    ExpectTunes(script, true, {kTitle, kLevel1Card, kLevel2Card});
}

TEST(WholeRunTones, HearsNothingUnlessTheAnswerIsExactlyYes) {
    // Blanks before an answer are skipped, but a quoted blank is kept.
    for (const char* answer : {"n", "N", "yes", "", "\"y \""}) {
        Script script = FrontEnd(answer);
        script.steps.insert(script.steps.end(), {{kStartScreen, "p"},
                                                 {Shows(18, 1, "Your password is...? "), "GLOP\r"},
                                                 {Shows(19, 1, "LEVEL 2"), " "},
                                                 {kLevel2Legend, " "}});
        HeadlessHost host;
        host.setPlayer([&](const Screen& screen, Micros, KeyQueue& keys) {
            script.play(screen, keys);
            if (script.next == script.steps.size() && keys.empty() && ShowsAt(screen, 3, 1, "BILL'S ENERGY:"))
                keys.push(" ");
        });
        GameState game;
        const HeadlessRun run = RunOnHeadless(host, [&] { RunGame(game); });
        EXPECT_TRUE(run.finished) << '"' << answer << '"';
        EXPECT_EQ(script.next, script.steps.size()) << '"' << answer << '"';
        EXPECT_TRUE(host.tones().empty()) << '"' << answer << '"';
    }
}

}  // namespace
}  // namespace grumwold
