// Whole runs on a paced host with a fake clock: slow motion and the player's
// own keys change when the pictures are shown and which keys are pressed,
// never what the game does. Every sync's grid, and the recording, are those of
// the run played at the game's pace with its own keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "console/console.hpp"
#include "platform/core/pacing/paced_host.hpp"
#include "platform/core/pacing/run_on_host.hpp"
#include "platform/core/pacing/slow_motion.hpp"
#include "platform/core/recordings/recorded_host.hpp"
#include "platform/files/run_plan.hpp"
#include "support/demo_player.hpp"

namespace grumwold {
namespace {

std::uint64_t Fingerprint(const Screen& screen) {
    std::uint64_t h = 1469598103934665603ull;
    const auto add = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const auto& row : screen.cells) {
        for (const Cell& cell : row) add(cell.code * 256u + cell.colour);
    }
    add(static_cast<std::uint64_t>(screen.cursorRow * 100 + screen.cursorCol));
    add(screen.cursorVisible ? 1 : 0);
    add(static_cast<std::uint64_t>(screen.cursorShape));
    return h;
}

struct SyncSeen {
    Micros at;
    std::uint64_t grid;
    bool operator==(const SyncSeen&) const = default;
};

// A device whose real clock moves only while the pacer waits. The player
// looks at every sync's grid and types the PC's keys; `press` says which key
// of the host's is pressed for each (a player with keys of their own).
// Slow motion's keys may be pressed at given real times.
class FakeClockHost : public PacedHost {
public:
    using Press = std::function<PressedKey(const KeyText& pcKey, const Screen& screen)>;

    FakeClockHost(HeadlessHost::Player player, Press press)
        : PacedHost([this] { return now_; }), player_(std::move(player)), press_(std::move(press)) {}

    // F7 and F8 pressed by turns, every `every` of real time from `from` on.
    void changePaceEvery(Micros from, Micros every) {
        nextChange_ = from;
        changeEvery_ = every;
    }

    std::vector<SyncSeen> syncs;
    int paceChanges = 0;
    Micros realNowForTest() const { return now_; }

private:
    void takeNews() override {
        const Screen& screen = *latest();
        const Micros t = TheConsole().now;
        syncs.push_back({t, Fingerprint(screen)});
        KeyQueue typed;
        player_(screen, t, typed);
        while (!typed.empty()) {
            const KeyText key = typed.pop();
            pushKey(press_ ? press_(key, screen) : PressedKey{key});
        }
    }
    void waitAndTake(Micros until) override {
        if (changeEvery_ > 0 && nextChange_ <= until) {
            now_ = std::max(now_, nextChange_);
            nextChange_ += changeEvery_;
            // From full pace one slower, and back: the pace changes each time.
            pushKey(PressedKey{ScanKey(paceChanges++ % 2 == 0 ? scan::kF1 + 6 : scan::kF1 + 7)});
            return;
        }
        if (until == kNever) throw std::logic_error("the game waits for a key that no one types");
        now_ = std::max(now_, until);
    }
    bool show(const Screen& screen) override {
        const std::uint64_t grid = Fingerprint(screen);
        const bool changed = grid != shown_;
        shown_ = grid;
        return changed;
    }

    HeadlessHost::Player player_;
    Press press_;
    Micros now_ = 0;
    std::uint64_t shown_ = 0;
    Micros nextChange_ = 0;
    Micros changeEvery_ = 0;
};

struct PacedRun {
    std::string recording;
    std::vector<SyncSeen> syncs;
    bool won = false;
    bool slowed = false;
    Micros virtualEnd = 0;
    Micros realEnd = 0;
    int paceChanges = 0;
};

struct HowPlayed {
    PlayKeys keys;
    Speed pace = kFullPace;
    FakeClockHost::Press press;
    Micros changePaceEvery = 0;  // real time between presses of F7 and F8; 0: never
};

PacedRun PlayDemoRun(const HowPlayed& how) {
    FakeClockHost host(DemoPlayer(), how.press);
    PacedRun run;
    RecordingHost recorder(host, "headless", [&run](const std::string& lines) {
        run.recording += lines;
        return true;
    });
    host.playWith(how.keys, how.pace, [&recorder] { recorder.markSlowed(); });
    if (how.changePaceEvery > 0) host.changePaceEvery(how.changePaceEvery, how.changePaceEvery);
    GameState game;
    const int status = RunOnHost(recorder, [&game] { RunGame(game); });
    recorder.finish();
    run.syncs = host.syncs;
    run.won = status == 0 && RowText(TheConsole().screen, 1).rfind("CONGRATULATIONS!", 0) == 0;
    run.slowed = recorder.slowed();
    run.virtualEnd = TheConsole().now;
    run.realEnd = host.realNowForTest();
    run.paceChanges = host.paceChanges;
    return run;
}

const PacedRun& FullPaceRun() {
    static const PacedRun run = PlayDemoRun({});
    return run;
}

TEST(PacedRuns, TheDemoPlayerWinsAtTheGamesPaceAndTheRunIsNotSlowed) {
    const PacedRun& run = FullPaceRun();
    EXPECT_TRUE(run.won);
    EXPECT_FALSE(run.slowed);
    EXPECT_EQ(run.recording, RecordDemoRun().text) << "the paced host records what the headless one does";
    // Real time follows the virtual clock, give or take the slack of a sleep.
    EXPECT_GE(run.realEnd + kMaxLag, run.virtualEnd);
    EXPECT_LE(run.realEnd, run.virtualEnd + kIdleSlack + kSleepThreshold);
}

TEST(PacedRuns, SlowMotionShowsTheSameGridsAtEverySyncAndRecordsTheSameRun) {
    struct Case {
        const char* name;
        Speed pace;
        Micros changeEvery;
        // Real time taken per virtual time, in thousandths, while the game runs.
        int realPerVirtual;
    };
    const Case cases[] = {
        {"half pace", {1, 2}, 0, 2000},
        {"three quarters", {3, 4}, 0, 1333},
        {"a quarter", {1, 4}, 0, 4000},
        // By turns at full pace and at 3/4 of it, for 10 ms each: 7/8 on the whole.
        {"changed 100 times a second", kFullPace, 10'000, 1143},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HowPlayed how;
        how.pace = c.pace;
        how.changePaceEvery = c.changeEvery;
        const PacedRun run = PlayDemoRun(how);
        EXPECT_TRUE(run.won);
        EXPECT_TRUE(run.slowed);
        // The same lines; the end line says that the run was slowed.
        std::string asSlowed = FullPaceRun().recording;
        const std::size_t said = asSlowed.rfind(" slowed no ");
        ASSERT_NE(said, std::string::npos);
        asSlowed.replace(said, 11, " slowed yes ");
        EXPECT_EQ(run.recording, asSlowed);
        ASSERT_EQ(run.syncs.size(), FullPaceRun().syncs.size());
        EXPECT_TRUE(run.syncs == FullPaceRun().syncs) << "a grid differs at a sync";
        EXPECT_EQ(run.virtualEnd, FullPaceRun().virtualEnd);
        if (c.changeEvery > 0) {
            EXPECT_GE(static_cast<Micros>(run.paceChanges), 100 * (run.realEnd / 1'000'000));
        }
        // No drift, no pile-up: the run takes its time at the pace, to within
        // a fraction of a percent (the time blocked at prompts is not counted
        // on either clock).
        const double expected = static_cast<double>(run.virtualEnd) * c.realPerVirtual / 1000.0;
        EXPECT_NEAR(static_cast<double>(run.realEnd), expected, expected * 0.003);
    }
}

// The keys a player with their own keys presses for the PC's keys the demo
// player types: their jump and stand keys wherever no line is typed.
FakeClockHost::Press PressingOwnKeys(PressedKey jump, PressedKey stand) {
    return [jump, stand](const KeyText& pcKey, const Screen& screen) {
        if (screen.cursorVisible) return PressedKey{pcKey};
        if (pcKey == " ") return jump;
        if (pcKey == "s") return stand;
        return PressedKey{pcKey};
    };
}

TEST(PacedRuns, OwnKeysForJumpAndStandRecordTheRunPlayedWithSpaceAndS) {
    struct Case {
        const char* name;
        const char* jump;
        const char* stand;
    };
    const Case cases[] = {
        {"letters", "j", "k"},
        {"an arrow and a function key", "up", "f2"},
        {"the pad's other buttons", "pad-b", "pad-y"},
        {"swapped", "s", "space"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HowPlayed how;
        ASSERT_EQ(ReadKeyList(c.jump, how.keys.jump), "");
        ASSERT_EQ(ReadKeyList(c.stand, how.keys.stand), "");
        how.press = PressingOwnKeys(how.keys.jump.front(), how.keys.stand.front());
        const PacedRun run = PlayDemoRun(how);
        EXPECT_TRUE(run.won);
        EXPECT_EQ(run.recording, FullPaceRun().recording);
    }
}

TEST(PacedRuns, WithJumpMovedSpaceDoesNothingInPlay) {
    // The old key pressed where the player's jump key is due: the start
    // screen never hears it, and the game waits there for a key.
    HowPlayed how;
    ASSERT_EQ(ReadKeyList("j", how.keys.jump), "");
    EXPECT_THROW(PlayDemoRun(how), std::logic_error);
    EXPECT_TRUE(probe::kStartScreen(TheConsole().screen));
    // The same player pressing j instead goes on to win.
    how.press = PressingOwnKeys(how.keys.jump.front(), PressedKey{"s"});
    EXPECT_TRUE(PlayDemoRun(how).won);
}

TEST(PacedRuns, ARunSlowedBeforeItsRecordingBeganIsMarkedSlowedToo) {
    // --slow sets the pace as the host is made, before the plan wraps it.
    for (const bool slowed : {false, true}) {
        SCOPED_TRACE(slowed ? "slowed" : "not slowed");
        RunOptions options;
        options.recordTo = std::string(GRUMWOLD_TEST_OUTPUT_DIR) + "/slowed-" + std::to_string(slowed) + ".rec";
        options.force = true;
        int refused = 0;
        auto plan = RunPlan::Prepare("grumwold", options, stderr, refused);
        ASSERT_TRUE(plan);
        if (slowed) plan->markSlowed();
        HeadlessHost inner;
        plan->host(inner, "headless");
        EXPECT_EQ(plan->recordingSlowed(), slowed);
        plan->finish();
        std::remove(options.recordTo.c_str());
    }
}

}  // namespace
}  // namespace grumwold
