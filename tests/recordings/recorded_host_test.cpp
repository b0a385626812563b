// Record and replay around a host: what the key queue took, at the times it
// took it, is all a replay needs to reach the same pictures, tones and end.
#include "platform/core/recorded_host.hpp"

#include <gtest/gtest.h>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "console/console.hpp"
#include "console/timing.hpp"
#include "platform/core/run_on_host.hpp"
#include "platform/headless/headless_host.hpp"
#include "support/screen_probes.hpp"

namespace grumwold {
namespace {

using namespace probe;

struct Ended {
    int status = 0;
    Micros at = 0;
    Screen screen;
    std::vector<Tone> tones;
};

Ended Run(Host& host, const HeadlessHost& headless, const std::function<void()>& body) {
    Ended ended;
    ended.status = RunOnHost(host, body);
    ended.at = TheConsole().now;
    ended.screen = TheConsole().screen;
    ended.tones = headless.tones();
    return ended;
}

void PlayTheGame() {
    GameState game;
    RunGame(game);
}

struct Recorded {
    Ended ended;
    std::string text;
};

Recorded Record(HeadlessHost& host, const std::function<void()>& body = PlayTheGame) {
    Recorded recorded;
    RecordingHost recorder(host, "headless", [&](const std::string& lines) {
        recorded.text += lines;
        return true;
    });
    recorded.ended = Run(recorder, host, body);
    recorder.finish();
    return recorded;
}

Ended Replay(const std::string& text, HeadlessHost& host, bool* endedByKey = nullptr) {
    const RecordingRead read = ParseRecording(text);
    EXPECT_TRUE(read.recording) << DescribeProblem("the recording", read.problem) << "\n" << text;
    if (!read.recording) return {};
    ReplayHost replayer(host, *read.recording);
    Ended ended = Run(replayer, host, PlayTheGame);
    if (endedByKey) *endedByKey = replayer.endedByKey();
    return ended;
}

// Through the front end with sound, by the password to level 2, lost to the
// rocks: prompts, line input, tunes and polling play.
void LostInLevel2(HeadlessHost& host, Script& script) {
    script.then(kSpeedMenu, "2")
        .then(kSoundQuestion, "y\r")
        .then(kStartScreen, "p")
        .then(kPasswordPrompt, {"G", "L", "O", "X", "P", ScanKey(scan::kLeft), "\b", "\r"})
        .then(Shows(19, 1, "LEVEL 2"), " ")
        .then(kLevel2Card, " ");
    host.setPlayer([&script](const Screen& screen, Micros, KeyQueue& keys) { script.play(screen, keys); });
}

TEST(RecordAndReplay, AReplayEndsOnTheSamePictureAtTheSameTimeWithTheSameTones) {
    HeadlessHost played;
    Script script;
    LostInLevel2(played, script);
    const Recorded recorded = Record(played);
    ASSERT_TRUE(script.done());
    ASSERT_TRUE(played.closed());
    EXPECT_EQ(recorded.text.rfind("grumwold-recording 1 ", 0), 0u);
    EXPECT_NE(recorded.text.find(" headless\n"), std::string::npos);

    HeadlessHost replayed;
    const Ended replay = Replay(recorded.text, replayed);
    ASSERT_TRUE(replayed.closed());
    EXPECT_EQ(replay.at, recorded.ended.at);
    EXPECT_EQ(replay.status, recorded.ended.status);
    EXPECT_EQ(replayed.closedScreen().cells, played.closedScreen().cells);
    EXPECT_TRUE(ShowsAt(replayed.closedScreen(), 2, 1, "WHOOPS!") || ShowsAt(replayed.closedScreen(), 1, 1, "WHOOPS!"))
        << "the run was lost";
    EXPECT_EQ(replay.tones, recorded.ended.tones);
    EXPECT_FALSE(replay.tones.empty());
}

TEST(RecordAndReplay, AReplayRecordedIsTheSameRecordingAgain) {
    HeadlessHost played;
    Script script;
    LostInLevel2(played, script);
    const Recorded first = Record(played);

    const RecordingRead read = ParseRecording(first.text);
    ASSERT_TRUE(read.recording);
    HeadlessHost replayed;
    ReplayHost replay(replayed, *read.recording);
    std::string again;
    RecordingHost recorder(replay, "headless", [&again](const std::string& lines) {
        again += lines;
        return true;
    });
    RunOnHost(recorder, PlayTheGame);
    recorder.finish();
    EXPECT_EQ(again, first.text);
}

TEST(RecordAndReplay, OnlyTheKeysTheQueueTookAreRecordedAtTheTimeItTookThem) {
    HeadlessHost host;
    host.typeAt(1000, "abcdefghijklmnopqrst", true);  // 20 keys into a queue of 15
    host.typeAt(2500, "u", true);
    const Recorded recorded = Record(host, [] {
        Wait(4);  // a sync at 1200: the queue takes 15 and drops the rest
        for (int i = 0; i < 3; ++i) PollKey();
        Wait(3);  // at 3000, with room again
        for (int i = 0; i < 20; ++i) PollKey();
        CloseScreen();
    });
    std::string lines;
    for (const char c : std::string("abcdefghijklmno")) lines += "1200 " + std::string(1, c) + "\n";
    EXPECT_EQ(recorded.text, "grumwold-recording 1 " GRUMWOLD_PROJECT_VERSION " headless\n" + lines +
                                 "3000 u\n"
                                 "9000 end game\n");
}

TEST(RecordAndReplay, ARunStoppedFromOutsideEndsItsRecordingThereAndItsReplayStopsThere) {
    HeadlessHost played;
    Script script;
    LostInLevel2(played, script);
    Micros stoppedAt = 0;
    played.setPlayer([&](const Screen& screen, Micros now, KeyQueue& keys) {
        script.play(screen, keys);
        if (InLevel2(screen) && now > 40'000'000 && stoppedAt == 0) {
            stoppedAt = now;
            throw RunEnd{128 + 15};  // as a host throws for SIGTERM
        }
    });
    const Recorded recorded = Record(played);
    EXPECT_EQ(recorded.ended.status, 143);
    ASSERT_NE(stoppedAt, 0u);
    EXPECT_NE(recorded.text.find("\n" + std::to_string(stoppedAt) + " end stop\n"), std::string::npos) << recorded.text;

    HeadlessHost replayed;
    const Ended replay = Replay(recorded.text, replayed);
    EXPECT_EQ(replay.status, 0);
    EXPECT_EQ(replay.at, stoppedAt);
    EXPECT_EQ(replay.screen.cells, recorded.ended.screen.cells);
    EXPECT_FALSE(replayed.closed());
}

TEST(RecordAndReplay, AKeyTypedDuringAReplayEndsItThere) {
    HeadlessHost played;
    Script script;
    LostInLevel2(played, script);
    const Recorded recorded = Record(played);

    HeadlessHost replayed;
    replayed.typeAt(30'000'000, "q");
    bool endedByKey = false;
    const Ended replay = Replay(recorded.text, replayed, &endedByKey);
    EXPECT_TRUE(endedByKey);
    EXPECT_EQ(replay.status, 0);
    EXPECT_GE(replay.at, 30'000'000u);
    EXPECT_LT(replay.at, 30'100'000u);
    EXPECT_FALSE(replayed.closed());
}

}  // namespace
}  // namespace grumwold
