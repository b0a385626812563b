#pragma once
// A recorded run played on the headless host, faster than real time, with the
// grid looked at whenever a host would show it: at every sync, and at the end.
#include <functional>

#include "console/screen.hpp"
#include "platform/core/recordings/recording.hpp"

namespace grumwold {

struct RunEnding {
    int status = 0;
    Micros at = 0;  // virtual time of the end
    Screen screen;  // the last picture (the cursor shown when the game closed the screen)
    bool closed = false;
};

// Replays `recording`; `picture` is called with the grid at every sync, and
// once more with the last picture at the end.
RunEnding PlayForPictures(const Recording& recording,
                          const std::function<void(Micros at, const Screen& screen)>& picture);

}  // namespace grumwold
