#pragma once
// What each console operation costs on the virtual clock. These figures set the
// pace of the whole game; tune the game's feel here, never in the game code.
#include "console/clock.hpp"

namespace grumwold {

inline constexpr Micros kPassMicros = 300;      // one pass of Wait, Delay or a fixed pause
inline constexpr Micros kPrintMicros = 800;     // PrintText, and the text half of PrintLine
inline constexpr Micros kPrintCharMicros = 20;  // ... plus this per character written
inline constexpr Micros kSetCursorMicros = 250;
inline constexpr Micros kSetColorMicros = 250;
inline constexpr Micros kScrollMicros = 2000;  // a NewLine that scrolls rows 1-24
inline constexpr Micros kClearScreenMicros = 3000;
inline constexpr Micros kPollKeyMicros = 300;

}  // namespace grumwold
