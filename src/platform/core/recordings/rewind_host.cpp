/*
 * Stands between the game and the recorder and lets a run go back in time. While there is no
 * replay, the waits and sounds go to the recorder and the device's keys to the game's queue. The
 * rewind key only sets a flag; once the wait under way returns, rewind() builds a replay of the
 * keys so far and throws RunAgain, and the restarted game's calls go to that replay until it is
 * taken over.
 */
#include "platform/core/recordings/rewind_host.hpp"

#include "platform/core/pacing/run_on_host.hpp"

namespace grumwold {

RewindHost::RewindHost(Host& inner, SteeringDevice& device, RecordingHost& recorder)
    : inner_(inner), device_(device), recorder_(recorder) {
    listen();
}

void RewindHost::listen() {
    device_.steerKeys([this](const SteeringKey& key) {
        if (key.key == RewindKey() && !typingALine_) {
            rewindAsked_ = true;
        } else if (keys_ != nullptr) {
            keys_->push(key.key);  // as the device would have: a full queue drops it
        }
    });
}

void RewindHost::waitUntil(Micros t, const Screen& screen, KeyQueue& keys) {
    // A rewound run taken over goes on here: the replay is over.
    if (replay_ && replay_->takenOver()) replay_.reset();
    if (replay_) {
        replay_->waitUntil(t, screen, keys);
        return;
    }
    // Set before the wait, because the listener pushes into this queue while the recorder waits.
    keys_ = &keys;
    typingALine_ = screen.cursorVisible;
    recorder_.waitUntil(t, screen, keys);
    if (rewindAsked_) rewind();
}

void RewindHost::waitForKey(Micros t, const Screen& screen, KeyQueue& keys) {
    if (replay_ && replay_->takenOver()) replay_.reset();
    if (replay_) {
        replay_->waitForKey(t, screen, keys);
        return;
    }
    keys_ = &keys;
    typingALine_ = screen.cursorVisible;
    recorder_.waitForKey(t, screen, keys);
    if (rewindAsked_) rewind();
}

// Never returns. The flag is cleared first, or the next wait after a take-over would rewind again.
void RewindHost::rewind() {
    rewindAsked_ = false;
    recorder_.countRewind();
    const SyncPoint now = recorder_.lastSync();
    Recording run;
    run.keys = recorder_.keys();
    run.endAt = now.at;
    run.endStep = now.step;
    run.endedBy = RunEndedBy::Outside;
    ReplaySteering steering;
    steering.startAt = now.at > kShortSeek ? now.at - kShortSeek : 0;
    steering.rewind = true;
    steering.rewound = [this] { recorder_.countRewind(); };
    // The replay itself is given this function, so it is not destroyed in here; the next wait does
    // that.
    steering.takeOver = [this](Host&, const std::vector<RecordedKey>& replayed, SyncPoint at) -> Host& {
        recorder_.goOnFrom(at, replayed);
        listen();
        return recorder_;
    };
    replay_ = std::make_unique<SteeredReplayHost>(inner_, device_, std::move(run), std::move(steering));
    device_.silence();
    throw RunAgain{};
}

void RewindHost::tone(int hz, Micros start, Micros length) {
    if (replay_) {
        replay_->tone(hz, start, length);
    } else {
        recorder_.tone(hz, start, length);
    }
}

void RewindHost::beep() {
    if (replay_) {
        replay_->beep();
    } else {
        recorder_.beep();
    }
}

void RewindHost::close(const Screen& screen) {
    if (replay_) {
        replay_->close(screen);
    } else {
        recorder_.close(screen);
    }
}

// After a take-over goOnFrom has been called already, and rewinding() keeps it from a second call.
void RewindHost::finish() {
    // Left paused where it was rewound to: the run ends there.
    if (rewinding()) recorder_.goOnFrom(replay_->reached(), replay_->replayed());
}

}  // namespace grumwold
