#pragma once
// The few terminfo look-ups the terminal host makes, kept apart because the
// terminfo header defines hundreds of short lower-case macros.
#include <optional>
#include <string>

namespace grumwold {

// Why the game cannot run on this standard input and output (not terminals,
// TERM unset or unknown, a terminal that cannot place the cursor or clear the
// screen), or nothing when it can.
std::optional<std::string> TerminalProblem();

// Reads the description of the terminal on standard output, for the look-ups
// below; whether there is one.
bool SetUpTerminal();
// Reads the description of a terminal of the named type instead, for making
// its bytes without one; whether the type is known.
bool SetUpTerminalType(const char* type);

// A string capability of the current terminal, empty when it has none. These
// strings are written straight to the terminal, so their padding is removed.
std::string Capability(const char* name);
// A string capability with one numeric parameter filled in, or empty.
std::string Capability(const char* name, int parameter);
std::string Capability(const char* name, int first, int second);
// The bytes that set the terminal's title (of its window, or tmux's pane) to
// `title`, and those that give the title back as it was (or, where the
// terminal keeps no stack of titles, leave it empty): both empty when the
// terminal says it has no title. `title` is printable ASCII.
struct TitleBytes {
    std::string set;
    std::string restore;
};
TitleBytes TerminalTitle(const std::string& title);

// A boolean or numeric capability; -1 when the terminal has none.
bool Flag(const char* name);
int Number(const char* name);

}  // namespace grumwold
