#pragma once
// A program killed by a signal it can catch (a crash, SIGUSR1, SIGALRM, a
// real-time signal) still ends its recording: the handler writes the end line
// and puts the file in place, then the signal takes its default course.
namespace grumwold {

// Installs that handler for every such signal the program does not ignore
// (the end signals of platform/core/pacing/run_signals.hpp are the program's own).
void RescueRecordingOnFatalSignals();

}  // namespace grumwold
