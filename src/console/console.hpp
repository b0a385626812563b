#pragma once
// The console's own state for one run: the screen, the key queue, the music state,
// the random state and the virtual clock, with the host it talks to.
#include <cstdint>

#include "console/clock.hpp"
#include "console/host.hpp"
#include "console/key_queue.hpp"
#include "console/music.hpp"
#include "console/random.hpp"
#include "console/screen.hpp"

namespace grumwold {

struct Console {
    Screen screen;
    KeyQueue keys;
    MusicState music;
    std::uint32_t randomState = kRandomStartState;
    Micros now = 0;         // virtual time
    Micros toneFreeAt = 0;  // when the tone output has sounded everything scheduled
    bool closed = false;
    bool lastPollEmpty = false;  // the last console operation was a poll that found no key
    Host* host = nullptr;
};

// The console of the current run.
Console& TheConsole();

// Starts a fresh console on a host: blank screen, colour 7, empty queue, music and
// random state at their start values, virtual time 0.
void StartConsole(Host& host);

// Adds an operation's cost to the virtual clock.
void Spend(Micros cost);

// Notes a console operation other than a poll for a key (Spend notes its own).
void NoteOperation();

// Lets the host catch up with the virtual clock (show the screen, queue keys).
void Sync();

// One poll for a key: its cost, the sync (the host told when the game does
// nothing but poll), and the oldest key or the empty text.
KeyText Poll();

// Writes one character at the cursor by the writing rule of PrintText (a full row
// begins a new line first), without PrintText's rule for texts that do not fit.
void PutChar(int code);

// Waits for the next key, letting virtual time run one poll at a time.
KeyText WaitForKey();

// The console's beep (through the host).
void Beep();

}  // namespace grumwold
