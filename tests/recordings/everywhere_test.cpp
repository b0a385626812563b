// One run, played in a real terminal (tmux) with a player's own timing and
// recorded, then replayed in the terminal, in the window (Xvfb) and headless:
// each replay recorded is the recording again (the same keys at the same
// virtual times, the same end), and each ends on the headless host's last
// grid. The recording and that grid are left in GRUMWOLD_EVERYWHERE_DIR for
// the page's test, which replays the same run in the browser; so is a run
// whose keys were taken at later syncs of one virtual time, which every host
// replays at those very syncs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"
#include "platform/core/pacing/run_on_host.hpp"
#include "platform/core/recordings/recorded_host.hpp"
#include "platform/core/recordings/run_check.hpp"
#include "platform/headless/golden.hpp"
#include "platform/headless/headless_host.hpp"
#include "support/screen_probes.hpp"
#include "terminal/tmux_routes.hpp"
#include "terminal/tmux_session.hpp"
#include "window/window_picture.hpp"
#include "window/x_display.hpp"

namespace grumwold {
namespace {

using namespace std::chrono_literals;
using terminal_test::AnyLineHas;
using terminal_test::Pane;
using terminal_test::PaneCell;
using terminal_test::Shows;
using terminal_test::TmuxSession;

const std::string kDir = GRUMWOLD_EVERYWHERE_DIR;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines after the first, which names the host.
std::string KeysAndEnd(const std::string& recording) {
    const auto newline = recording.find('\n');
    return newline == std::string::npos ? std::string() : recording.substr(newline + 1);
}

// The game in a pane with exact colours, its process id in @DIR@/pid; the
// shell says END after it and waits, so that the pane stays.
std::string InPane(const std::string& args) {
    return "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color COLORTERM=truecolor sh -c 'echo $$ > @DIR@/pid; exec " +
           std::string(GRUMWOLD_EXECUTABLE) + " " + args + "'; echo \"EXIT:$?\"; echo END; read line";
}

int HeroColumn(const Pane& pane) {
    for (int col = 1; col <= 80; ++col) {
        const PaneCell cell = pane.at(4, col);
        if (cell.ch == U'X' && cell.fg == 0x1000000 + 0xFF55FF) return col;
    }
    return 0;
}

Shows HeroAtOrPast(int col) {
    return {"the hero on row 4 at column " + std::to_string(col),
            [col](const Pane& pane) { return HeroColumn(pane) >= col; }};
}

// The last picture the terminal host leaves on the normal screen: the lines
// before the shell's EXIT line (its blank rows at the bottom are not written).
std::optional<Pane> LastPicture(TmuxSession& tmux, TmuxSession::Seconds deadline = 60s) {
    const auto ended = tmux.waitFor(AnyLineHas("END").holds, deadline, true);
    if (!ended) return std::nullopt;
    int exitRow = 0;
    for (int row = 1; row <= static_cast<int>(ended->rows.size()); ++row) {
        if (ended->line(row).rfind("EXIT:", 0) == 0) exitRow = row;
    }
    if (exitRow < 2) return std::nullopt;
    Pane picture;
    for (int row = std::max(1, exitRow - 25); row < exitRow; ++row) {
        picture.rows.push_back(ended->rows[static_cast<std::size_t>(row - 1)]);
    }
    return picture;
}

// The cells of the grid the terminal does not show: each glyph in its exact
// colour, the solid block as a blank on its colour, blanks as blanks.
std::string CellsNotInThePane(const Pane& pane, const Screen& grid) {
    std::ostringstream differing;
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col) {
            const Cell& want = grid.at(row, col);
            const PaneCell got = pane.at(row, col);
            const Rgb ink = PcColourRgb(want.colour);
            const int rgb = 0x1000000 + (ink.r << 16) + (ink.g << 8) + ink.b;
            bool ok;
            if (want.code == 219) {
                ok = got.ch == U' ' && got.bg == rgb;
            } else if (want.code == kBlank || want.code == 0 || want.code == 255) {
                ok = got.ch == U' ';
            } else {
                ok = got.ch == Cp437ToUnicode(want.code) && got.fg == rgb;
            }
            if (!ok) differing << "row " << row << ", column " << col << "\n";
        }
    return differing.str();
}

struct HeadlessEnd {
    Micros at = 0;
    Screen screen;
};

// Every recording a host makes is the run it says it is.
void ExpectVerifies(const std::string& text) {
    const RecordingRead read = ParseRecording(text);
    ASSERT_TRUE(read.recording) << DescribeProblem("the recording", read.problem) << "\n" << text;
    const RunCheck check = CheckRun(*read.recording);
    EXPECT_EQ(check.verdict, RunVerdict::Verified) << CheckLine(check) << "\n" << text;
}

HeadlessEnd ReplayHeadless(const std::string& text) {
    const RecordingRead read = ParseRecording(text);
    EXPECT_TRUE(read.recording) << DescribeProblem("run.rec", read.problem);
    HeadlessHost host;
    ReplayHost replay(host, read.recording.value_or(Recording{}));
    RunOnHost(replay, [] {
        GameState game;
        RunGame(game);
    });
    return HeadlessEnd{TheConsole().now, host.closed() ? host.closedScreen() : TheConsole().screen};
}

TEST(OneRunEverywhere, RecordedInTheTerminalReplaysExactlyInTheTerminalTheWindowAndHeadless) {
    mkdir(kDir.c_str(), 0755);
    const std::string recorded = kDir + "/run.rec";
    std::remove(recorded.c_str());

    // Played: through the prompts, the start screen and the card, four jumps
    // in level 1 as the hero reaches his marks, then stopped by SIGTERM.
    {
        TmuxSession tmux(80, 25, InPane("--record " + recorded));
        ASSERT_TRUE(terminal_test::WaitFor(tmux, AnyLineHas("Please Select:"), 60s));
        tmux.type("2");
        ASSERT_TRUE(terminal_test::WaitFor(tmux, AnyLineHas("Sound (Y/N)?"), 30s));
        tmux.type("n");
        tmux.keys({"Enter"});
        ASSERT_TRUE(terminal_test::WaitFor(tmux, terminal_test::StartScreen(), 30s));
        tmux.type(" ");
        ASSERT_TRUE(terminal_test::WaitFor(tmux, AnyLineHas("* = BOMB"), 30s));
        tmux.type(" ");
        for (const int mark : {8, 20, 35, 50}) {
            ASSERT_TRUE(terminal_test::WaitFor(tmux, HeroAtOrPast(mark), 30s));
            tmux.type(" ");
        }
        ASSERT_TRUE(terminal_test::WaitFor(tmux, HeroAtOrPast(60), 30s));
        int pid = 0;
        std::ifstream(tmux.directory() + "/pid") >> pid;
        ASSERT_GT(pid, 0);
        kill(pid, SIGTERM);
        const auto last = LastPicture(tmux);
        ASSERT_TRUE(last) << tmux.capture(true).dump();

        const std::string text = Slurp(recorded);
        ASSERT_EQ(text.rfind("grumwold-recording 3 ", 0), 0u) << text;
        EXPECT_NE(text.find(" terminal\n"), std::string::npos);
        EXPECT_NE(text.find(" end stop rewinds 0 slowed no\n"), std::string::npos) << text;

        // Headless: the recording's end, and the grid there.
        const HeadlessEnd headless = ReplayHeadless(text);
        const RecordingRead read = ParseRecording(text);
        ASSERT_TRUE(read.recording);
        EXPECT_EQ(headless.at, read.recording->endAt);
        ExpectVerifies(text);
        std::ofstream(kDir + "/last.txt") << ScreenToGolden(headless.screen);
        EXPECT_EQ(CellsNotInThePane(*last, headless.screen), "") << last->dump();
    }
    const std::string text = Slurp(recorded);
    const HeadlessEnd headless = ReplayHeadless(text);

    // Replayed in the terminal, and recorded again.
    {
        const std::string again = kDir + "/tmux_replay.rec";
        std::remove(again.c_str());  // a recording is never written over
        TmuxSession tmux(80, 25, InPane("--replay " + recorded + " --record " + again));
        const auto last = LastPicture(tmux);
        ASSERT_TRUE(last) << tmux.capture(true).dump();
        EXPECT_EQ(KeysAndEnd(Slurp(again)), KeysAndEnd(text));
        ExpectVerifies(Slurp(again));
        EXPECT_EQ(CellsNotInThePane(*last, headless.screen), "") << last->dump();
    }

    // Replayed in the window, and recorded again; its last picture stays
    // until a key.
    {
        window_test::XDisplay display;
        ASSERT_TRUE(display.ok());
        const std::string again = kDir + "/window_replay.rec";
        std::remove(again.c_str());
        const pid_t pid = display.spawn({GRUMWOLD_WINDOW_EXECUTABLE, "--replay", recorded, "--record", again}, {},
                                        kDir + "/window.err");
        const auto window = display.findWindow("Grumwold", pid, 30s);
        ASSERT_TRUE(window);
        const auto deadline = std::chrono::steady_clock::now() + 90s;
        while (display.title(*window).find("press any key") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);  // polling the title, with a deadline
        }
        ASSERT_NE(display.title(*window).find("press any key"), std::string::npos) << Slurp(kDir + "/window.err");
        const window_test::Shot shot = display.shot(*window);
        std::ostringstream differing;
        for (int row = 1; row <= kRows; ++row)
            for (int col = 1; col <= kCols; ++col)
                if (!window_test::CellShown(shot, row, col, headless.screen.at(row, col)))
                    differing << "row " << row << ", column " << col << "\n";
        EXPECT_EQ(differing.str(), "");
        display.keys(*window, {"space"});
        EXPECT_EQ(window_test::WaitForExit(pid, 30s), 0);
        EXPECT_EQ(KeysAndEnd(Slurp(again)), KeysAndEnd(text));
        ExpectVerifies(Slurp(again));
    }
}

// A run with keys taken at later syncs of one virtual time (a note of the
// title tune starts at the moment of the sync before it), played on the
// headless host and stopped from outside soon after; left in
// GRUMWOLD_EVERYWHERE_DIR for the page's test too.
std::string RunWithKeysAtLaterSyncsOfOneTime() {
    HeadlessHost host;
    probe::Script script;
    script.then(probe::kSpeedMenu, "2").then(probe::kSoundQuestion, "y\r");
    std::optional<Micros> lastSync, stopAt;
    host.setPlayer([&](const Screen& screen, Micros now, KeyQueue& keys) {
        script.play(screen, keys);
        if (stopAt && now >= *stopAt) throw RunEnd{128 + 15};  // as a host throws for SIGTERM
        if (script.done() && now == lastSync && keys.size() < 3) {
            keys.push("x");
            if (!stopAt) stopAt = now + 2'000'000;
        }
        lastSync = now;
    });
    std::string text;
    RecordingHost recorder(host, "headless", [&text](const std::string& lines) {
        text += lines;
        return true;
    });
    RunOnHost(recorder, [] {
        GameState game;
        RunGame(game);
    });
    recorder.finish();
    return text;
}

TEST(OneRunEverywhere, KeysTakenAtLaterSyncsOfOneTimeAreReplayedThereInTheTerminalAndTheWindow) {
    mkdir(kDir.c_str(), 0755);
    const std::string recorded = kDir + "/later_syncs.rec";
    const std::string text = RunWithKeysAtLaterSyncsOfOneTime();
    std::ofstream(recorded) << text;
    const RecordingRead read = ParseRecording(text);
    ASSERT_TRUE(read.recording) << DescribeProblem(recorded, read.problem) << "\n" << text;
    ASSERT_TRUE(std::any_of(read.recording->keys.begin(), read.recording->keys.end(), [](const RecordedKey& key) {
        return key.step > 0;
    })) << text;
    ASSERT_EQ(read.recording->endedBy, RunEndedBy::Outside) << text;
    EXPECT_EQ(ReplayHeadless(text).at, read.recording->endAt);

    // Both at once, each recorded again.
    const std::string inTerminal = kDir + "/later_syncs_tmux.rec";
    const std::string inWindow = kDir + "/later_syncs_window.rec";
    std::remove(inTerminal.c_str());
    std::remove(inWindow.c_str());
    window_test::XDisplay display;
    ASSERT_TRUE(display.ok());
    const pid_t pid = display.spawn({GRUMWOLD_WINDOW_EXECUTABLE, "--replay", recorded, "--record", inWindow}, {},
                                    kDir + "/later_syncs_window.err");
    TmuxSession tmux(80, 25, InPane("--replay " + recorded + " --record " + inTerminal));
    const auto window = display.findWindow("Grumwold", pid, 30s);
    ASSERT_TRUE(window);

    ASSERT_TRUE(LastPicture(tmux)) << tmux.capture(true).dump();
    EXPECT_EQ(KeysAndEnd(Slurp(inTerminal)), KeysAndEnd(text));

    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (display.title(*window).find("press any key") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);  // polling the title, with a deadline
    }
    ASSERT_NE(display.title(*window).find("press any key"), std::string::npos)
        << Slurp(kDir + "/later_syncs_window.err");
    display.keys(*window, {"space"});
    EXPECT_EQ(window_test::WaitForExit(pid, 30s), 0);
    EXPECT_EQ(KeysAndEnd(Slurp(inWindow)), KeysAndEnd(text));
}

// The demo, replayed at its pace with its tunes, reaches the credits in the
// terminal and in the window (headless: demo_test.cpp; the page: web_recordings).
Shows Credits() { return AnyLineHas("CONGRATULATIONS!"); }

TEST(DemoEverywhere, InTheTerminalItReachesTheCredits) {
    TmuxSession tmux(80, 25, InPane("--demo"));
    const auto last = LastPicture(tmux, 200s);
    ASSERT_TRUE(last) << tmux.capture(true).dump();
    EXPECT_TRUE(Credits().holds(*last)) << last->dump();
    EXPECT_TRUE(tmux.waitFor(AnyLineHas("EXIT:0").holds, 10s, true));
}

TEST(DemoEverywhere, InTheWindowItReachesTheCredits) {
    window_test::XDisplay display;
    ASSERT_TRUE(display.ok());
    const pid_t pid = display.spawn({GRUMWOLD_WINDOW_EXECUTABLE, "--demo"}, {}, kDir + "/demo_window.err");
    const auto window = display.findWindow("Grumwold", pid, 30s);
    ASSERT_TRUE(window);
    const auto deadline = std::chrono::steady_clock::now() + 200s;
    while (display.title(*window).find("press any key") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(200ms);  // polling the title, with a deadline
    }
    const window_test::Shot shot = display.shot(*window);
    EXPECT_EQ(window_test::FindText(shot, 1, "CONGRATULATIONS!"), 1);
    display.keys(*window, {"space"});
    EXPECT_EQ(window_test::WaitForExit(pid, 30s), 0);
}

TEST(ReplayAndRecordEnds, AKeyEndsAReplayInTheTerminalWithStatusZero) {
    TmuxSession tmux(80, 25, InPane("--demo"));
    ASSERT_TRUE(terminal_test::WaitFor(tmux, AnyLineHas("Sound (Y/N)? y"), 60s));
    tmux.type("x");
    const auto last = LastPicture(tmux, 30s);
    ASSERT_TRUE(last) << tmux.capture(true).dump();
    EXPECT_TRUE(AnyLineHas("Sound (Y/N)? y").holds(*last)) << last->dump();
    EXPECT_TRUE(tmux.waitFor(AnyLineHas("EXIT:0").holds, 10s, true));
}

TEST(ReplayAndRecordEnds, AClosedWindowEndsItsRecordingCleanlyWithWhatWasPlayed) {
    window_test::XDisplay display;
    ASSERT_TRUE(display.ok());
    mkdir(kDir.c_str(), 0755);
    const std::string recorded = kDir + "/closed_window.rec";
    std::remove(recorded.c_str());
    const pid_t pid = display.spawn({GRUMWOLD_WINDOW_EXECUTABLE, "--record", recorded}, {}, kDir + "/closed.err");
    const auto window = display.findWindow("Grumwold", pid, 30s);
    ASSERT_TRUE(window);
    // The speed menu's key, typed during the title, then the window closed.
    display.type(*window, "2");
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (Slurp(recorded).find(" 2\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);  // polling the file, with a deadline
    }
    display.close(*window);
    EXPECT_EQ(window_test::WaitForExit(pid, 30s), 0);
    const std::string text = Slurp(recorded);
    const RecordingRead read = ParseRecording(text);
    ASSERT_TRUE(read.recording) << DescribeProblem(recorded, read.problem) << "\n" << text;
    EXPECT_EQ(read.recording->host, "window");
    ASSERT_EQ(read.recording->keys.size(), 1u) << text;
    EXPECT_EQ(read.recording->keys[0].key, "2");
    EXPECT_EQ(read.recording->endedBy, RunEndedBy::Outside);
}

}  // namespace
}  // namespace grumwold
