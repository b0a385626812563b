/*
 * Installs one handler for the fatal and real-time signals, which ends the recording and then
 * raises the same signal under its default action.
 */
#include "platform/files/fatal_signals.hpp"

#include <csignal>

#include "platform/core/pacing/run_signals.hpp"
#include "platform/files/recording_file.hpp"

namespace grumwold {

namespace {

void OnFatalSignal(int sig) {
    RescueRecording();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void Rescue(int sig) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_NODEFER keeps the signal unblocked inside its own handler, so the raise there acts at
    // once.
    action.sa_flags = static_cast<int>(static_cast<unsigned>(SA_RESETHAND | SA_NODEFER));
    sigaction(sig, &action, nullptr);
}

}  // namespace

void RescueRecordingOnFatalSignals() {
    for (const int sig : kFatalSignals) Rescue(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Rescue(sig);
}

}  // namespace grumwold
