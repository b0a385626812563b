#include "platform/core/pacing/pacer.hpp"

namespace grumwold {

namespace {

// `span` of one clock as the other counts it, at num/den of it; whole
// microseconds, rounded down.
Micros Scaled(Micros span, int num, int den) {
    if (num == den) return span;
    const auto times = static_cast<Micros>(num);
    if (span >= kNever / times) return kNever;
    return span * times / static_cast<Micros>(den);
}

}  // namespace

Micros Pacer::virtualNow() const {
    const Micros now = realNow();
    if (now >= offset_) return SaturatingAdd(anchorVirtual_, Scaled(now - offset_, speed_.num, speed_.den));
    const Micros early = Scaled(offset_ - now, speed_.num, speed_.den);
    return anchorVirtual_ > early ? anchorVirtual_ - early : 0;
}

Micros Pacer::dueAt(Micros t) const {
    if (t >= anchorVirtual_) return SaturatingAdd(offset_, Scaled(t - anchorVirtual_, speed_.den, speed_.num));
    const Micros early = Scaled(anchorVirtual_ - t, speed_.den, speed_.num);
    return offset_ > early ? offset_ - early : 0;
}

void Pacer::setSpeed(Speed speed) {
    if (speed.num <= 0 || speed.den <= 0 || speed == speed_) return;
    const Micros at = virtualNow();
    speed_ = speed;
    restartAt(at);
}

void Pacer::restartAt(Micros t) {
    anchorVirtual_ = t;
    offset_ = paused() ? pausedAt_ : realNow();
}

Pacer::Step Pacer::step(Micros t) {
    const Micros now = realNow();
    const Micros latest = SaturatingAdd(dueAt(t), kMaxLag);
    if (now > latest) offset_ += now - latest;
    if (ahead(t)) {
        lastPresent_ = now;  // the host shows the picture before it sleeps
        return Step::Sleep;
    }
    if (now >= SaturatingAdd(lastPresent_, kPresentInterval)) {
        lastPresent_ = now;
        return Step::Present;
    }
    return Step::Go;
}

void Pacer::sleep(Micros t, bool slack) {
    bool keyArrived = false;
    for (;;) {
        // Worked out afresh each time: a pause inside the wait moves the target.
        const Micros target = dueAt(t);
        const Micros end = slack && !keyArrived ? SaturatingAdd(target, kIdleSlack) : target;
        if (realNow() >= end) return;
        if (wait_(end)) keyArrived = true;
    }
}

void Pacer::block() {
    pause();
    try {
        wait_(kNever);
    } catch (...) {
        resume();
        throw;
    }
    resume();
}

Pacer::Step Pacer::follow(Micros t, Micros tonesUntil, const Present& present) {
    const Step next = step(t);
    switch (next) {
        case Step::Sleep: {
            // A picture just shown is put on the screen at once and its sleep
            // put off: the game may come to its next wait without drawing.
            if (present()) {
                putOff_ = true;
                putOffUntil_ = t;
                break;
            }
            // With nothing new to show and no tone to keep in step, sleeping a
            // little past t changes nothing the player notices and saves most
            // wake-ups of a game waiting for a key.
            sleep(t, t >= tonesUntil);
            break;
        }
        case Step::Present: present(); break;
        case Step::Go: break;
    }
    return next;
}

void Pacer::keepPutOffSleep() {
    if (!putOff_) return;
    putOff_ = false;
    sleep(putOffUntil_, false);
}

bool Pacer::blockWhileOnlyPolling(Micros t, Micros tonesUntil, bool keyQueued, const Present& present) {
    // The game does nothing but wait for a key: with the picture as shown, no
    // key to hand out, no tone still to sound and real time in step, the host
    // sleeps until something comes, and the time asleep is not counted.
    const bool shown = present();
    if (shown || keyQueued || t < tonesUntil || ahead(t)) return false;
    block();
    return true;
}

void Pacer::pause() {
    if (pauses_++ == 0) pausedAt_ = realNow();
}

void Pacer::resume() {
    if (pauses_ == 0) return;
    if (--pauses_ == 0) {
        const Micros now = realNow();
        if (now > pausedAt_) offset_ = SaturatingAdd(offset_, now - pausedAt_);
    }
}

}  // namespace grumwold
