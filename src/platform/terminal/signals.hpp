#pragma once
// The signals a terminal run cares about. Handlers only set flags and write a
// byte to a pipe the host polls, so a signal that arrives while the game
// computes is seen at the next sync and one that arrives during a sleep ends
// the sleep. An end signal also starts a short grace period: a game stuck in
// a write to a terminal that no longer reads is ended by the timer with the
// terminal's modes put back. Signals that would kill the process put the
// terminal back with async-signal-safe calls only and then take their default
// action.
#include <string>

#include <termios.h>

namespace grumwold {

// Installs the handlers; the read end of the wake-up pipe is returned.
int InstallSignalHandlers();

// What a fatal signal, or an end signal that could not be honoured in time,
// restores: the terminal's modes, a reset string for the display (written as
// is, so without padding), and the captured standard error to replay on the
// real one.
void SetFatalRestore(const termios& modes, const std::string& reset, int capturedErr, int realErr);
// Forget it again once the terminal has been restored normally.
void ClearFatalRestore();
// What gives the terminal's title back, written by that restore too, first:
// the game set a title of its own (empty: it set none).
void SetFatalTitleRestore(const std::string& restore);

// The first end signal received (platform/core/pacing/run_signals.hpp), or 0.
int PendingEndSignal();
// Whether the terminal changed size since the last call.
bool TakeResize();
// Whether SIGTSTP asked the game to stop, or SIGCONT let it go on, since the last call.
bool TakeStopRequest();
bool TakeContinued();
// Stops the process as SIGTSTP would have by default; returns once it goes on.
void StopForJobControl();
// Empties the wake-up pipe.
void DrainWakeups();

}  // namespace grumwold
