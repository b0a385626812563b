#pragma once
// What the tmux tests wait for, each condition saying what it is, and the
// routes through the game that most of them take.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "terminal/tmux_session.hpp"

namespace grumwold::terminal_test {

// A condition on the pane with the words for a failure.
struct Shows {
    std::string what;
    std::function<bool(const Pane&)> holds;
};

// Row `row` reads exactly `text` (trailing blanks dropped).
Shows LineIs(int row, const std::string& text);
// The text stands at (row, col).
Shows TextAt(int row, int col, const std::string& text);
// Some row contains the text.
Shows AnyLineHas(const std::string& text);
Shows AllOf(const std::vector<Shows>& conditions);
// "Press SPACE to start" where the start screen has it.
Shows StartScreen();

// Waits for the condition; a failure names it and shows the last pane seen.
std::optional<Pane> WaitFor(TmuxSession& tmux, const Shows& condition, TmuxSession::Seconds deadline);

// The command line of the game in a pane: a UTF-8 locale, the TERM given (and
// more of the environment, "NAME=value ..."), its process id in @DIR@/pid;
// after it the shell prints "EXIT:" and the status, the terminal's modes and
// END, and waits for a line so that the pane (and its cursor) stays.
std::string GameCommand(const std::string& term, const std::string& environment = "");

// Generous deadlines: the machine running the tests may be busy.
inline constexpr std::chrono::seconds kTitleDeadline{60};  // the title alone takes about nine seconds
inline constexpr std::chrono::seconds kStepDeadline{30};

// From the start of a run to the start screen: the speed keys typed during
// the title ("1", or "3" then a multiplier and Enter), no sound.
std::optional<Pane> ToStartScreen(TmuxSession& tmux, const std::string& speed = "1");
// From the start screen by the password, through the level-2 card, to the
// first frame of level 2.
std::optional<Pane> ToLevel2(TmuxSession& tmux, const std::string& speed = "1");

}  // namespace grumwold::terminal_test
