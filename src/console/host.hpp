#pragma once
// Everything the console needs from a real machine. The terminal, window and
// web hosts implement it through the platform core's PacedHost, the headless
// test host directly; nothing above the console sees a host.
#include "console/clock.hpp"
#include "console/key_queue.hpp"
#include "console/screen.hpp"

namespace grumwold {

// Thrown to end the run from anywhere below the top-level routine: the break at a
// prompt, a signal or hang-up seen by a host. The program exits with this status.
struct RunEnd {
    int status = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // Called by the console whenever virtual time has advanced to t (polls, waits,
    // tunes, line input). Blocks until real time has caught up with t, showing the
    // screen first and putting keys typed meanwhile into the queue. May throw RunEnd.
    virtual void waitUntil(Micros t, const Screen& screen, KeyQueue& keys) = 0;

    // Called by the console instead of waitUntil when the game only polls for a key
    // (this poll follows an empty one, with no other console operation between);
    // may block with no time limit until something arrives, the time not counted.
    virtual void waitForKey(Micros t, const Screen& screen, KeyQueue& keys) { waitUntil(t, screen, keys); }

    // Called by PlayMusic for each tone it schedules, before the matching waitUntil.
    // Does not block.
    virtual void tone(int hz, Micros start, Micros length) = 0;

    // Called by the line input for a refused key. Does not block.
    virtual void beep() = 0;

    // Called once by CloseScreen at the end of the run: the last picture stays
    // visible and the cursor is shown. Blocks at most until the picture shown
    // before it has had its time.
    virtual void close(const Screen& screen) = 0;
};

}  // namespace grumwold
