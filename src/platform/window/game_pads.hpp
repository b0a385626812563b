#pragma once
// Game controllers through SDL's game controller API, as the PC's keys: the
// south button (A, Cross) is SPACE, the west button (X, Square) is "s", Start
// is Enter, Back (Select) is Esc, the d-pad gives the arrow keys. Pads may
// come and go at any time; they arrive as SDL's events, and nothing is read
// while none is connected.
#include <SDL.h>

#include <optional>
#include <vector>

#include "console/clock.hpp"
#include "console/keys.hpp"

namespace grumwold {

// The key of a controller button; empty for a button that gives none.
KeyText PadButtonKey(Uint8 button);

// How often a host that wakes often looks for new pads.
inline constexpr Micros kPadLookInterval = 1'000'000;

class GamePads {
public:
    GamePads() = default;
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    // Before SDL's game controllers start: SDL neither reads pads nor looks
    // for new ones on its own while none is open (it would wake every three
    // seconds to look); lookForNewPads() does, whenever the host wakes.
    static void BeforeStart();
    // Looks for pads plugged in since, while none is open (with one open, SDL
    // reads them and notices new ones itself).
    void lookForNewPads();
    // The same, at most once every kPadLookInterval of real time `now`:
    // looking costs system calls (the device list is asked), and a pad
    // plugged in is soon enough noticed within the interval.
    void lookForNewPadsNowAndThen(Micros now);
    // Whether it is time to look again, having last looked at `lastLook`.
    static bool LookDue(std::optional<Micros> lastLook, Micros now);
    // Whether the event is one of the game controllers'.
    static bool IsPadEvent(const SDL_Event& event);
    // Takes a controller event: a pad that comes is opened, one that goes is
    // closed; the key of a button pressed (empty for anything else).
    KeyText handle(const SDL_Event& event);
    // The pads open now.
    int open() const { return static_cast<int>(pads_.size()); }

private:
    void readWhileOpen();
    std::vector<SDL_GameController*> pads_;
    std::optional<Micros> lastLook_;  // when lookForNewPadsNowAndThen last looked
};

}  // namespace grumwold
