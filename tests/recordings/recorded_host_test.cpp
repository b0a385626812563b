// Record and replay around a host: what the key queue took, at the times it
// took it, is all a replay needs to reach the same pictures, tones and end.
#include "platform/core/recordings/recorded_host.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "console/console.hpp"
#include "console/timing.hpp"
#include "platform/core/pacing/run_on_host.hpp"
#include "platform/headless/golden.hpp"
#include "platform/headless/headless_host.hpp"
#include "support/screen_probes.hpp"

namespace grumwold {
namespace {

using namespace probe;

// Plays a run on a HeadlessHost wrapped in a RecordingHost, parses the text that comes out, and
// runs the same body again on a fresh HeadlessHost wrapped in a ReplayHost. The two runs must then
// agree in time, picture, tones or the recording itself. Results are read from TheConsole(), which
// the runs share, so they are copied out before the next run begins. The later tests add a SyncLog
// outside the other hosts to compare runs sync by sync, including several syncs at one virtual
// time.
struct Ended {
    int status = 0;
    Micros at = 0;
    Screen screen;
    std::vector<Tone> tones;
};

// The body talks to host, which may be a wrapper, while headless is the innermost host, the one
// that keeps the tones. The two must belong to the same chain, or the tones would be those of
// another run.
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
    // The recorder hands over its text in pieces, which are joined here. finish() has to follow
    // the run and precede the return, so that whatever it still writes is part of the text.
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
    // The ASSERT macros cannot be used in a function that returns a value, so a failed parse is
    // reported here and the next line leaves before the empty optional is read.
    EXPECT_TRUE(read.recording) << DescribeProblem("the recording", read.problem) << "\n" << text;
    if (!read.recording) return {};
    ReplayHost replayer(host, *read.recording);
    Ended ended = Run(replayer, host, PlayTheGame);
    // The flag belongs to the replayer, which is gone once this function returns, so it is copied
    // out for callers that ask.
    if (endedByKey) *endedByKey = replayer.endedByKey();
    return ended;
}

// Through the front end with sound, by the password to level 2, lost to the
// rocks: prompts, line input, tunes and polling play.
void LostInLevel2(HeadlessHost& host, Script& script) {
    // The password goes in as single keys, with a cursor key and a backspace among them, so that
    // the recording also holds a two-byte key and a control character.
    script.then(kSpeedMenu, "2")
        .then(kSoundQuestion, "y\r")
        .then(kStartScreen, "p")
        .then(kPasswordPrompt, {"G", "L", "O", "X", "P", ScanKey(scan::kLeft), "\b", "\r"})
        .then(Shows(19, 1, "LEVEL 2"), " ")
        .then(kLevel2Card, " ");
    // The player keeps a reference to the script, so the caller's script must outlive the run.
    host.setPlayer([&script](const Screen& screen, Micros, KeyQueue& keys) { script.play(screen, keys); });
}

TEST(RecordAndReplay, AReplayEndsOnTheSamePictureAtTheSameTimeWithTheSameTones) {
    HeadlessHost played;
    Script script;
    LostInLevel2(played, script);
    const Recorded recorded = Record(played);
    ASSERT_TRUE(script.done());
    ASSERT_TRUE(played.closed());
    EXPECT_EQ(recorded.text.rfind("grumwold-recording 3 ", 0), 0u);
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
    // The recorder wraps the replay, so the keys it notes are those the replay puts in the queue.
    // It is given the same host name, "headless", as in the first recording, because that name is
    // part of the first line and the texts must match to the byte.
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
    // Closed on a blank screen: the game's end, but neither won, lost nor a break.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llX", static_cast<unsigned long long>(GridHash(Screen{})));
    EXPECT_EQ(recorded.text, "grumwold-recording 3 " GRUMWOLD_PROJECT_VERSION " headless\n" + lines +
                                 "3000 u\n"
                                 "9000 end game other level 0 from 0 lives 0 energy 0 rewinds 0 slowed no grid " +
                                 hash + "\n");
}

// The assists a run was played with are said at its end, however it ended.
TEST(RecordAndReplay, TheEndLineSaysTheRewindsAndTheSlowMotion) {
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed by the game" : "stopped from outside");
        HeadlessHost host;
        std::string text;
        RecordingHost recorder(host, "headless", [&text](const std::string& lines) {
            text += lines;
            return true;
        });
        recorder.countRewind();
        recorder.markSlowed();
        recorder.countRewind();
        RunOnHost(recorder, [closed] {
            Wait(3);
            if (closed) CloseScreen();
        });
        recorder.finish();
        const std::string end = text.substr(text.rfind('\n', text.size() - 2) + 1);
        EXPECT_NE(end.find(closed ? " end game other " : " end stop "), std::string::npos) << end;
        EXPECT_NE(end.find(" rewinds 2 slowed yes"), std::string::npos) << end;
        const RecordingRead read = ParseRecording(text);
        ASSERT_TRUE(read.recording) << DescribeProblem("the recording", read.problem);
        EXPECT_EQ(read.recording->rewinds, 2);
        EXPECT_TRUE(read.recording->slowed);
        EXPECT_EQ(read.recording->claim.has_value(), closed);
    }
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
    EXPECT_NE(recorded.text.find("\n" + std::to_string(stoppedAt) + " end stop rewinds 0 slowed no\n"),
              std::string::npos)
        << recorded.text;

    HeadlessHost replayed;
    const Ended replay = Replay(recorded.text, replayed);
    EXPECT_EQ(replay.status, 0);
    EXPECT_EQ(replay.at, stoppedAt);
    EXPECT_EQ(replay.screen.cells, recorded.ended.screen.cells);
    EXPECT_FALSE(replayed.closed());
}

TEST(RecordAndReplay, ARunCutShortIsReplayedToItsLastKeyAndStopsAtTheSyncAfterIt) {
    HeadlessHost played;
    Script script;
    LostInLevel2(played, script);
    // The moments of the syncs and their pictures, to find the one after the last key.
    std::vector<std::pair<SyncPoint, decltype(Screen::cells)>> syncs;
    SyncSteps steps;
    played.setPlayer([&](const Screen& screen, Micros now, KeyQueue& keys) {
        syncs.emplace_back(steps.next(now), screen.cells);
        script.play(screen, keys);
    });
    const Recorded recorded = Record(played);
    // Cut as a kill leaves it: the end line lost, and the keys after level 2's card.
    const std::size_t card = recorded.text.find(" \\x20\n", recorded.text.find("\\x0D\n"));
    ASSERT_NE(card, std::string::npos) << recorded.text;
    const std::string cut = recorded.text.substr(0, recorded.text.find('\n', card) + 1);
    const Recording whole = *ParseRecording(recorded.text).recording;
    const Recording shortened = *ParseRecording(cut).recording;
    ASSERT_EQ(shortened.endedBy, RunEndedBy::CutShort);
    ASSERT_LT(shortened.keys.size(), whole.keys.size());

    HeadlessHost replayed;
    const Ended replay = Replay(cut, replayed);
    EXPECT_EQ(replay.status, 0);
    EXPECT_FALSE(replayed.closed());
    // Stopped at the first sync after the last key, on the picture the played
    // run had there: the key was taken and shown.
    const SyncPoint lastKey = shortened.keys.back().point();
    const auto after = std::find_if(syncs.begin(), syncs.end(), [&](const auto& sync) { return sync.first > lastKey; });
    ASSERT_NE(after, syncs.end());
    EXPECT_EQ(replay.at, after->first.at);
    EXPECT_EQ(replay.screen.cells, after->second);
}

TEST(RecordAndReplay, AKeyTypedDuringAReplayEndsItThere) {
    HeadlessHost played;
    Script script;
    LostInLevel2(played, script);
    const Recorded recorded = Record(played);

    HeadlessHost replayed;
    // This key comes from the replaying host itself, not from the recording.
    replayed.typeAt(30'000'000, "q");
    bool endedByKey = false;
    const Ended replay = Replay(recorded.text, replayed, &endedByKey);
    EXPECT_TRUE(endedByKey);
    EXPECT_EQ(replay.status, 0);
    EXPECT_GE(replay.at, 30'000'000u);
    // The key is noticed at a sync, not at the exact time it was typed, so the end may lie up to a
    // tenth of a second later.
    EXPECT_LT(replay.at, 30'100'000u);
    EXPECT_FALSE(replayed.closed());
}

// What a host around the game saw at one sync: the picture it was given and
// the keys waiting in the queue when the game went on (nothing when the sync
// stopped the run).
struct SyncSeen {
    Micros at = 0;
    decltype(Screen::cells) cells{};
    std::vector<KeyText> queue;
    bool stopped = false;
    // Compares every field, the keys in their order included, so a key that came one sync late
    // makes two logs differ.
    bool operator==(const SyncSeen&) const = default;
};

// GoogleTest calls this to print a value in a failure message, which would otherwise be a dump of
// bytes. Eight characters of row 1 are enough to show the digits and keys that SyncsAtOneTime
// writes.
void PrintTo(const SyncSeen& seen, std::ostream* out) {
    *out << "at " << seen.at << " row 1 '" << RowText(Screen{seen.cells}, 1).substr(0, 8) << "'";
    if (seen.stopped) {
        *out << " stopped";
        return;
    }
    *out << " queue [";
    for (const KeyText& key : seen.queue) *out << EscapeKeyText(key) << " ";
    *out << "]";
}

// The outermost host: notes every sync the game makes, then passes it on.
class SyncLog : public Host {
public:
    // Keeps a reference, so the inner host must outlive the log.
    explicit SyncLog(Host& inner) : inner_(inner) {}

    void waitUntil(Micros t, const Screen& screen, KeyQueue& keys) override {
        seen(t, screen, keys, [&] { inner_.waitUntil(t, screen, keys); });
    }
    void waitForKey(Micros t, const Screen& screen, KeyQueue& keys) override {
        seen(t, screen, keys, [&] { inner_.waitForKey(t, screen, keys); });
    }
    // Tones, beeps and the closing go straight through and leave no entry, as the log compares
    // syncs alone.
    void tone(int hz, Micros start, Micros length) override { inner_.tone(hz, start, length); }
    void beep() override { inner_.beep(); }
    void close(const Screen& screen) override { inner_.close(screen); }

    const std::vector<SyncSeen>& syncs() const { return syncs_; }

private:
    template <typename Wait>
    void seen(Micros t, const Screen& screen, const KeyQueue& keys, Wait wait) {
        // The entry goes in marked as stopped before the wait, because a host ends a run by
        // throwing out of it. In that case the lines after the wait are skipped and the mark
        // stays, with the queue left empty.
        syncs_.push_back(SyncSeen{t, screen.cells, {}, true});
        wait();
        syncs_.back().stopped = false;
        // The queue is read after the wait, since it is during the wait that the inner hosts put
        // keys into it.
        for (std::size_t i = 0; i < keys.size(); ++i) syncs_.back().queue.push_back(keys.at(i));
    }

    Host& inner_;
    std::vector<SyncSeen> syncs_;
};

// A run that syncs three times at one virtual time, writing between the syncs
// how many keys wait, then takes the keys and writes them.
constexpr Micros kOneTime = 1200;
// Wait(4) makes the first of these syncs and the loop in SyncsAtOneTime the other two.
constexpr int kSyncsAtOneTime = 3;

// The digits make the picture tell the syncs apart. With "a" typed at the second sync and "bc" at
// the third, the counts are 0, 1 and 3, and row 1 reads "013abc". A count must stay below 10 to be
// one digit.
void SyncsAtOneTime() {
    Wait(4);  // the first sync at 1200
    for (int i = 1; i < kSyncsAtOneTime; ++i) {
        PutChar('0' + static_cast<int>(TheConsole().keys.size()));
        Sync();
    }
    PutChar('0' + static_cast<int>(TheConsole().keys.size()));
    // An empty text means that no key was waiting, which ends the loop. Writing the first
    // character alone is enough because the cases type plain letters.
    for (KeyText key = PollKey(); !key.empty(); key = PollKey()) PutChar(static_cast<unsigned char>(key[0]));
    Wait(4);
    CloseScreen();
}

struct SameTimeCase {
    std::string name;
    std::map<int, std::string> typedAt;  // the sync at 1200 (from 0) and the keys typed there
    std::optional<int> stoppedAt;        // the sync at 1200 at which the run is stopped from outside
};

void PrintTo(const SameTimeCase& c, std::ostream* out) { *out << c.name; }

class KeysBetweenSyncsAtOneTime : public testing::TestWithParam<SameTimeCase> {};

struct Played {
    int status = 0;
    Micros endedAt = 0;
    std::vector<SyncSeen> syncs;
    std::string recording;
};

// The run on a host, seen sync by sync and recorded.
Played Play(Host& host) {
    Played played;
    RecordingHost recorder(host, "headless", [&played](const std::string& lines) {
        played.recording += lines;
        return true;
    });
    // The log is outermost, so it notes the queue as the game finds it, after the recorder and the
    // host inside have done their part.
    SyncLog log(recorder);
    played.status = RunOnHost(log, SyncsAtOneTime);
    played.endedAt = TheConsole().now;
    recorder.finish();
    played.syncs = log.syncs();
    return played;
}

TEST_P(KeysBetweenSyncsAtOneTime, AReplayGivesEachKeyAtTheSyncThatTookIt) {
    const SameTimeCase& c = GetParam();
    HeadlessHost player;
    // Counts the syncs at 1200 from 0, matching the numbers in SameTimeCase. Syncs at other times
    // return before the count.
    int nth = 0;
    player.setPlayer([&](const Screen&, Micros now, KeyQueue& keys) {
        if (now != kOneTime) return;
        const int sync = nth++;
        // An empty optional equals no number, so a case without a stop does not throw. The count
        // has already gone up by then, so a stop at sync 2 leaves nth at 3, which is why the check
        // after the run adds 1.
        if (c.stoppedAt == sync) throw RunEnd{128 + 15};
        const auto typed = c.typedAt.find(sync);
        if (typed != c.typedAt.end()) {
            for (const char key : typed->second) keys.push(KeyText(1, key));
        }
    });
    const Played played = Play(player);
    ASSERT_EQ(nth, c.stoppedAt ? *c.stoppedAt + 1 : kSyncsAtOneTime) << "the run synced otherwise at 1200";

    const RecordingRead read = ParseRecording(played.recording);
    ASSERT_TRUE(read.recording) << DescribeProblem("the recording", read.problem) << "\n" << played.recording;
    HeadlessHost host;
    ReplayHost replay(host, *read.recording);
    // The replay is recorded and logged in its turn, so both the log and the text can be compared
    // with those of the first run.
    const Played replayed = Play(replay);

    EXPECT_EQ(replayed.syncs, played.syncs) << played.recording;
    EXPECT_EQ(replayed.recording, played.recording);
    EXPECT_EQ(replayed.endedAt, played.endedAt);
    // A stopped run gave 143, but its replay ends with 0 on reaching the stop, and its screen
    // stays open.
    EXPECT_EQ(replayed.status, c.stoppedAt ? 0 : played.status);
    EXPECT_EQ(host.closed(), !c.stoppedAt);
}

// Format 1 did not tell the syncs of one time apart: its keys come at the
// first, as they always did.
TEST(RecordAndReplay, AFormat1RecordingGivesEachKeyAtTheFirstSyncOfItsTime) {
    const RecordingRead read = ParseRecording("grumwold-recording 1 0.9 terminal\n1200 a\n1200 b\n3600 end game\n");
    ASSERT_TRUE(read.recording) << DescribeProblem("the recording", read.problem);
    HeadlessHost host;
    ReplayHost replay(host, *read.recording);
    const Played replayed = Play(replay);
    ASSERT_FALSE(replayed.syncs.empty());
    EXPECT_EQ(replayed.syncs[0].at, kOneTime);
    EXPECT_EQ(replayed.syncs[0].queue, (std::vector<KeyText>{"a", "b"}));
    ASSERT_TRUE(host.closed());
    // Both keys wait from the first sync and none is taken before the third, so the count is 2
    // each time, and then the two keys follow.
    EXPECT_EQ(RowText(host.closedScreen(), 1).substr(0, 5), "222ab");
}

// The cases place keys at one, two or all three of the syncs, and stop the run with and without a
// key before it. In the last case the recording has no keys, so the place of the stop rests on its
// end line alone.
INSTANTIATE_TEST_SUITE_P(Cases, KeysBetweenSyncsAtOneTime,
                         testing::Values(SameTimeCase{"KeysAtTheFirstSync", {{0, "ab"}}, std::nullopt},
                                         SameTimeCase{"AKeyAtTheSecondSync", {{1, "a"}}, std::nullopt},
                                         SameTimeCase{
                                             "KeysAtTheSecondAndThirdSyncs", {{1, "a"}, {2, "bc"}}, std::nullopt},
                                         SameTimeCase{"AKeyAtEachSync", {{0, "a"}, {1, "b"}, {2, "c"}}, std::nullopt},
                                         SameTimeCase{"StoppedAtTheThirdSyncAfterAKeyAtTheSecond", {{1, "a"}}, 2},
                                         SameTimeCase{"StoppedAtTheSecondSync", {}, 1}),
                         [](const testing::TestParamInfo<SameTimeCase>& param) { return param.param.name; });

}  // namespace
}  // namespace grumwold
