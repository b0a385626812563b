#pragma once
// The page's side of a replay the player steers: the transport bar under the
// picture is told the run's length and markers once, where the replay is
// whenever that changes, and when the player takes the run over.
#include <vector>

#include "console/clock.hpp"
#include "platform/core/pacing/pacer.hpp"

namespace grumwold::page {

struct ReplayMarker {
    Micros at = 0;
    int kind = 0;   // MarkerKind, as a number
    int level = 0;  // the level it is of (0: none)
};

// The replay begins: the bar shows, with the markers as ticks on its seek bar.
void ReplayStarted(Micros length, const std::vector<ReplayMarker>& markers);
// Where the replay is now, at what speed, and whether it is paused.
void ReplayShown(Micros at, Micros length, Speed speed, bool paused);
// The player has taken the run over at game time `at`: the bar goes.
void ReplayTakenOver(Micros at);

}  // namespace grumwold::page
