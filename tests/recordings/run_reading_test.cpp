// A run read from its pictures alone: the stages, the bars and the markers of
// real runs (the demo, runs lost in either level, a break at a prompt), checked
// against what the game itself kept and against the first sync at which the
// headless host saw each screen.
#include "platform/core/recordings/read_run.hpp"
#include "platform/core/recordings/run_check.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "platform/core/recordings/demo_recording.hpp"
#include "platform/headless/golden.hpp"
#include "support/demo_player.hpp"
#include "support/golden_files.hpp"
#include "support/screen_probes.hpp"

namespace grumwold {
namespace {

using namespace probe;
using Kinds = std::vector<MarkerKind>;
constexpr auto kStart = MarkerKind::LevelStart;
constexpr auto kLife = MarkerKind::LifeLost;
constexpr auto kBill = MarkerKind::BillArrives;
constexpr auto kEnd = MarkerKind::LevelEnd;
constexpr auto kRunEnd = MarkerKind::RunEnd;

// A run played by a script alone, answering its screens in order.
HeadlessHost::Player Scripted(std::function<void(Script&)> steps) {
    auto script = std::make_shared<Script>();
    steps(*script);
    return [script](const Screen& screen, Micros, KeyQueue& keys) { script->play(screen, keys); };
}

void ToLevel2ByThePassword(Script& script) {
    script.then(kSpeedMenu, "2")
        .then(kSoundQuestion, "n\r")
        .then(kStartScreen, "p")
        .then(kPasswordPrompt, {"G", "L", "O", "X", "P", ScanKey(scan::kLeft), "\b", "\r"})
        .then(Shows(19, 1, "LEVEL 2"), " ")
        .then(kLevel2Card, " ");
}

void ToLevel1(Script& script) {
    script.then(kSpeedMenu, "2").then(kSoundQuestion, "n\r").then(kStartScreen, " ").then(kLevel1Card, " ");
}

void BreakAtTheSoundQuestion(Script& script) {
    script.then(kSpeedMenu, "1")
        .then(kSoundQuestion, Typed("ab\x03"))
        .then(Shows(12, 1, "Hit any key to return to system"), "q");
}

void BreakAtThePassword(Script& script) {
    script.then(kSpeedMenu, "2")
        .then(kSoundQuestion, "n\r")
        .then(kStartScreen, "p")
        .then(kPasswordPrompt, Typed("\x03"))
        .then(Shows(19, 1, "Hit any key to return to system"), "q");
}

struct RunCase {
    std::string name;
    std::function<HeadlessHost::Player()> player;
    bool won;
    RunStage stage;
    int level;
    bool playedLevel1;
    // Derived from the rules: a run starts with three lives and loses them one
    // at a time; Bill comes with the twentieth rock.
    Kinds kinds;
};

std::ostream& operator<<(std::ostream& out, const RunCase& c) { return out << c.name; }

const std::vector<RunCase> kRuns = {
    // The demo wins with its three lives.
    {"demo", DemoPlayer, true, RunStage::Ending, 2, true, {kStart, kEnd, kStart, kBill, kEnd, kRunEnd}},
    // Nobody jumps: a rock a unit of energy, nine rocks and the lives are gone
    // before the twentieth brings Bill.
    {"lostInLevel2",
     [] { return Scripted(ToLevel2ByThePassword); },
     false,
     RunStage::GameOver,
     2,
     false,
     {kStart, kLife, kLife, kLife, kEnd, kRunEnd}},
    {"lostInLevel1",
     [] { return Scripted(ToLevel1); },
     false,
     RunStage::GameOver,
     1,
     true,
     {kStart, kLife, kLife, kLife, kEnd, kRunEnd}},
    {"breakAtTheSoundQuestion",
     [] { return Scripted(BreakAtTheSoundQuestion); },
     false,
     RunStage::Break,
     0,
     false,
     {kRunEnd}},
    {"breakAtThePassword", [] { return Scripted(BreakAtThePassword); }, false, RunStage::Break, 0, false, {kRunEnd}},
};

class ReadingARun : public ::testing::TestWithParam<RunCase> {};

Kinds KindsOf(const std::vector<RunMarker>& markers) {
    Kinds kinds;
    for (const RunMarker& marker : markers) kinds.push_back(marker.kind);
    return kinds;
}

TEST_P(ReadingARun, FindsItsOutcomeAndMarkersInItsPictures) {
    const RunCase& c = GetParam();
    const RecordedRun run = RecordRun(c.player());
    ASSERT_TRUE(run.closed);
    const RecordingRead read = ParseRecording(run.text);
    ASSERT_TRUE(read.recording) << DescribeProblem(c.name, read.problem);
    const ReadRun reading = ReadRunOf(*read.recording);

    EXPECT_TRUE(reading.outcome.ended);
    EXPECT_FALSE(reading.stoppedAtEnd);
    EXPECT_EQ(reading.outcome.won, c.won) << ScreenToGolden(*run.closed);
    EXPECT_EQ(reading.outcome.stage, c.stage) << StageName(reading.outcome.stage);
    EXPECT_EQ(reading.outcome.level, c.level);
    EXPECT_EQ(reading.outcome.playedLevel1, c.playedLevel1);
    EXPECT_EQ(reading.outcome.lastGridHash, GridHash(*run.closed));
    EXPECT_EQ(reading.length, read.recording->endAt);
    EXPECT_EQ(KindsOf(reading.markers), c.kinds);
    if (!c.won && c.level > 0) {
        EXPECT_EQ(reading.outcome.lives, 0);
    }
    EXPECT_EQ(reading.outcome.mikeEnergy.has_value(), c.level == 1);
    EXPECT_EQ(reading.outcome.billEnergy.has_value(), c.level == 2);
    if (c.won) {
        EXPECT_EQ(reading.outcome.billEnergy, 0);
    }

    // Markers are in the run's order, each at a sync the run had, the last at its end.
    for (std::size_t i = 1; i < reading.markers.size(); ++i) {
        EXPECT_LE(reading.markers[i - 1].at, reading.markers[i].at) << i;
    }
    ASSERT_FALSE(reading.markers.empty());
    EXPECT_EQ(reading.markers.back().at.at, reading.length);
}

// Every run the tests record is what its recording says it is, and the
// recording host wrote what the replay reads.
TEST_P(ReadingARun, ItsRecordingVerifies) {
    const RunCase& c = GetParam();
    const RecordedRun run = RecordRun(c.player());
    const RecordingRead read = ParseRecording(run.text);
    ASSERT_TRUE(read.recording) << DescribeProblem(c.name, read.problem);
    ASSERT_TRUE(read.recording->claim);
    const RunCheck check = CheckRun(*read.recording);
    EXPECT_EQ(check.verdict, RunVerdict::Verified) << CheckLine(check);
    EXPECT_EQ(*read.recording->claim, ClaimOf(check.read.outcome));
    // The page's sentence names the outcome as the programs' line does.
    const std::string sentence = CheckSentence(check);
    EXPECT_EQ(sentence.substr(sentence.size() - 11), ", verified.") << sentence;
    EXPECT_EQ(sentence.find(c.won                           ? "A won run, "
                            : c.stage == RunStage::GameOver ? "A lost run, "
                                                            : "A run ended by a break, "),
              0u)
        << sentence;
}

INSTANTIATE_TEST_SUITE_P(Runs, ReadingARun, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<RunCase>& run) { return run.param.name; });

// A run stopped from outside claims no outcome: it verifies when its replay
// is still playing at the stop, and its reading says where it stopped.
TEST(RunReading, ARunStoppedFromOutsideVerifiesWhereItStopped) {
    Micros stopAt = 0;
    HeadlessHost::Player demo = DemoPlayer();
    const RecordedRun run = RecordRun([&](const Screen& screen, Micros now, KeyQueue& keys) {
        demo(screen, now, keys);
        if (InLevel2(screen) && stopAt == 0) {
            stopAt = now;
            throw RunEnd{143};
        }
    });
    const RecordingRead read = ParseRecording(run.text);
    ASSERT_TRUE(read.recording);
    EXPECT_EQ(read.recording->endedBy, RunEndedBy::Outside);
    EXPECT_FALSE(read.recording->claim);
    const RunCheck check = CheckRun(*read.recording);
    EXPECT_EQ(check.verdict, RunVerdict::Verified) << CheckLine(check);
    EXPECT_FALSE(check.read.outcome.ended);
    EXPECT_TRUE(check.read.stoppedAtEnd);
    EXPECT_EQ(check.read.length, stopAt);
    EXPECT_EQ(check.read.outcome.stage, RunStage::Level2);
    EXPECT_EQ(CheckLine(check), "stopped in level 2, " + SecondsText(stopAt) + ", no rewind, verified");
    EXPECT_EQ(CheckSentence(check), "A run stopped in level 2, " + SecondsText(stopAt) + ", verified.");
}

// Each marker is the first sync at which the player could see it: the same
// sync at which the headless host first sees that screen.
TEST(RunReading, EachMarkerIsAtTheFirstSyncThatShowsIt) {
    HeadlessHost host;
    host.setPlayer(DemoPlayer());
    host.snapshotWhen("level 1 card", Shows(1, 1, "Level 1: BOING CITY STREETS"));
    host.snapshotWhen("level 1 won", Shows(2, 1, "Press space..."));
    host.snapshotWhen("level 2 card", Shows(1, 1, "LEVEL 2: THE SEWERS"));
    host.snapshotWhen("bill", [](const Screen& s) { return InLevel2(s) && s.at(14, 1).code == 'B'; });
    bool inLevel2 = false;
    host.snapshotWhen("credits", [&inLevel2](const Screen& s) {
        inLevel2 = inLevel2 || InLevel2(s);
        return inLevel2 && ShowsAt(s, 1, 1, "ALRIGHT!");
    });
    RecordingHost recorder(host, "headless", [](const std::string&) { return true; });
    RunOnHost(recorder, [] {
        GameState game;
        RunGame(game);
    });
    recorder.finish();

    const RecordingRead read = ParseRecording(DemoRecordingText());
    ASSERT_TRUE(read.recording);
    const ReadRun reading = ReadRunOf(*read.recording);
    ASSERT_EQ(reading.markers.size(), 6u);
    const std::vector<std::pair<std::string, int>> expected = {
        {"level 1 card", 1}, {"level 1 won", 1}, {"level 2 card", 2}, {"credits", 2}};
    const std::vector<std::size_t> at = {0, 1, 2, 4};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto time = host.snapshotTime(expected[i].first);
        ASSERT_TRUE(time) << expected[i].first;
        EXPECT_EQ(reading.markers[at[i]].at.at, *time) << expected[i].first;
        EXPECT_EQ(reading.markers[at[i]].level, expected[i].second) << expected[i].first;
    }
    // Bill is drawn first as his mark (#), then as B in the same frame.
    const auto bill = host.snapshotTime("bill");
    ASSERT_TRUE(bill);
    EXPECT_LE(reading.markers[3].at.at, *bill);
    EXPECT_GT(reading.markers[3].at.at, reading.markers[2].at.at);
}

// The reader's bars are the game's own lives and energies, at the end of a won run.
TEST(RunReading, TheBarsAreWhatTheGameKept) {
    HeadlessHost host;
    host.setPlayer(DemoPlayer());
    GameState game;
    RunReader reader;
    SyncSteps syncs;
    struct Seeing : Host {
        Host& inner;
        RunReader& reader;
        SyncSteps& syncs;
        Seeing(Host& i, RunReader& r, SyncSteps& s) : inner(i), reader(r), syncs(s) {}
        void waitUntil(Micros t, const Screen& screen, KeyQueue& keys) override {
            reader.see(syncs.next(t), screen);
            inner.waitUntil(t, screen, keys);
        }
        void tone(int hz, Micros start, Micros length) override { inner.tone(hz, start, length); }
        void beep() override { inner.beep(); }
        void close(const Screen& screen) override {
            reader.last({TheConsole().now, 0}, screen, true);
            inner.close(screen);
        }
    } seeing(host, reader, syncs);
    RunOnHost(seeing, [&game] { RunGame(game); });
    const RunOutcome outcome = reader.outcome();
    EXPECT_TRUE(outcome.won);
    EXPECT_EQ(outcome.lives, game.lives);
    EXPECT_EQ(outcome.energy, game.energy);
    EXPECT_EQ(outcome.billEnergy, game.billEnergy);
}

// Screens told apart by their texts alone, from the tests' own pictures.
TEST(RunReading, StagesOfTheGoldenPictures) {
    const std::vector<std::pair<std::string, RunStage>> pictures = {
        {"menu", RunStage::Setup},
        {"start_screen", RunStage::StartScreen},
        {"level1_card", RunStage::Level1Card},
        {"level2_card", RunStage::Level2Card},
        {"level2_first_frame_password", RunStage::Level2},
        {"whoops_level2", RunStage::GameOver},
        {"whoops_level1", RunStage::GameOver},
        {"credits", RunStage::Ending},
        {"title_end", RunStage::Title},
    };
    for (const auto& [name, stage] : pictures) {
        const Screen screen = test::LoadGoldenScreen(std::string(GRUMWOLD_GAME_TEST_DATA) + "/" + name + ".txt");
        EXPECT_EQ(StageOf(screen), stage) << name << ": " << StageName(StageOf(screen));
    }
}

// A run longer than any check replays is said so, not replayed.
TEST(RunReading, ARunOfMoreThanFourHoursIsNotChecked) {
    const RecordingRead read =
        ParseRecording("grumwold-recording 3 0.9 terminal\n14400000001 end stop rewinds 0 slowed no\n");
    ASSERT_TRUE(read.recording);
    const RunCheck check = CheckRun(*read.recording);
    EXPECT_EQ(check.verdict, RunVerdict::TooLong);
    EXPECT_EQ(CheckLine(check), "not checked: the run lasts more than 4 hours of game time");
    EXPECT_EQ(check.read.length, 0u);
}

// The bars of one grid, as the sewer's first frame draws them.
TEST(RunReading, TheBarsOfAGrid) {
    struct Case {
        std::string picture;
        int lives, energy, bill;
    };
    for (const Case& c :
         {Case{"level2_first_frame_password", 3, 3, 3}, Case{"level2_first_frame_two_lives_one_energy", 2, 1, 3}}) {
        const GridShows shows =
            ReadGrid(test::LoadGoldenScreen(std::string(GRUMWOLD_GAME_TEST_DATA) + "/" + c.picture + ".txt"));
        EXPECT_EQ(shows.stage, RunStage::Level2) << c.picture;
        EXPECT_EQ(shows.lives, c.lives) << c.picture;
        EXPECT_EQ(shows.energy, c.energy) << c.picture;
        EXPECT_EQ(shows.billEnergy, c.bill) << c.picture;
        EXPECT_FALSE(shows.mikeEnergy) << c.picture;
    }
    const GridShows card = ReadGrid(test::LoadGoldenScreen(std::string(GRUMWOLD_GAME_TEST_DATA) + "/level1_card.txt"));
    EXPECT_FALSE(card.lives);
}

}  // namespace
}  // namespace grumwold
