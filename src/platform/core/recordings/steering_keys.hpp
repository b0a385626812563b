#pragma once
// The keys that steer a replay, as each host reads them (the PC's key texts,
// with Shift carried beside them), and what each asks.
#include "console/keys.hpp"
#include "platform/core/pacing/steering_device.hpp"

namespace grumwold {

enum class Steer {
    PausePlay,
    StepForward,
    StepBack,
    Forward,  // 5 s
    Back,
    FarForward,  // 30 s
    FarBack,
    NextMarker,
    PreviousMarker,
    Tenth,  // 0 .. 9: that tenth of the run
    Faster,
    Slower,
    TakeOver,
    SeekTo,  // a moment asked for by a seek bar
    End,     // Esc, q, and any key that steers nothing
};

struct SteerAsked {
    Steer what = Steer::End;
    int tenth = 0;
    Micros at = 0;  // SeekTo's game time
};

SteerAsked SteerOf(const SteeringKey& key);

}  // namespace grumwold
