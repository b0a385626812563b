#pragma once
// The signals that end a run from outside (the break from the keyboard, a
// request to end, the terminal hung up, the quit key), taken by every host
// that has signals, and the exit status a signal gives, as a shell reports a
// process it ended.
#include <csignal>

namespace grumwold {

inline constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Every other signal whose default is to end the process, bar the stop and the
// ones that cannot be caught; the real-time signals, which all end it too, are
// SIGRTMIN to SIGRTMAX.
inline constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,    SIGILL,  SIGPIPE,
                                        SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                                        SIGXFSZ, SIGSYS,  SIGTRAP, SIGIO,     SIGPWR,  SIGSTKFLT};

constexpr int SignalExitStatus(int sig) { return 128 + sig; }

}  // namespace grumwold
