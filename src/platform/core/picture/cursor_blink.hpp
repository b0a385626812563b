#pragma once
// The cursor's blink. The VGA blinks the text cursor on a clock of its own
// (a count of the screen's frames), which runs from the start whatever the
// cursor does: shown again, it takes the phase of that clock, not a phase of
// its own. So every picture of one moment shows the same phase, in every host
// and in the pictures of a run.
#include "console/clock.hpp"

namespace grumwold {

// About twice a second: lit for this long, then dark for as long.
inline constexpr Micros kCursorBlinkHalf = 250'000;

// Whether the cursor (where it is shown) is lit `sinceStart` into the run.
inline constexpr bool CursorLit(Micros sinceStart) { return (sinceStart / kCursorBlinkHalf) % 2 == 0; }
// How long after `sinceStart` the cursor next turns on or off.
inline constexpr Micros UntilCursorBlink(Micros sinceStart) { return kCursorBlinkHalf - sinceStart % kCursorBlinkHalf; }

}  // namespace grumwold
