#pragma once
// The signals that end the program (platform/core/pacing/run_signals.hpp), taken by a
// thread of their own: SDL's event wait cannot be woken from a signal handler,
// but an event posted by another thread wakes it.
#include <SDL.h>

namespace grumwold {

// Blocks the end signals in every thread and starts the watcher, which
// records the signal and posts an SDL event of the type given so that a
// waiting host wakes up. Called before any other thread starts.
void WatchEndSignals(Uint32 signalEvent);
// The signal that came, or 0.
int EndSignal();

}  // namespace grumwold
