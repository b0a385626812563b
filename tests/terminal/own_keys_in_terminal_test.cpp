// The player's keys and slow motion in a real terminal (tmux): the keys
// given on the command line and in the keys file move jump and stand, the
// old key does nothing in play, F7 and F8 say the pace in the terminal's
// title.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "terminal/tmux_routes.hpp"
#include "terminal/tmux_session.hpp"

namespace grumwold::terminal_test {
namespace {

using namespace std::chrono_literals;

// The game with its arguments, its keys file in @DIR@/config/grumwold/keys;
// it starts once @DIR@/go is there (the test's files made before).
std::string GameWith(const std::string& args) {
    return "while [ ! -e @DIR@/go ]; do sleep 0.05; done; env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color "
           "XDG_CONFIG_HOME=@DIR@/config sh -c 'exec " +
           std::string(GRUMWOLD_EXECUTABLE) + " " + args + "'; echo \"EXIT:$?\"; read line";
}

void Go(TmuxSession& tmux) { std::ofstream(tmux.directory() + "/go") << "go\n"; }

std::string Title(TmuxSession& tmux) { return tmux.tmux({"display", "-p", "#{pane_title}"}); }

// Whether the title comes to hold `part` (or, with `holds` false, to be
// without it) within a few seconds.
bool TitleComes(TmuxSession& tmux, const std::string& part, bool holds = true) {
    for (int i = 0; i < 300; ++i) {
        if ((Title(tmux).find(part) != std::string::npos) == holds) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

TEST(OwnKeysInTerminal, AJumpKeyGivenStartsAndSpaceDoesNothingOutsideALine) {
    struct Case {
        const char* name;
        std::string args;
        std::string keysFile;
    };
    const Case cases[] = {
        {"on the command line", "--jump-key j", ""},
        {"in the keys file", "", "# mine\njump = j\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TmuxSession tmux(80, 25, GameWith(c.args));
        if (!c.keysFile.empty()) {
            ASSERT_EQ(std::system(("mkdir -p " + tmux.directory() + "/config/grumwold").c_str()), 0);
            std::ofstream(tmux.directory() + "/config/grumwold/keys") << c.keysFile;
        }
        Go(tmux);
        ASSERT_TRUE(ToStartScreen(tmux));
        tmux.type(" ");
        std::this_thread::sleep_for(700ms);
        ASSERT_TRUE(WaitFor(tmux, StartScreen(), kStepDeadline)) << "SPACE started the run";
        EXPECT_FALSE(AnyLineHas("MOVING PLATFORM").holds(tmux.capture()));
        tmux.type("j");
        ASSERT_TRUE(WaitFor(tmux, AnyLineHas("MOVING PLATFORM"), kStepDeadline));
    }
}

TEST(OwnKeysInTerminal, SlowMotionIsSaidInTheTitleAndTheRunGoesOn) {
    TmuxSession tmux(80, 25, GameWith("--slow 0.5"));
    Go(tmux);
    ASSERT_TRUE(WaitFor(tmux, AnyLineHas("Quillfen Present..."), kTitleDeadline));
    EXPECT_TRUE(TitleComes(tmux, "grumwold - slow motion 1/2 (F7, F8)")) << Title(tmux);
    tmux.keys({"F7"});
    EXPECT_TRUE(TitleComes(tmux, "slow motion 1/4")) << Title(tmux);
    tmux.keys({"F8", "F8", "F8"});
    EXPECT_TRUE(TitleComes(tmux, "slow motion", false)) << Title(tmux);
    // The game went on meanwhile, to its menu, and takes its keys.
    ASSERT_TRUE(ToStartScreen(tmux));
}

}  // namespace
}  // namespace grumwold::terminal_test
