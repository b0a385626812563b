#pragma once
// The page's side of a replay the player steers: the transport bar under the
// picture is told the run's length and markers once, where the replay is
// whenever that changes, and when the player takes the run over. In a run
// played it offers the rewind, and says where a rewind stands.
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

// A run played (not a replay): the bar holds Rewind (F9) alone.
void PlayStarted();
// Rewound in play to game time `at`, paused there; and the run goes on
// from `at` (a key of the game was typed).
void Rewound(Micros at);
void RewindLeft(Micros at);

}  // namespace grumwold::page
