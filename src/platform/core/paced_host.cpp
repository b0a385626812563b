/*
 * Ties a host's waiting, drawing and sound to a Pacer. Both waits sync first, noting the current
 * screen and key queue, and then let the pacer decide what to do. Screen and queue are held by
 * pointer, so they must outlive their use here.
 */
#include "platform/core/paced_host.hpp"

namespace grumwold {

PacedHost::PacedHost(Pacer::RealClock clock)
    : pacer_(std::move(clock), [this](Micros until) { return waitForPacer(until); }) {}

void PacedHost::sync(const Screen& screen, KeyQueue& keys) {
    if (!closed_) latest_ = &screen;
    keys_ = &keys;
    takeNews();
}

void PacedHost::follow(Micros t) {
    if (pacer_.follow(t, tones_.soundsUntil(), [this] { return showLatest(); }) == Pacer::Step::Present) {
        shownWhileBehind();
    }
}

void PacedHost::waitUntil(Micros t, const Screen& screen, KeyQueue& keys) {
    sync(screen, keys);
    follow(t);
}

void PacedHost::waitForKey(Micros t, const Screen& screen, KeyQueue& keys) {
    sync(screen, keys);
    // A block sleeps in the host's wait with no time limit until something comes.
    if (!pacer_.blockWhileOnlyPolling(t, tones_.soundsUntil(), !keys.empty(), [this] { return showLatest(); })) {
        follow(t);
    }
}

bool PacedHost::waitForPacer(Micros until) {
    // Cleared before the host waits; pushKey sets it during the wait, even when the queue does not
    // take the key.
    keyArrived_ = false;
    waitAndTake(until);
    return keyArrived_;
}

bool PacedHost::pushKey(const KeyText& key) {
    keyArrived_ = true;
    return keys_ != nullptr && keys_->push(key);
}

void PacedHost::tone(int hz, Micros start, Micros length) { tones_.tone(hz, start, length, pacer_.virtualNow()); }

void PacedHost::beep() { tones_.beep(pacer_.virtualNow()); }

void PacedHost::close(const Screen& screen) {
    closed_ = screen;
    // Points at the host's own copy, which sync no longer replaces once closed_ is set.
    latest_ = &*closed_;
    closed(*closed_);
}

}  // namespace grumwold
