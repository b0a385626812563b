#pragma once
// What a replay the player steers asks of the device it plays on, besides the
// calls of Host: the keys typed, with Shift (the arrows take it), for the
// steering rather than for the game; a picture shown at once with the pace
// going on from its time; a wait for the next key with the clock standing
// still; the speed of the pace; the tunes stopped; a line of status (the
// window's title, the terminal's row below the picture or its title).
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "console/clock.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "platform/core/pacing/pacer.hpp"

namespace grumwold {

struct SteeringKey {
    SteeringKey() = default;
    SteeringKey(KeyText typed, bool withShift = false) : key(std::move(typed)), shift(withShift) {}
    static SteeringKey SeekTo(Micros at) {
        SteeringKey asked;
        asked.seekTo = at;
        return asked;
    }

    KeyText key;
    bool shift = false;
    // A moment of the run asked for by a control rather than a key (the
    // page's seek bar): the game time to go to.
    std::optional<Micros> seekTo;
    bool operator==(const SteeringKey&) const = default;
};

class SteeringDevice {
public:
    using Typed = std::function<void(const SteeringKey&)>;

    virtual ~SteeringDevice() = default;

    // From now on the keys typed go to `typed` instead of the game's queue; an
    // empty function gives them back to the game.
    virtual void steerKeys(Typed typed) = 0;
    // Shows this grid at once; virtual time t is due now, and the pace goes
    // on from there.
    virtual void showAt(Micros t, const Screen& screen) = 0;
    // Waits with no time limit until a key is typed (given to the steering):
    // the clock stands still meanwhile, and the device does not wake by itself.
    virtual void waitForSteering() = 0;
    // The pace of virtual time against real time.
    virtual void setSpeed(Speed speed) = 0;
    // Every tone still to sound is dropped.
    virtual void silence() = 0;
    // Where the replay is, in one line ("replay 31.4 / 82.8 s x2, paused").
    virtual void showStatus(const std::string& status) = 0;
};

}  // namespace grumwold
