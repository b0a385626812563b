/*
 * Maps virtual time onto a real clock through offset_, the real time that virtual time leaves out.
 * Pauses and long lags grow offset_, so the time they took is not caught up afterwards.
 */
#include "platform/core/pacer.hpp"

namespace grumwold {

Micros Pacer::virtualNow() const {
    const Micros now = realNow();
    return now > offset_ ? now - offset_ : 0;
}

Pacer::Step Pacer::step(Micros t) {
    const Micros now = realNow();
    const Micros latest = SaturatingAdd(dueAt(t), kMaxLag);
    // Only lag beyond kMaxLag is forgiven: a step 5 microseconds past the latest allowed moment
    // adds 5 to offset_.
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
        // Without this a throwing wait would leave pauses_ raised, and later pauses would never
        // reach zero and be counted.
        resume();
        throw;
    }
    resume();
}

void Pacer::pause() {
    // Pauses nest, and only the outermost one notes the start time.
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
