#include "platform/core/pacing/paced_host.hpp"

#include "platform/core/pacing/slow_motion.hpp"

namespace grumwold {

PacedHost::PacedHost(Pacer::RealClock clock)
    : pacer_(std::move(clock), [this](Micros until) { return waitForPacer(until); }) {}

namespace {

bool LooksTheSame(const Screen& a, const Screen& b) {
    return a.cells == b.cells && a.cursorRow == b.cursorRow && a.cursorCol == b.cursorCol && a.colour == b.colour &&
           a.cursorVisible == b.cursorVisible && a.cursorShape == b.cursorShape && a.clears == b.clears;
}

}  // namespace

void PacedHost::sync(const Screen& screen, KeyQueue& keys, std::optional<Micros> stepTo) {
    if (!closed_) latest_ = &screen;
    keys_ = &keys;
    settlePutOffSleep(screen);
    // Ahead of real time with nothing new to show, the pacer sleeps next.
    waitFollows_ = stepTo && pacer_.ahead(*stepTo) && LooksTheSame(shown_, screen);
    takeNews();
    waitFollows_ = false;
}

void PacedHost::settlePutOffSleep(const Screen& next) {
    if (!pacer_.sleepPutOff()) return;
    // Something new is not shown before its time: the sleep is kept. With
    // nothing new, this sync's own sleep (or its being late) covers it.
    if (LooksTheSame(shown_, next)) {
        pacer_.dropPutOffSleep();
    } else {
        pacer_.keepPutOffSleep();
    }
}

bool PacedHost::showLatest() {
    if (latest_ == nullptr) return false;
    const bool changed = show(*latest_);
    shown_ = *latest_;
    return changed;
}

void PacedHost::follow(Micros t) {
    if (pacer_.follow(t, tones_.soundsUntil(), [this] { return showLatest(); }) == Pacer::Step::Present) {
        shownWhileBehind();
    }
}

void PacedHost::waitUntil(Micros t, const Screen& screen, KeyQueue& keys) {
    sync(screen, keys, t);
    follow(t);
}

void PacedHost::waitForKey(Micros t, const Screen& screen, KeyQueue& keys) {
    sync(screen, keys, std::nullopt);
    // A block sleeps in the host's wait with no time limit until something comes.
    if (!pacer_.blockWhileOnlyPolling(t, tones_.soundsUntil(), !keys.empty(), [this] { return showLatest(); })) {
        follow(t);
    }
}

bool PacedHost::waitForPacer(Micros until) {
    keyArrived_ = false;
    waitAndTake(until);
    return keyArrived_;
}

bool PacedHost::pushKey(const KeyText& key, bool shift) { return take(PressedKey{key}, shift); }

bool PacedHost::pushKey(const PressedKey& pressed) { return take(pressed, false); }

bool PacedHost::take(const PressedKey& pressed, bool shift) {
    keyArrived_ = true;
    KeyText key = pressed.text;
    // A run that is played takes its keys through the player's own, and F7
    // and F8, first: then to the game, or to the steering of a rewind.
    if (playing_) {
        // The cursor is shown while, and only while, a line is typed: the
        // prompt then gets every key as it is.
        const bool lineTyped = latest_ != nullptr && latest_->cursorVisible;
        if (!lineTyped && pressed.pad == PadButton::None) {
            if (key == ScanKey(scan::kF1 + 6)) {
                setPace(SlowerPace(pace()));
                return false;
            }
            if (key == ScanKey(scan::kF1 + 7)) {
                setPace(FasterPace(pace()));
                return false;
            }
        }
        key = PlayKeyText(playKeys_, pressed, lineTyped);
    }
    if (key.empty()) return false;  // a pad's button that gives no key
    if (toSteering({key, shift})) return true;
    return keys_ != nullptr && keys_->push(key);
}

void PacedHost::playWith(const PlayKeys& keys, Speed pace, std::function<void()> slowed) {
    playing_ = true;
    playKeys_ = keys;
    slowed_ = std::move(slowed);
    setPace(pace);
}

void PacedHost::setPace(Speed pace) {
    if (pace.num <= 0 || pace.den <= 0) return;
    if (pace != pace_) {
        // From this real moment on; what the game has already done keeps its times.
        pace_ = pace;
        tones_.setPace(pace, pacer_.virtualNow());
        pacer_.setSpeed(pace);
        paceChanged(pace);
    }
    if (pace != kFullPace && slowed_) slowed_();
}

void PacedHost::setSpeed(Speed speed) {
    // A replay's speeds are of the pace the run is shown at: a rewind in slow
    // motion replays, and goes on, in slow motion.
    pacer_.setSpeed({speed.num * pace_.num, speed.den * pace_.den});
}

bool PacedHost::pushSeek(Micros at) {
    keyArrived_ = true;
    return toSteering(SteeringKey::SeekTo(at));
}

bool PacedHost::toSteering(const SteeringKey& key) {
    if (!steer_) return false;
    steered_ = true;
    steer_(key);
    return true;
}

void PacedHost::showAt(Micros t, const Screen& screen) {
    if (!closed_) latest_ = &screen;
    pacer_.dropPutOffSleep();
    showLatest();
    pacer_.restartAt(t);
}

void PacedHost::waitForSteering() {
    showLatest();
    // The clock stands still while the player looks: the time is not counted.
    struct Paused {
        Pacer& pacer;
        explicit Paused(Pacer& p) : pacer(p) { pacer.pause(); }
        ~Paused() { pacer.resume(); }
    } paused(pacer_);
    steered_ = false;
    while (!steered_) waitAndTake(kNever);
}

void PacedHost::tone(int hz, Micros start, Micros length) {
    tones_.tone(hz, start, length, pacer_.virtualNow());
    if (tones_.wentSilent()) soundWentSilent();
}

void PacedHost::beep() { tones_.beep(pacer_.virtualNow()); }

void PacedHost::close(const Screen& screen) {
    settlePutOffSleep(screen);
    closed_ = screen;
    latest_ = &*closed_;
    closed(*closed_);
}

}  // namespace grumwold
