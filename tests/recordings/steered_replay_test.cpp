// A replay steered by the player on a scripted device: every picture reached
// by a seek or a step is the grid the run had at that sync, a run taken over
// and played on with the recording's own keys is the same recording, a paused
// replay does not wake, and a flood of keys is one seek.
#include "platform/core/recordings/steered_replay.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "console/console.hpp"
#include "platform/core/pacing/paced_host.hpp"
#include "platform/core/pacing/run_on_host.hpp"
#include "platform/core/recordings/demo_recording.hpp"
#include "platform/core/recordings/rewind_host.hpp"
#include "platform/core/recordings/run_check.hpp"
#include "support/screen_probes.hpp"

namespace grumwold {
namespace {

void PlayTheGame() {
    GameState game;
    RunGame(game);
}

Recording Demo() { return *ParseRecording(DemoRecordingText()).recording; }

KeyText Right() { return ScanKey(scan::kRight); }
KeyText Left() { return ScanKey(scan::kLeft); }

// Counts the syncs of a run as the recordings do; a sync earlier than the
// one before is a run started afresh.
class RunSyncs {
public:
    SyncPoint next(Micros t) {
        if (started_ && t < syncs_.last().at) syncs_ = SyncSteps();
        started_ = true;
        return syncs_.next(t);
    }

private:
    bool started_ = false;
    SyncSteps syncs_;
};

// The grid of a plain replay of the demo at given syncs (the first sync at or
// after each): what every host shows there.
class GridsAt : public Host {
public:
    explicit GridsAt(std::set<SyncPoint> wanted) : wanted_(std::move(wanted)) {}
    void waitUntil(Micros t, const Screen& screen, KeyQueue&) override {
        const SyncPoint now = syncs_.next(t);
        while (!wanted_.empty() && *wanted_.begin() <= now) {
            grids[*wanted_.begin()] = {now, screen};
            wanted_.erase(wanted_.begin());
        }
        last = {now, screen};
    }
    void tone(int, Micros, Micros) override {}
    void beep() override {}
    void close(const Screen& screen) override { closed = screen; }

    std::map<SyncPoint, std::pair<SyncPoint, Screen>> grids;  // by the point asked for: the sync and its grid
    std::pair<SyncPoint, Screen> last;
    Screen closed{};

private:
    std::set<SyncPoint> wanted_;
    SyncSteps syncs_;
};

GridsAt ReferenceGrids(std::set<SyncPoint> wanted) {
    GridsAt grids(std::move(wanted));
    ReplayHost replay(grids, Demo());
    RunOnHost(replay, PlayTheGame);
    return grids;
}

// A device with no clock: it shows by keeping what it was given, takes keys
// typed at given syncs (to the steering while a replay is steered, else to the
// game's queue), and answers each wait of a paused replay with the next keys
// of a script.
class ScriptedDevice : public Host, public SteeringDevice {
public:
    struct Shown {
        SyncPoint at;
        Screen grid;
    };
    struct Tone {
        int hz;
        Micros start, length;
    };

    // Keys typed at the n-th sync the device sees, restarts counted on.
    std::map<int, std::vector<SteeringKey>> typedAtCall;
    // Game keys typed at syncs of the run (once the keys are the game's).
    std::multimap<SyncPoint, KeyText> gameKeys;
    // Keys typed once, at the first sync whose screen shows what is asked.
    std::vector<std::pair<std::function<bool(const Screen&)>, SteeringKey>> typedWhen;
    // What each wait of a paused replay is answered with.
    std::deque<std::vector<SteeringKey>> whilePaused;

    std::vector<Shown> shown;
    std::vector<Speed> speeds;
    std::vector<Tone> tones;
    int silences = 0;
    int waits = 0;
    int calls = 0;
    std::string status;

    void waitUntil(Micros t, const Screen& screen, KeyQueue& keys) override {
        const SyncPoint now = syncs_.next(t);
        last_ = now;
        ++calls;
        if (const auto typed = typedAtCall.find(calls); typed != typedAtCall.end()) type(typed->second, keys);
        for (auto [at, end] = gameKeys.equal_range(now); at != end; ++at) type({{at->second, false}}, keys);
        for (auto& [when, key] : typedWhen) {
            if (when && when(screen)) {
                type({key}, keys);
                when = nullptr;
            }
        }
    }
    void tone(int hz, Micros start, Micros length) override { tones.push_back({hz, start, length}); }
    void beep() override {}
    void close(const Screen& screen) override { closedWith = screen; }

    void steerKeys(Typed typed) override { typed_ = std::move(typed); }
    // The replay's own word on the sync it shows (the device is not called
    // on the way to it).
    std::function<SyncPoint()> where;
    void showAt(Micros t, const Screen& screen) override {
        // The moment of the picture: its sync's, or the run's end for the last.
        EXPECT_EQ(t, TheConsole().now);
        EXPECT_LE(where().at, t);
        shown.push_back({where(), screen});
    }
    void waitForSteering() override {
        ++waits;
        ASSERT_FALSE(whilePaused.empty()) << "a paused replay waits with nothing to end its wait";
        const std::vector<SteeringKey> keys = whilePaused.front();
        whilePaused.pop_front();
        if (keys.empty()) throw RunEnd{0};  // closed from outside
        KeyQueue none;
        type(keys, none);
    }
    void setSpeed(Speed speed) override { speeds.push_back(speed); }
    void silence() override { ++silences; }
    void showStatus(const std::string& line) override { status = line; }

    std::optional<Screen> closedWith;

private:
    void type(const std::vector<SteeringKey>& keys, KeyQueue& queue) {
        for (const SteeringKey& key : keys) {
            if (typed_) {
                typed_(key);
            } else {
                queue.push(key.key);
            }
        }
    }
    Typed typed_;
    RunSyncs syncs_;
    SyncPoint last_;
};

std::vector<SteeringKey> Keys(std::initializer_list<KeyText> keys) {
    std::vector<SteeringKey> typed;
    for (const KeyText& key : keys) typed.push_back({key, false});
    return typed;
}

const KeyText kEsc = CharKey(kEscCode);

TEST(SteeringKeys, EachKeyAsksWhatTheTableSays) {
    struct Case {
        SteeringKey key;
        Steer what;
        int tenth;
    };
    const std::vector<Case> cases = {
        {{" ", false}, Steer::PausePlay, 0},
        {{"k", false}, Steer::PausePlay, 0},
        {{".", false}, Steer::StepForward, 0},
        {{",", false}, Steer::StepBack, 0},
        {{Right(), false}, Steer::Forward, 0},
        {{Left(), false}, Steer::Back, 0},
        {{Right(), true}, Steer::FarForward, 0},
        {{Left(), true}, Steer::FarBack, 0},
        {{"]", false}, Steer::NextMarker, 0},
        {{"[", false}, Steer::PreviousMarker, 0},
        {{"0", false}, Steer::Tenth, 0},
        {{"7", false}, Steer::Tenth, 7},
        {{"+", false}, Steer::Faster, 0},
        {{"-", false}, Steer::Slower, 0},
        {{"\r", false}, Steer::TakeOver, 0},
        {{"t", false}, Steer::TakeOver, 0},
        {{kEsc, false}, Steer::End, 0},
        {{"q", false}, Steer::End, 0},
        {{"x", false}, Steer::End, 0},
        {{ScanKey(scan::kUp), false}, Steer::End, 0},
        {SteeringKey::SeekTo(31'400'000), Steer::SeekTo, 0},
    };
    for (const Case& c : cases) {
        const SteerAsked asked = SteerOf(c.key);
        EXPECT_EQ(asked.what, c.what) << EscapeKeyText(c.key.key);
        if (c.what == Steer::Tenth) {
            EXPECT_EQ(asked.tenth, c.tenth);
        }
        if (c.what == Steer::SeekTo) {
            EXPECT_EQ(asked.at, *c.key.seekTo);
        }
    }
}

TEST(SteeringKeys, TheStatusSaysWhereTheSpeedAndWhetherPaused) {
    EXPECT_EQ(ReplayStatusText(31'400'000, 82'805'090, {2, 1}, true),
              "replay 31.4 / 82.8 s \xC3\x97"
              "2, paused");
    EXPECT_EQ(ReplayStatusText(0, 82'805'090, {1, 4}, false, "x"), "replay 0.0 / 82.8 s x1/4");
    // A moment beyond the end is said as the end.
    EXPECT_EQ(ReplayStatusText(99'000'000, 82'805'090, {1, 1}, false, "x"), "replay 82.8 / 82.8 s x1");
}

// Opens the demo paused at each of these moments: the picture shown is the
// grid of the first sync at or after it, as the plain replay has it.
TEST(SteeredReplay, OpeningAtAMomentShowsTheRunsOwnGridThere) {
    const Recording demo = Demo();
    std::set<SyncPoint> wanted;
    std::vector<Micros> moments;
    for (Micros t = 0; t < demo.endAt; t += 2'300'000) moments.push_back(t);
    for (const RecordedKey& key : demo.keys) moments.push_back(key.at);  // where the keys change the picture
    moments.push_back(demo.endAt + 10'000'000);                          // beyond the end
    for (const Micros t : moments) wanted.insert({t, 0});
    const GridsAt reference = ReferenceGrids(wanted);
    for (const Micros t : moments) {
        ScriptedDevice device;
        device.whilePaused.push_back(Keys({kEsc}));
        ReplaySteering steering;
        steering.startAt = t;
        SteeredReplayHost replay(device, device, demo, steering);
        device.where = [&replay] { return replay.reached(); };
        EXPECT_EQ(RunOnHost(replay, PlayTheGame), 0);
        ASSERT_EQ(device.shown.size(), 1u) << t;
        // After the last sync: paused on the last picture, the one the game closed on.
        const auto& [at, grid] = reference.grids.count({t, 0}) ? reference.grids.at({t, 0})
                                                               : std::pair{reference.last.first, reference.closed};
        EXPECT_EQ(device.shown[0].at, at) << t;
        EXPECT_TRUE(device.shown[0].grid.cells == grid.cells) << "the picture at " << t;
        EXPECT_TRUE(replay.endedByKey());
        EXPECT_EQ(device.waits, 1);
        EXPECT_TRUE(device.tones.empty()) << "a seek sounds nothing, at " << t;
    }
}

// Back and forth from 60 s: every picture shown is the grid of the sync it was
// shown at, however it was reached (a restart for every seek back).
TEST(SteeredReplay, EverySeekAndStepShowsTheGridOfItsSync) {
    const Recording demo = Demo();
    ScriptedDevice device;
    const std::vector<std::vector<SteeringKey>> script = {
        Keys({Left()}), Keys({","}),       Keys({","}),      Keys({"."}), Keys({Right()}), {{Left(), true}},
        Keys({"3"}),    Keys({"."}),       Keys({"."}),      Keys({","}), Keys({"0"}),     Keys({"."}),
        Keys({"9"}),    {{Right(), true}}, Keys({"5", ","}), Keys({kEsc})};
    for (const auto& keys : script) device.whilePaused.push_back(keys);
    ReplaySteering steering;
    steering.startAt = 60'000'000;
    SteeredReplayHost replay(device, device, demo, steering);
    device.where = [&replay] { return replay.reached(); };
    EXPECT_EQ(RunOnHost(replay, PlayTheGame), 0);
    ASSERT_EQ(device.shown.size(), script.size());
    EXPECT_GE(replay.restarts(), 5);
    std::set<SyncPoint> wanted;
    for (const auto& shown : device.shown) wanted.insert(shown.at);
    const GridsAt reference = ReferenceGrids(wanted);
    // Shift+Right from 90 % goes past the end: paused there, on the last
    // picture (the one the game closed its screen on, at its last sync).
    constexpr std::size_t kPastTheEnd = 14;
    EXPECT_EQ(device.shown[kPastTheEnd].at, reference.last.first);
    EXPECT_TRUE(device.shown[kPastTheEnd].grid.cells == reference.closed.cells);
    for (std::size_t i = 0; i < device.shown.size(); ++i) {
        if (i == kPastTheEnd) continue;
        const auto& [at, grid] = reference.grids.at(device.shown[i].at);
        EXPECT_EQ(at, device.shown[i].at);
        EXPECT_TRUE(device.shown[i].grid.cells == grid.cells) << "picture " << i << " at " << at.at << "+" << at.step;
    }
}

// A seek bar asks for any moment: back (a restart) and forward, each shown as
// the run's own grid at the first sync at or after it.
TEST(SteeredReplay, ASeekBarGoesToTheMomentItAsks) {
    const Recording demo = Demo();
    ScriptedDevice device;
    const auto seek = [](Micros at) { return std::vector<SteeringKey>{SteeringKey::SeekTo(at)}; };
    for (const Micros at : {31'400'000ull, 70'250'000ull, 0ull}) device.whilePaused.push_back(seek(at));
    device.whilePaused.push_back(Keys({kEsc}));
    ReplaySteering steering;
    steering.startAt = 60'000'000;
    SteeredReplayHost replay(device, device, demo, steering);
    device.where = [&replay] { return replay.reached(); };
    EXPECT_EQ(RunOnHost(replay, PlayTheGame), 0);
    ASSERT_EQ(device.shown.size(), 4u);
    const GridsAt reference = ReferenceGrids({{31'400'000, 0}, {70'250'000, 0}, {0, 0}});
    const Micros asked[] = {31'400'000, 70'250'000, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& [at, grid] = reference.grids.at({asked[i], 0});
        EXPECT_EQ(device.shown[i + 1].at, at) << asked[i];
        EXPECT_TRUE(device.shown[i + 1].grid.cells == grid.cells) << asked[i];
    }
    EXPECT_TRUE(device.tones.empty());
}

// At the run's end, where the game closed its screen, a seek forward stays on
// the last picture, and one back after it still goes back.
TEST(SteeredReplay, AtTheEndASeekForwardStaysAndOneBackGoes) {
    const Recording demo = Demo();
    ScriptedDevice device;
    device.whilePaused.push_back(Keys({Right()}));
    device.whilePaused.push_back({SteeringKey::SeekTo(demo.endAt + 30'000'000)});
    device.whilePaused.push_back({SteeringKey::SeekTo(52'800'000)});
    device.whilePaused.push_back(Keys({kEsc}));
    ReplaySteering steering;
    steering.startAt = demo.endAt;
    SteeredReplayHost replay(device, device, demo, steering);
    device.where = [&replay] { return replay.reached(); };
    EXPECT_EQ(RunOnHost(replay, PlayTheGame), 0);
    EXPECT_TRUE(replay.endedByKey());
    ASSERT_EQ(device.shown.size(), 4u);
    const GridsAt reference = ReferenceGrids({{52'800'000, 0}});
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(device.shown[i].at, device.shown[0].at) << i;
        EXPECT_TRUE(device.shown[i].grid.cells == device.shown[0].grid.cells) << i;
    }
    const auto& [at, grid] = reference.grids.at({52'800'000, 0});
    EXPECT_EQ(device.shown[3].at, at);
    EXPECT_TRUE(device.shown[3].grid.cells == grid.cells);
}

// A step goes to the next picture: a grid different from the one before, with
// the same picture all the way from where it started; back steps come back.
TEST(SteeredReplay, StepsGoOnePictureForwardAndBack) {
    const Recording demo = Demo();
    ScriptedDevice device;
    for (const char* key : {",", ",", ",", ".", ".", "."}) device.whilePaused.push_back(Keys({key}));
    device.whilePaused.push_back(Keys({kEsc}));
    ReplaySteering steering;
    steering.startAt = 40'000'000;
    SteeredReplayHost replay(device, device, demo, steering);
    device.where = [&replay] { return replay.reached(); };
    RunOnHost(replay, PlayTheGame);
    ASSERT_EQ(device.shown.size(), 7u);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_LT(device.shown[i].at, device.shown[i - 1].at);
        EXPECT_FALSE(device.shown[i].grid.cells == device.shown[i - 1].grid.cells) << "step back " << i;
    }
    // Forward again: the same pictures in turn, the last the one opened on.
    EXPECT_TRUE(device.shown[4].grid.cells == device.shown[2].grid.cells);
    EXPECT_TRUE(device.shown[5].grid.cells == device.shown[1].grid.cells);
    EXPECT_TRUE(device.shown[6].grid.cells == device.shown[0].grid.cells);
    // Each picture stepped to is where its grid first showed: the sync before had another.
    std::set<SyncPoint> wanted;
    for (const auto& shown : device.shown) wanted.insert(shown.at);
    const GridsAt reference = ReferenceGrids(wanted);
    for (std::size_t i = 1; i < device.shown.size(); ++i) {
        EXPECT_TRUE(reference.grids.at(device.shown[i].at).second.cells == device.shown[i].grid.cells);
    }
}

// ] and [ go to the next and previous of the markers the replay is given
// (here the syncs of some of the demo's keys), each its own picture there.
TEST(SteeredReplay, MarkersAreGoneToInTurnEitherWay) {
    const Recording demo = Demo();
    ReplaySteering steering;
    for (std::size_t i = 2; i < demo.keys.size(); i += 9) steering.markers.push_back(demo.keys[i].point());
    ASSERT_GE(steering.markers.size(), 4u);
    steering.startAt = steering.markers[1].at;  // on the second marker
    ScriptedDevice device;
    for (const char* key : {"]", "]", "[", "[", "[", "["}) device.whilePaused.push_back(Keys({key}));
    device.whilePaused.push_back(Keys({kEsc}));
    SteeredReplayHost replay(device, device, demo, steering);
    device.where = [&replay] { return replay.reached(); };
    RunOnHost(replay, PlayTheGame);
    // Nothing before the first marker: [ there leaves the replay where it is.
    EXPECT_EQ(device.waits, 7);
    ASSERT_EQ(device.shown.size(), 6u);
    const std::vector<SyncPoint> expected = {steering.markers[1], steering.markers[2], steering.markers[3],
                                             steering.markers[2], steering.markers[1], steering.markers[0]};
    std::set<SyncPoint> wanted(expected.begin(), expected.end());
    const GridsAt reference = ReferenceGrids(wanted);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(device.shown[i].at, expected[i]) << i;
        EXPECT_TRUE(device.shown[i].grid.cells == reference.grids.at(expected[i]).second.cells) << i;
    }
}

// However many keys come together, a run of seeks is one seek (one restart).
TEST(SteeredReplay, AFloodOfKeysIsOneSeek) {
    const Recording demo = Demo();
    ScriptedDevice device;
    std::vector<SteeringKey> flood;
    for (int i = 0; i < 1000; ++i) flood.push_back({Left(), false});
    device.whilePaused.push_back(flood);
    std::vector<SteeringKey> mixed;
    for (int i = 0; i < 500; ++i) mixed.push_back({i % 2 ? "+" : ".", false});
    device.whilePaused.push_back(mixed);
    device.whilePaused.push_back(Keys({kEsc}));
    ReplaySteering steering;
    steering.startAt = 70'000'000;
    SteeredReplayHost replay(device, device, demo, steering);
    device.where = [&replay] { return replay.reached(); };
    RunOnHost(replay, PlayTheGame);
    EXPECT_EQ(replay.restarts(), 1);
    ASSERT_EQ(device.shown.size(), 3u);
    EXPECT_EQ(device.shown[1].at, ReferenceGrids({{0, 0}}).grids.at({0, 0}).first) << "the run's first sync";
    // 250 steps forward, and the fastest speed.
    EXPECT_GT(device.shown[2].at, device.shown[1].at);
    EXPECT_EQ(replay.speed(), (Speed{16, 1}));
}

// Play goes on at the recorded pace with its tunes; faster is silent, a
// seek or a pause stops the tune that plays.
TEST(SteeredReplay, TunesPlayAtTheRecordedPaceOnlyAndASeekStopsThem) {
    const Recording demo = Demo();
    const auto tonesWith = [&](std::map<int, std::vector<SteeringKey>> typed, int& silences) {
        ScriptedDevice device;
        device.typedAtCall = std::move(typed);
        device.whilePaused.push_back(Keys({kEsc}));
        SteeredReplayHost replay(device, device, demo);
        device.where = [&replay] { return replay.reached(); };
        RunOnHost(replay, PlayTheGame);
        silences = device.silences;
        return device.tones.size();
    };
    int silences = 0;
    // Typed at the first sync: the tunes of the whole run, or none of them.
    const std::size_t plain = tonesWith({{1, Keys({"q"})}}, silences);
    EXPECT_EQ(plain, 0u);
    ScriptedDevice device;
    SteeredReplayHost replay(device, device, demo);
    device.where = [&replay] { return replay.reached(); };
    RunOnHost(replay, PlayTheGame);
    EXPECT_GT(device.tones.size(), 100u) << "the demo plays its tunes";
    EXPECT_EQ(tonesWith({{1, Keys({"+"})}, {1000000, Keys({"q"})}}, silences), 0u) << "x2 is silent";
    EXPECT_GE(silences, 1);
    // Right during the title's tune: the tune stops, and the run plays on from 5 s on.
    EXPECT_LT(tonesWith({{50, Keys({Right()})}}, silences), device.tones.size());
    EXPECT_GE(silences, 1);
}

// Taken over at a moment and played on with the recording's own keys at their
// syncs, the run is the same run: its recording is the demo's, line for line.
TEST(SteeredReplay, ARunTakenOverAndPlayedOnWithTheSameKeysIsTheSameRecording) {
    const Recording demo = Demo();
    const std::string expected = FormatRecording(demo);
    std::vector<Micros> moments = {0, demo.endAt};  // the first picture, and the last
    for (std::size_t i = 0; i < demo.keys.size(); i += 4) moments.push_back(demo.keys[i].at);
    for (Micros t = 1'000'000; t < demo.endAt; t += 9'700'000) moments.push_back(t);
    for (const Micros t : moments) {
        ScriptedDevice device;
        device.whilePaused.push_back(Keys({"t"}));
        ReplaySteering steering;
        steering.startAt = t;
        std::string text;
        std::unique_ptr<RecordingHost> recorder;
        std::function<const RunReader&()> replayRead;
        SyncPoint takenAt;
        steering.takeOver = [&](Host& inner, const std::vector<RecordedKey>& replayed, SyncPoint at) -> Host& {
            takenAt = at;
            for (const RecordedKey& key : demo.keys) {
                if (key.point() > at) device.gameKeys.insert({key.point(), key.key});
            }
            recorder = std::make_unique<RecordingHost>(
                inner, demo.host,
                [&](const std::string& lines) {
                    text += lines;
                    return true;
                },
                RecordingHost::Synced{}, replayed, at);
            // As the programs do: the run read so far goes on being read.
            recorder->readOnFrom(replayRead());
            return *recorder;
        };
        SteeredReplayHost replay(device, device, demo, steering);
        replayRead = [&replay]() -> const RunReader& { return replay.reader(); };
        device.where = [&replay] { return replay.reached(); };
        EXPECT_EQ(RunOnHost(replay, PlayTheGame), 0) << t;
        ASSERT_TRUE(replay.takenOver()) << t;
        ASSERT_TRUE(recorder) << t;
        recorder->finish();
        EXPECT_EQ(text, expected) << "taken over at " << takenAt.at << "+" << takenAt.step;
        EXPECT_TRUE(device.closedWith.has_value()) << t;
    }
}

// The demo played as a player plays it (its keys typed at their syncs), F9
// pressed in play: paused 5 s earlier on the run's own picture there, a key
// of the game plays on from there (the game takes it), and the recording is
// the final timeline, which replays to the same end.
struct Rewound {
    std::string text;
    int rewinds = 0;
    ScriptedDevice device;
};

void PlayAndRewind(Rewound& run, const std::function<void(ScriptedDevice&)>& script) {
    const Recording demo = Demo();
    for (const RecordedKey& key : demo.keys) run.device.gameKeys.insert({key.point(), key.key});
    script(run.device);
    RecordingHost recorder(run.device, demo.host, [&](const std::string& lines) {
        run.text += lines;
        return true;
    });
    recorder.setCutBack([&](std::size_t length) {
        EXPECT_LE(length, run.text.size());
        run.text.resize(length);
        return true;
    });
    RewindHost rewinder(run.device, run.device, recorder);
    run.device.where = [&rewinder] { return rewinder.replay()->reached(); };
    EXPECT_EQ(RunOnHost(rewinder, PlayTheGame), 0);
    rewinder.finish();
    recorder.finish();
    run.rewinds = recorder.rewinds();
}

TEST(RewindInPlay, F9GoesBackFiveSecondsAndAKeyOfTheGamePlaysOnFromThere) {
    Rewound run;
    // 30 s in, in the street; paused at 25 s, F9 again to 20 s, then a key.
    PlayAndRewind(run, [](ScriptedDevice& device) {
        device.typedWhen.push_back(
            {[](const Screen&) { return TheConsole().now >= 30'000'000; }, {RewindKey(), false}});
        device.whilePaused.push_back({{RewindKey(), false}});
        device.whilePaused.push_back(Keys({"x"}));
    });
    EXPECT_EQ(run.rewinds, 2);
    ASSERT_EQ(run.device.shown.size(), 2u);
    const GridsAt reference = ReferenceGrids({{run.device.shown[0].at.at, 0}, {run.device.shown[1].at.at, 0}});
    for (const auto& shown : run.device.shown) {
        EXPECT_TRUE(reference.grids.at({shown.at.at, 0}).second.cells == shown.grid.cells);
    }
    EXPECT_NEAR(static_cast<double>(run.device.shown[0].at.at), 25e6, 0.2e6);
    EXPECT_NEAR(static_cast<double>(run.device.shown[1].at.at), 20e6, 0.2e6);
    // The final timeline: the demo's keys up to 20 s, the x there, and the rest as played.
    const RecordingRead read = ParseRecording(run.text);
    ASSERT_TRUE(read.recording) << DescribeProblem("rewound", read.problem) << "\n" << run.text;
    const Recording& rewound = *read.recording;
    const SyncPoint from = run.device.shown[1].at;
    const Recording demo = Demo();
    std::size_t i = 0;
    for (; i < demo.keys.size() && demo.keys[i].point() <= from; ++i) EXPECT_EQ(rewound.keys.at(i), demo.keys[i]);
    ASSERT_LT(i, rewound.keys.size());
    EXPECT_EQ(rewound.keys[i], (RecordedKey{from.at, "x", from.step}));
    // Replayed, it ends as the run did.
    GridsAt replayed({});
    ReplayHost replay(replayed, rewound);
    RunOnHost(replay, PlayTheGame);
    ASSERT_TRUE(run.device.closedWith.has_value());
    EXPECT_TRUE(replayed.closed.cells == run.device.closedWith->cells);
    EXPECT_EQ(rewound.endedBy, RunEndedBy::Game);
    EXPECT_GT(rewound.endAt, 80'000'000u) << "the run played on to its end";
    // What its end line claims is what its final timeline gives, with its rewinds.
    const RunCheck check = CheckRun(rewound);
    EXPECT_EQ(check.verdict, RunVerdict::Verified) << CheckLine(check);
    EXPECT_EQ(rewound.rewinds, 2);
}

TEST(RewindInPlay, F9AtAPromptIsThePromptsKey) {
    Rewound run;
    PlayAndRewind(run, [](ScriptedDevice& device) {
        device.typedWhen.push_back(
            {[](const Screen& screen) { return screen.cursorVisible && probe::kSoundQuestion(screen); },
             {RewindKey(), false}});
    });
    EXPECT_EQ(run.rewinds, 0);
    EXPECT_TRUE(run.device.shown.empty());
    EXPECT_NE(run.text.find(" \\x00\\x43\n"), std::string::npos) << run.text;
}

TEST(RewindInPlay, ARunLeftPausedWhereItWasRewoundToEndsThere) {
    Rewound run;
    PlayAndRewind(run, [](ScriptedDevice& device) {
        device.typedWhen.push_back(
            {[](const Screen&) { return TheConsole().now >= 12'000'000; }, {RewindKey(), false}});
        device.whilePaused.push_back({});  // the window closed meanwhile
    });
    const RecordingRead read = ParseRecording(run.text);
    ASSERT_TRUE(read.recording) << run.text;
    EXPECT_EQ(read.recording->endedBy, RunEndedBy::Outside);
    ASSERT_EQ(run.device.shown.size(), 1u);
    EXPECT_EQ(read.recording->end(), run.device.shown[0].at);
    for (const RecordedKey& key : read.recording->keys) EXPECT_LE(key.point(), run.device.shown[0].at);
}

// A real host's skeleton on a clock that moves only when it waits: a paused
// replay waits once for each key typed, without a time limit, and never
// wakes by itself.
class FakeClockHost : public PacedHost {
public:
    FakeClockHost() : PacedHost([this] { return now_; }) {}
    std::deque<SteeringKey> typedWhenBlocked;
    std::vector<Micros> waits;
    void type(const SteeringKey& key) { pushKey(key.key, key.shift); }

private:
    void takeNews() override {}
    void waitAndTake(Micros until) override {
        waits.push_back(until);
        if (until == kNever) {
            ASSERT_FALSE(typedWhenBlocked.empty()) << "a wait without end and nothing to end it";
            now_ += 5'000'000;  // the player looks for five seconds
            const SteeringKey key = typedWhenBlocked.front();
            typedWhenBlocked.pop_front();
            pushKey(key.key, key.shift);
        } else {
            now_ = std::max(now_, until);
        }
    }
    bool show(const Screen&) override { return true; }
    Micros now_ = 0;
};

TEST(SteeredReplay, APausedReplayWaitsOnlyForKeys) {
    const Recording demo = Demo();
    FakeClockHost host;
    host.typedWhenBlocked = {{"+", false}, {"-", false}, {Right(), true}, {",", false}, {"q", false}};
    ReplaySteering steering;
    steering.startAt = 20'000'000;
    SteeredReplayHost replay(host, host, demo, steering);
    EXPECT_EQ(RunOnHost(replay, PlayTheGame), 0);
    EXPECT_TRUE(replay.endedByKey());
    ASSERT_EQ(host.waits.size(), 5u) << "one wait a key, and no other";
    for (const Micros until : host.waits) EXPECT_EQ(until, kNever);
}

}  // namespace
}  // namespace grumwold
