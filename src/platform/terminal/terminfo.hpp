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

// A string capability of the current terminal, empty when it has none. These
// strings are written straight to the terminal, so their padding is removed.
std::string Capability(const char* name);
// A string capability with one numeric parameter filled in, or empty.
std::string Capability(const char* name, int parameter);

}  // namespace grumwold
