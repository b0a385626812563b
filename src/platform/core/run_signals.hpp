#pragma once
// The signals that end a run from outside (the break from the keyboard, a
// request to end, the terminal hung up, the quit key), taken by every host
// that has signals, and the exit status a signal gives, as a shell reports a
// process it ended.
#include <csignal>

namespace grumwold {

inline constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

constexpr int SignalExitStatus(int sig) { return 128 + sig; }

}  // namespace grumwold
