#pragma once
// Slow motion: the host shows the game at a fraction of its pace. The game's
// virtual clock is not touched, so every rule, picture and key time is the
// same as at full pace, and so is a recording of the run; only real time runs
// further per virtual microsecond (Pacer::setSpeed), and the tunes are
// stretched on their way to the tone output, or left out at the slowest pace.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/pacing/pacer.hpp"

namespace grumwold {

inline constexpr Speed kFullPace{1, 1};

// The paces one key press apart, from the game's own down to the slowest.
inline constexpr Speed kSlowMotionPaces[] = {{1, 1}, {3, 4}, {1, 2}, {1, 4}};

// The next pace down or up the list; the ends stay where they are. A pace
// not on the list goes to the nearest one that is slower, or faster.
Speed SlowerPace(Speed pace);
Speed FasterPace(Speed pace);

// A pace as --slow takes it: one of 1, 0.75, 0.5, 0.25 (or 3/4, 1/2, 1/4);
// nothing for anything else.
std::optional<Speed> ReadSlowPace(std::string_view text);
// The words --slow takes, for its help and its refusal.
inline constexpr const char* kSlowPaceWords = "0.75, 0.5 or 0.25 (1 is the game's own pace)";

// Whether the tunes are played at a pace: stretched to a quarter they are
// not tunes any more.
inline bool TunesPlayAt(Speed pace) { return pace.num * 2 >= pace.den; }

// The pace as a title shows it: "slow motion 1/2"; empty at full pace or faster.
std::string SlowMotionTitle(Speed pace);

}  // namespace grumwold
