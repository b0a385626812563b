#pragma once
// Real time following the game's virtual clock, for every real host.
//
// Virtual time runs at a speed against real time: at ×1 (the game's own pace)
// virtual time t is due at real time offset + t. The offset starts at 0 (the
// real clock's 0 is virtual 0) and only grows: by the time of pauses, which are
// not counted, and by a lag too long to make up, which is let go. Another speed
// (a replay played faster, slow motion) runs virtual time from an anchor: the
// virtual and real moments at which that speed was set. The pacer reads the
// real clock and waits through the two functions it is given, so it can be
// driven by a fake clock.
#include <functional>

#include "console/clock.hpp"

namespace grumwold {

// Real time may fall this far behind the virtual clock (a slow terminal, a
// loaded machine) and still be made up; beyond it the lag is let go rather
// than raced through.
inline constexpr Micros kMaxLag = 50'000;
// Sleep only when the virtual clock is this far ahead; less is not worth a wake-up.
inline constexpr Micros kSleepThreshold = 2'000;
// How far past its target a sleep may run while the picture stands still.
inline constexpr Micros kIdleSlack = 20'000;
// While real time lags, the picture is still shown this often.
inline constexpr Micros kPresentInterval = 20'000;
// How often a game that syncs without sleeping has its input read.
inline constexpr Micros kInputInterval = 1'000;

// Virtual time passed per real time, as a fraction: {1, 2} is half the pace.
struct Speed {
    int num = 1;
    int den = 1;
    bool operator==(const Speed&) const = default;
};

class Pacer {
public:
    // Real microseconds, never going back.
    using RealClock = std::function<Micros()>;
    // Blocks until the real time given (kNever: no time limit) or until
    // something arrives, and deals with it (keys into the queue, a resize, a
    // signal; a pause it brackets with pause() and resume()). Returns whether a
    // key arrived. May return early for any reason; may throw to end the run.
    using Wait = std::function<bool(Micros until)>;

    Pacer(RealClock clock, Wait wait) : clock_(std::move(clock)), wait_(std::move(wait)) {}

    Micros realNow() const { return clock_(); }
    // The virtual time that this real moment stands for.
    Micros virtualNow() const;
    // The real time at which virtual time t is due.
    Micros dueAt(Micros t) const;

    // Virtual time goes on at `speed` from the virtual time of this real moment.
    void setSpeed(Speed speed);
    Speed speed() const { return speed_; }
    // Virtual time t is due now, at the speed in force: a run that was brought
    // to t without pacing (a replay that seeks) goes on from here.
    void restartAt(Micros t);

    // Whether virtual time t is due far enough ahead of now to sleep for it.
    bool ahead(Micros t) const { return dueAt(t) > SaturatingAdd(realNow(), kSleepThreshold); }

    enum class Step {
        Sleep,    // ahead of real time: show the picture, then sleep()
        Present,  // behind, and the picture has not been shown for a while: show it
        Go,       // behind, or too little ahead to sleep: carry on
    };
    // What to do at a sync to virtual time t. A lag beyond kMaxLag is let go here.
    Step step(Micros t);

    // Sleeps until virtual time t is due. With slack (nothing new was shown and
    // no tone is still to sound), on to kIdleSlack past it, unless a key
    // arrives: then it ends once t is due.
    void sleep(Micros t, bool slack);

    // Waits with no time limit for whatever comes next; the time spent waiting
    // is not counted, so the virtual clock stands still meanwhile.
    void block();

    // Shows the picture: returns whether anything new was shown.
    using Present = std::function<bool()>;
    // Called by a host's waitUntil after its input is read: steps to t, presents on
    // Sleep and Present; on Sleep, sleeps (with slack when no tone sounds after
    // tonesUntil) when nothing new was shown, and puts the sleep off when
    // something was; returns the step taken.
    Step follow(Micros t, Micros tonesUntil, const Present& present);

    // A sleep put off by follow(): the picture just shown is on the screen,
    // and the game runs on. At the next sync the host either keeps it (there
    // is something new to show, which must not be shown before its time) or
    // drops it (nothing new: the sleep of this sync covers it), so that a
    // frame whose picture stands still while it waits wakes once.
    bool sleepPutOff() const { return putOff_; }
    void keepPutOffSleep();
    void dropPutOffSleep() { putOff_ = false; }
    // Called by a host's waitForKey after its input is read: presents, then blocks
    // (returning true) only when nothing was shown, no key is queued, no tone is
    // left and t is not ahead; false means the host goes on to its waitUntil.
    bool blockWhileOnlyPolling(Micros t, Micros tonesUntil, bool keyQueued, const Present& present);

    // The time between pause() and resume() is not counted. Pauses may nest
    // (a stop by job control while the terminal is too small): the outermost
    // counts once.
    void pause();
    void resume();
    bool paused() const { return pauses_ > 0; }

    // Whether the input is due to be read by a game that syncs without sleeping.
    bool inputDue() const { return realNow() >= SaturatingAdd(lastInput_, kInputInterval); }
    // Called whenever the input has been read.
    void inputRead() { lastInput_ = realNow(); }

private:
    RealClock clock_;
    Wait wait_;
    // Virtual anchorVirtual_ is due at real offset_ (at ×1 from the start, the
    // real time of virtual 0), plus pauses and lags let go.
    Micros offset_ = 0;
    Micros anchorVirtual_ = 0;
    Speed speed_;
    Micros pausedAt_ = 0;
    int pauses_ = 0;
    Micros lastPresent_ = 0;
    Micros lastInput_ = 0;
    bool putOff_ = false;
    Micros putOffUntil_ = 0;  // the virtual time the sleep put off was to sleep until
};

}  // namespace grumwold
