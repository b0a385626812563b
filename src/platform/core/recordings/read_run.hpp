#pragma once
// A recording replayed headless, with no pacing and nothing shown, read from
// its pictures: its markers, its outcome and its length. The demo takes a few
// milliseconds.
#include "platform/core/recordings/recording.hpp"
#include "platform/core/recordings/run_reading.hpp"

namespace grumwold {

struct ReadRun {
    std::vector<RunMarker> markers;
    RunOutcome outcome;
    Micros length = 0;  // the game time at the end of the replay
    // The replay was stopped where the recording stops (a run stopped from
    // outside or cut short, or one whose game did not end by its end line).
    bool stoppedAtEnd = false;
};

ReadRun ReadRunOf(const Recording& recording);

}  // namespace grumwold
