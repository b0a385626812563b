// The game attacked from outside its terminal: terminals it cannot draw on,
// output that nobody reads, standard error closed, signals of every kind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/core/pacing/tone_forwarder.hpp"
#include "platform/core/recordings/demo_recording.hpp"
#include "platform/core/recordings/read_run.hpp"
#include "platform/core/recordings/recording.hpp"
#include "support/processes.hpp"
#include "terminal/pty_game.hpp"
#include "terminal/tmux_session.hpp"

namespace grumwold::terminal_test {
namespace {

using namespace std::chrono_literals;

constexpr auto kTitle = 60s;  // generous: the title alone takes about nine seconds
constexpr auto kEnd = 20s;

// What the terminal description says a string capability is, by the tput program.
std::string Tput(const std::string& term, const std::string& capability) {
    return RunProgram({"tput", "-T", term, capability});
}

// The end of a long output, for a failure message.
std::string Tail(const std::string& output) {
    return output.size() > 600 ? output.substr(output.size() - 600) : output;
}

void ExpectNormalModes(const PtyGame& game) {
    termios modes{};
    ASSERT_TRUE(game.modes(modes));
    EXPECT_TRUE(modes.c_lflag & ICANON) << "the terminal was left without line editing";
    EXPECT_TRUE(modes.c_lflag & ECHO) << "the terminal was left without echo";
}

TEST(TerminalFaults, TerminalsThatCannotPlaceTheCursorOrClearAreRefusedWithOneLine) {
    for (const std::string term : {"dumb", "no-such-terminal"}) {
        SCOPED_TRACE(term);
        PtyGame game({term});
        const int status = game.waitForEnd(kEnd);
        game.readToEnd(1s);
        ASSERT_NE(status, -1) << "the game took the terminal:\n" << Tail(game.output());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
        const std::string& said = game.output();
        EXPECT_EQ(said.rfind("grumwold: ", 0), 0u) << said;
        // One line (the terminal turns its end into CR LF).
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        EXPECT_NE(said.find(term), std::string::npos) << "the line names the terminal: " << said;
    }
}

// What a capability writes, without the padding a terminal description may
// put after it (tput writes that as NUL bytes).
std::string Unpadded(std::string capability) {
    while (!capability.empty() && capability.back() == '\0') capability.pop_back();
    return capability;
}

struct BlockedCase {
    const char* name;
    int sig;
    bool inLevelOne;  // else at the title
};

class BlockedOutput : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(BlockedOutput, AnEndSignalEndsTheGameAndTheTerminalIsGivenBackWhole) {
    const BlockedCase& c = GetParam();
    PtyGame game({});
    if (c.inLevelOne) {
        game.type("2n\r");
        ASSERT_TRUE(game.readUntil("VUB.TXT", kTitle)) << Tail(game.output());
        game.type(" ");
        ASSERT_TRUE(game.readUntil("PLATFORM", kEnd)) << Tail(game.output());
        const std::size_t cardEnd = game.output().size();
        game.type(" ");
        ASSERT_TRUE(game.readUntil("MIKE'S", kEnd, cardEnd)) << Tail(game.output());
    } else {
        game.type("1n\r");
    }
    // Nobody reads any more: the pictures, drawn afresh at every change of
    // size, fill the terminal's buffers until a write blocks.
    int rows = 25;
    ASSERT_TRUE(game.waitUntilBlockedInWrite(kTitle, [&] { game.resize(rows = rows == 25 ? 26 : 25, 80); }));
    const std::size_t before = game.output().size();
    ASSERT_EQ(kill(game.pid(), c.sig), 0);
    const int status = game.waitForEnd(kEnd);
    ASSERT_NE(status, -1) << "the game went on waiting in its write";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.sig) << "status " << status;
    ExpectNormalModes(game);
    // The bytes that leave the full screen, reset the keypad and show the
    // cursor were written, though the terminal had no room left when the
    // signal came.
    game.readToEnd(5s);
    const std::string after = game.output().substr(before);
    for (const char* capability : {"rmcup", "rmkx", "cnorm"}) {
        const std::string bytes = Unpadded(Tput("xterm-256color", capability));
        ASSERT_FALSE(bytes.empty()) << capability;
        EXPECT_NE(after.find(bytes), std::string::npos) << "no " << capability << " at the end: " << Tail(after);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, BlockedOutput,
                         ::testing::Values(BlockedCase{"titleTerm", SIGTERM, false},
                                           BlockedCase{"titleHangUp", SIGHUP, false},
                                           BlockedCase{"titleInterrupt", SIGINT, false},
                                           BlockedCase{"levelOneTerm", SIGTERM, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(TerminalFaults, WithStandardErrorClosedTheTitleCostsLittleCpu) {
    PtyGame game({"xterm-256color", true});
    ASSERT_TRUE(game.readUntil("Present...", kTitle)) << Tail(game.output());
    const auto start = std::chrono::steady_clock::now();
    const double cpu0 = game.cpuSeconds();
    ASSERT_TRUE(game.readUntil("Definable", kTitle)) << Tail(game.output());  // the menu under the title
    const double cpu = game.cpuSeconds() - cpu0;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The title mostly waits; a game spinning on an always-ready descriptor
    // would use a whole core.
    EXPECT_LT(cpu, 0.25 * elapsed) << cpu << " s of CPU in " << elapsed << " s";
}

struct FatalCase {
    int sig;
    const char* term;
};

TEST(TerminalFaults, ARecordingEndedByAnySignalKeepsItsRunAndPlays) {
    struct Case {
        int sig;
        bool caught;  // SIGKILL leaves the part file without its end line
    };
    for (const Case& c : {Case{SIGUSR1, true}, Case{SIGSEGV, true}, Case{SIGALRM, true}, Case{SIGPIPE, true},
                          Case{SIGRTMIN, true}, Case{SIGTERM, true}, Case{SIGKILL, false}}) {
        SCOPED_TRACE(strsignal(c.sig));
        char pattern[] = "/tmp/grumwold-signalled-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::string path = std::string(pattern) + "/run.rec";
        PtyOptions options;
        options.arguments = {"--record", path};
        PtyGame game(options);
        ASSERT_TRUE(game.readUntil("Present...", kTitle)) << Tail(game.output());
        ASSERT_EQ(kill(game.pid(), c.sig), 0);
        ASSERT_NE(game.waitForEnd(kEnd), -1);
        const std::string kept = c.caught ? path : path + ".part";
        const RecordingRead read = ReadRecordingFile(kept);
        ASSERT_TRUE(read.recording) << DescribeProblem(kept, read.problem);
        EXPECT_EQ(read.recording->endedBy, c.caught ? RunEndedBy::Outside : RunEndedBy::CutShort);
        if (c.caught) {
            EXPECT_GT(read.recording->endAt, 0u);  // the sync it was stopped at
        }
        EXPECT_NE(access((c.caught ? path + ".part" : path).c_str(), F_OK), 0) << "left at both places";
        std::remove(kept.c_str());
        rmdir(pattern);
    }
}

TEST(TerminalFaults, AFullDiskIsSaidAtOnceInTheTitleAndAtTheEndWithItsReason) {
    PtyOptions options;
    options.arguments = {"--record", "/dev/full"};
    PtyGame game(options);
    const std::string reason = "the recording /dev/full cannot be written: No space left on device";
    // At once, in xterm's title, while the game plays on to its title.
    ASSERT_TRUE(game.readUntil("\033]2;grumwold - " + reason + "\007", kTitle)) << Tail(game.output());
    ASSERT_TRUE(game.readUntil("Present...", kTitle)) << Tail(game.output());
    ASSERT_EQ(kill(game.pid(), SIGTERM), 0);
    const int status = game.waitForEnd(kEnd);
    game.readToEnd(1s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << "status " << status;
    EXPECT_NE(
        game.output().find("grumwold: the recording /dev/full could not be written whole: No space left on device"),
        std::string::npos)
        << Tail(game.output());
}

TEST(TerminalFaults, EverySignalThatWouldKillTheGameFirstGivesTheTerminalBack) {
    const FatalCase cases[] = {
        {SIGPIPE, "xterm-256color"},
        {SIGUSR1, "xterm-256color"},
        {SIGUSR2, "xterm-256color"},
        {SIGALRM, "xterm-256color"},
        {SIGVTALRM, "xterm-256color"},
        {SIGPROF, "xterm-256color"},
        {SIGXCPU, "xterm-256color"},
        {SIGXFSZ, "xterm-256color"},
        {SIGSYS, "xterm-256color"},
        {SIGTRAP, "xterm-256color"},
        {SIGIO, "xterm-256color"},
        {SIGPWR, "xterm-256color"},
        {SIGSTKFLT, "xterm-256color"},
        {SIGRTMIN, "xterm-256color"},
        {SIGRTMIN + 1, "xterm-256color"},
        {(SIGRTMIN + SIGRTMAX) / 2, "xterm-256color"},
        {SIGRTMAX, "xterm-256color"},
        {SIGSEGV, "vt100"},
        {SIGUSR1, "vt100"},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.sig)) + " on " + c.term);
        PtyGame game({c.term});
        ASSERT_TRUE(game.readUntil("Present...", kTitle)) << Tail(game.output());
        const std::size_t before = game.output().size();
        ASSERT_EQ(kill(game.pid(), c.sig), 0);
        const int status = game.waitForEnd(kEnd);
        game.readToEnd(1s);
        ASSERT_NE(status, -1);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << "status " << status;
        ExpectNormalModes(game);
        const std::string after = game.output().substr(before);
        const std::string leave = Tput(c.term, "rmcup");  // none on a vt100
        if (!leave.empty()) {
            EXPECT_NE(after.find(leave), std::string::npos) << "still on the alternate screen";
        }
        EXPECT_EQ(game.output().find("$<"), std::string::npos) << "padding written as text";
    }
}

// The title tune on a device that plays to nowhere at a sound card's pace
// (SDL's dummy driver) is played by a process of the game's own, which holds
// nothing of the terminal's, in the game's job, while the game itself never
// maps SDL2. However the game ends while the tune plays, it leaves no player
// behind; a signal to the whole job is the game's to honour, so the tunes did
// not go silent.
struct EndCase {
    const char* name;
    int sig;
    bool toTheJob;  // to the game's process group, else to the game alone
};

// The game answered through the menu with sound on, on SDL's dummy device: the
// tone player of the title tune, or -1 when none came.
pid_t PlayerOfTheTitleTune(PtyGame& game) {
    game.type("1");
    if (!game.readUntil("Sound (Y/N)", kTitle)) return -1;
    game.type("y\r");
    const auto lookUntil = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < lookUntil) {
        game.readUntil("", 20ms);
        for (const pid_t child : test::ChildrenOf(game.pid())) {
            if (test::StartedAs(child) == "grumwold-tones") return child;
        }
    }
    return -1;
}

PtyOptions OnTheDummyDevice() {
    PtyOptions options;
    options.environment = {"SDL_AUDIODRIVER=dummy"};
    return options;
}

class TunePlayer : public testing::TestWithParam<EndCase> {};

TEST_P(TunePlayer, PlaysInAProcessOfItsOwnThatEndsWithTheGame) {
    const EndCase c = GetParam();
    PtyGame game(OnTheDummyDevice());
    const pid_t player = PlayerOfTheTitleTune(game);
    ASSERT_GT(player, 0) << "no tone player while the title tune plays: " << Tail(game.output());
    EXPECT_FALSE(test::MapsLibrary(game.pid(), "libSDL2")) << "the game has SDL2 mapped itself";
    for (const auto& [fd, target] : test::DescriptorsOf(player)) {
        EXPECT_NE(target.rfind("/dev/pts/", 0), 0u) << "the player has the terminal as descriptor " << fd;
        EXPECT_NE(target, "/dev/tty") << "descriptor " << fd;
    }
    EXPECT_EQ(getpgid(player), getpgid(game.pid())) << "the player is not in the game's job";

    ASSERT_EQ(kill(c.toTheJob ? -getpgid(game.pid()) : game.pid(), c.sig), 0);
    const int status = game.waitForEnd(kEnd);
    game.readToEnd(1s);
    ASSERT_NE(status, -1);
    const auto endUntil = std::chrono::steady_clock::now() + kEnd;
    while (test::StillRunning(player) && std::chrono::steady_clock::now() < endUntil) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(test::StillRunning(player)) << "the tone player outlived the game";
    if (c.toTheJob) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.sig) << "status " << status;
        EXPECT_EQ(game.output().find("the tunes went silent"), std::string::npos) << Tail(game.output());
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, TunePlayer,
                         ::testing::Values(EndCase{"gameKilled", SIGKILL, false},
                                           EndCase{"jobInterrupted", SIGINT, true}, EndCase{"jobHungUp", SIGHUP, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// With tunes asked for and no sound device to play them on, the game says so
// once the terminal is back, in a line that carries its own name.
TEST(TerminalFaults, TheSilentTunesAreToldInTheGamesOwnName) {
    PtyOptions options;
    options.environment = {"SDL_AUDIODRIVER=grumwold-no-such-driver"};
    PtyGame game(options);
    game.type("1");
    ASSERT_TRUE(game.readUntil("Sound (Y/N)", kTitle)) << Tail(game.output());
    const std::size_t asked = game.output().size();
    game.type("y\r");
    // The game's name under the prompt is first drawn as the title tune
    // begins, after its first notes were handed to the player.
    ASSERT_TRUE(game.readUntil("Grumwold", kEnd, asked)) << Tail(game.output());
    // Said at once in the terminal's title (xterm's, kept on its title stack),
    // not only at the end.
    std::string notice = kSilentSoundNotice;
    notice.pop_back();  // its full stop
    const std::string title = "\033[22;2t\033]2;grumwold - " + notice + "\007";
    EXPECT_TRUE(game.readUntil(title, kEnd, asked)) << Tail(game.output());
    ASSERT_EQ(kill(game.pid(), SIGTERM), 0);
    const int status = game.waitForEnd(kEnd);
    game.readToEnd(1s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << "status " << status;
    // The terminal turns the line's end into CR LF.
    EXPECT_NE(game.output().find(std::string("grumwold: ") + kSilentSoundNotice + "\r\n"), std::string::npos)
        << Tail(game.output());
    // The title as it was before the game, once it ends.
    const std::size_t titled = game.output().find(title);
    EXPECT_NE(game.output().find("\033[23;2t", titled == std::string::npos ? 0 : titled), std::string::npos)
        << Tail(game.output());
}

// A replay says so in the terminal's title where the terminal has one (xterm's
// title, tmux's status line), and nowhere where it has none.
TEST(TerminalFaults, AReplaySaysSoInTheTerminalsTitle) {
    struct Case {
        const char* term;
        std::string title;
    };
    const Case cases[] = {
        {"xterm-256color", "\033[22;2t\033]2;grumwold - a replay: any key ends it\007"},
        {"tmux-256color", "\033]0;grumwold - a replay: any key ends it\007"},
        {"linux", ""},
    };
    for (const Case& c : cases) {
        PtyOptions options;
        options.term = c.term;
        options.arguments = {"--demo"};
        PtyGame game(options);
        ASSERT_TRUE(game.readUntil("Please Select:", kTitle)) << c.term << Tail(game.output());
        game.type("x");  // a key ends the replay
        game.waitForEnd(kEnd);
        game.readToEnd(1s);
        if (c.title.empty()) {
            EXPECT_EQ(game.output().find("replay"), std::string::npos) << c.term;
        } else {
            EXPECT_NE(game.output().find(c.title), std::string::npos) << c.term << Tail(game.output());
        }
    }
}

// A replay opened paused at a moment says where it is: on the row below the
// picture in a terminal taller than 25 rows, in the title of one that is not;
// a moment beyond the end is its last picture; Esc ends it with status 0.
TEST(TerminalFaults, ASteeredReplaySaysWhereItIs) {
    struct Case {
        const char* what;
        int rows;
        std::vector<std::string> arguments;
        std::string says;
    };
    const Case cases[] = {
        {"below the picture", 27, {"--demo", "--at", "31.4"}, "replay 31.4 / 82.8 s x1, paused"},
        {"in the title", 25, {"--demo", "--at=31.4"}, "\033]2;grumwold - replay 31.4 / 82.8 s x1, paused\007"},
        {"beyond the end", 27, {"--demo", "--at", "9999"}, "replay 82.8 / 82.8 s x1, paused"},
    };
    for (const Case& c : cases) {
        PtyOptions options;
        options.rows = c.rows;
        options.arguments = c.arguments;
        PtyGame game(options);
        EXPECT_TRUE(game.readUntil(c.says, kTitle)) << c.what << Tail(game.output());
        game.type("\033");
        EXPECT_EQ(game.waitForEnd(kEnd), 0) << c.what;
    }
}

// ] and [ go to the run's own markers, found by reading it: from 31.4 s of
// the demo, the next one and back to the one before.
TEST(TerminalFaults, ASteeredReplaysMarkersAreTheRunsOwn) {
    const ReadRun read = ReadRunOf(*ParseRecording(DemoRecordingText()).recording);
    std::vector<Micros> times;
    for (const RunMarker& marker : read.markers) times.push_back(marker.at.at);
    const auto next = std::upper_bound(times.begin(), times.end(), Micros{31'400'000});
    ASSERT_TRUE(next != times.end() && next != times.begin());
    const auto said = [](Micros at) {
        char text[64];
        std::snprintf(text, sizeof text, "replay %.1f / 82.8 s x1, paused", static_cast<double>(at / 100'000) / 10.0);
        return std::string(text);
    };
    PtyOptions options;
    options.rows = 27;
    options.arguments = {"--demo", "--at", "31.4"};
    PtyGame game(options);
    ASSERT_TRUE(game.readUntil("replay 31.4 / 82.8 s x1, paused", kTitle)) << Tail(game.output());
    game.type("]");
    EXPECT_TRUE(game.readUntil(said(*next), kTitle)) << said(*next) << Tail(game.output());
    game.type("[");
    EXPECT_TRUE(game.readUntil(said(*(next - 1)), kTitle)) << said(*(next - 1)) << Tail(game.output());
    game.type("\033");
    EXPECT_EQ(game.waitForEnd(kEnd), 0);
}

// Whether the process is stopped, as /proc says of it.
bool Stopped(pid_t pid) { return test::StatusLine(pid, "State") == "T"; }

// Stopped by a stop signal sent to it alone, not through job control, the
// game stops its tone player with it, and both go on when it is continued:
// the tune neither plays on without the game nor is taken for silent after.
TEST(TunePlayerOfAGameStoppedAlone, StopsAndGoesOnWithIt) {
    PtyOptions options = OnTheDummyDevice();
    options.asAJob = true;
    PtyGame game(options);
    const pid_t player = PlayerOfTheTitleTune(game);
    ASSERT_GT(player, 0) << "no tone player while the title tune plays: " << Tail(game.output());
    // Read meanwhile, so that the game is never held up in a write.
    const auto readUntilBoth = [&](auto holds) {
        const auto until = std::chrono::steady_clock::now() + kEnd;
        while (!(holds(game.pid()) && holds(player)) && std::chrono::steady_clock::now() < until) {
            game.readUntil("", 20ms);
        }
        return holds(game.pid()) && holds(player);
    };

    ASSERT_EQ(kill(game.pid(), SIGTSTP), 0);
    EXPECT_TRUE(readUntilBoth(Stopped)) << "game " << test::StatusLine(game.pid(), "State") << ", player "
                                        << test::StatusLine(player, "State");
    ASSERT_EQ(kill(game.pid(), SIGCONT), 0);
    EXPECT_TRUE(readUntilBoth([](pid_t pid) { return test::StillRunning(pid) && !Stopped(pid); }))
        << "game " << test::StatusLine(game.pid(), "State") << ", player " << test::StatusLine(player, "State");

    ASSERT_EQ(kill(game.pid(), SIGTERM), 0);
    const int status = game.waitForEnd(kEnd);
    game.readToEnd(1s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << "status " << status;
    EXPECT_EQ(game.output().find("the tunes went silent"), std::string::npos) << Tail(game.output());
    const auto endUntil = std::chrono::steady_clock::now() + kEnd;
    while (test::StillRunning(player) && std::chrono::steady_clock::now() < endUntil) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(test::StillRunning(player)) << "the tone player outlived the game";
}

TEST(TerminalFaults, WithoutAFullScreenModeTheLastPictureReplacesTheGamesAndHasNoPadding) {
    for (const std::string term : {"vt100", "vt102"}) {
        SCOPED_TRACE(term);
        ASSERT_EQ(Tput(term, "smcup"), "") << "the terminal has a full-screen mode";
        PtyGame game({term});
        game.type("1n\r");
        ASSERT_TRUE(game.readUntil("VUB.TXT", kTitle)) << Tail(game.output());
        const std::size_t before = game.output().size();
        ASSERT_EQ(kill(game.pid(), SIGTERM), 0);
        const int status = game.waitForEnd(kEnd);
        game.readToEnd(1s);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << "status " << status;
        const std::string after = game.output().substr(before);
        const std::size_t picture = after.find("Press SPACE to start");
        ASSERT_NE(picture, std::string::npos) << "no last picture";
        // The screen is cleared after the game's picture, before the last one.
        const std::string clear = Unpadded(Tput(term, "clear"));
        ASSERT_FALSE(clear.empty());
        const std::size_t cleared = after.rfind(clear, picture);
        EXPECT_NE(cleared, std::string::npos) << "the game's picture stays above the last one: " << Tail(after);
        EXPECT_EQ(game.output().find("$<"), std::string::npos) << Tail(after);
    }
}

}  // namespace
}  // namespace grumwold::terminal_test
