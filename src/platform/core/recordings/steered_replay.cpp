#include "platform/core/recordings/steered_replay.hpp"

#include <algorithm>
#include <cstdio>

#include "console/console.hpp"
#include "platform/core/pacing/run_on_host.hpp"

namespace grumwold {

namespace {

bool SamePicture(const Screen& a, const Screen& b) {
    return a.cells == b.cells && a.cursorRow == b.cursorRow && a.cursorCol == b.cursorCol &&
           a.cursorVisible == b.cursorVisible && a.cursorShape == b.cursorShape;
}

std::string Seconds(Micros t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(t / 100'000) / 10.0);
    return text;
}

std::string SpeedText(Speed speed) {
    if (speed.den == 1) return std::to_string(speed.num);
    return std::to_string(speed.num) + "/" + std::to_string(speed.den);
}

}  // namespace

std::string ReplayStatusText(Micros at, Micros length, Speed speed, bool paused, const std::string& times) {
    return "replay " + Seconds(std::min(at, length)) + " / " + Seconds(length) + " s " + times + SpeedText(speed) +
           (paused ? ", paused" : "");
}

SteeredReplayHost::SteeredReplayHost(Host& inner, SteeringDevice& device, Recording recording, ReplaySteering steering)
    : inner_(inner), device_(device), recording_(std::move(recording)), steering_(std::move(steering)) {
    std::sort(steering_.markers.begin(), steering_.markers.end());
    device_.steerKeys([this](const SteeringKey& key) { typed_.push_back(key); });
    if (steering_.startAt) seek_ = Target{{std::min(*steering_.startAt, lastPoint().at), 0}, 0, true, false};
}

SyncPoint SteeredReplayHost::lastPoint() const {
    // A run that the game ended closes at its end time; the others stop at a sync.
    return recording_.endedBy == RunEndedBy::Game ? SyncPoint{recording_.endAt, 0} : recording_.end();
}

bool SteeredReplayHost::deliver(SyncPoint now, KeyQueue& keys) {
    while (next_ < recording_.keys.size() && recording_.keys[next_].point() <= now) {
        keys.push(recording_.keys[next_++].key);
        lastKeyGivenAt_ = now;
    }
    // As a replay always stopped: a run stopped from outside at its end sync,
    // one cut short at the first sync after the one given its last key, and a
    // game that should have ended by now (a recording of another version).
    if (recording_.endedBy == RunEndedBy::CutShort) {
        return next_ == recording_.keys.size() && (lastKeyGivenAt_ ? now > *lastKeyGivenAt_ : now > recording_.end());
    }
    return (recording_.endedBy == RunEndedBy::Outside && now >= recording_.end()) || now.at > recording_.endAt;
}

void SteeredReplayHost::notePicture(SyncPoint now, const Screen& screen) {
    if (!known_ || now > *known_) {
        // Past what an earlier pass saw: the grid against the sync before's.
        pictureNow_ = !known_ || !SamePicture(screen, previous_);
        if (pictureNow_) {
            pictures_.push_back(now);
            previous_ = screen;
        }
        known_ = now;
    } else {
        pictureNow_ = std::binary_search(pictures_.begin(), pictures_.end(), now);
    }
}

bool SteeredReplayHost::arrived(SyncPoint now) {
    if (now < seek_->at) return false;
    if (seek_->pictures > 0 && now > seek_->at && pictureNow_) --seek_->pictures;
    return seek_->pictures == 0;
}

void SteeredReplayHost::arrive(Micros t, const Screen& screen) {
    const Target target = *seek_;
    seek_.reset();
    paused_ = target.pause;
    device_.showAt(t, screen);
    if (target.takeOver) takeOver(syncs_.last());
    updateStatus();
}

void SteeredReplayHost::waitUntil(Micros t, const Screen& screen, KeyQueue& keys) {
    const SyncPoint now = syncs_.next(t);
    keys_ = &keys;
    if (taken_) {
        taken_->waitUntil(t, screen, keys);
        return;
    }
    notePicture(now, screen);
    reader_.see(now, screen);
    const bool atEnd = deliver(now, keys);
    if (seek_) {
        // On the way: nothing shown, nothing paced, nothing heard.
        if (!arrived(now) && !atEnd) return;
        arrive(t, screen);
        if (taken_) return;
    } else if (!paused_) {
        inner_.waitUntil(t, screen, keys);
        updateStatus();
    }
    steerHere(t, screen, atEnd);
    if (atEnd && !taken_) {
        reachedEnd_ = true;
        throw RunEnd{0};
    }
}

void SteeredReplayHost::waitForKey(Micros t, const Screen& screen, KeyQueue& keys) {
    if (taken_) {
        syncs_.next(t);
        taken_->waitForKey(t, screen, keys);
        return;
    }
    // The time a player thought at a prompt was not counted; the keys come
    // at their times on the running clock.
    waitUntil(t, screen, keys);
}

void SteeredReplayHost::steerHere(Micros t, const Screen& screen, bool atEnd) {
    for (;;) {
        std::vector<SteeringKey> typed;
        typed.swap(typed_);
        // Keys that came together are taken together: however fast they
        // come, a run of seeks is one seek.
        for (const SteeringKey& key : typed) {
            take(key);
            if (taken_) return;
        }
        if (seek_) {
            const SyncPoint now = syncs_.last();
            if (atEnd && seek_->at >= now) seek_->at = now, seek_->pictures = 0;
            if (seek_->at < now) startAgain();
            if (seek_->at == now && seek_->pictures == 0) {
                arrive(t, screen);
                if (taken_) return;
            } else {
                device_.silence();
                return;  // run on to it
            }
        }
        updateStatus();
        if (!paused_) return;
        device_.silence();
        device_.waitForSteering();
    }
}

SyncPoint SteeredReplayHost::base() const { return seek_ && seek_->pictures == 0 ? seek_->at : syncs_.last(); }

std::optional<SyncPoint> SteeredReplayHost::pictureBefore(SyncPoint at) const {
    // The picture showing at `at` began at the last picture at or before it.
    const auto shown = std::upper_bound(pictures_.begin(), pictures_.end(), at);
    if (shown == pictures_.begin() || shown - 1 == pictures_.begin()) return std::nullopt;
    return *(shown - 2);
}

void SteeredReplayHost::seekTo(SyncPoint at) {
    const bool pause = seek_ ? seek_->pause : paused_;
    seek_ = Target{std::min(at, lastPoint()), 0, pause, false};
}

void SteeredReplayHost::take(const SteeringKey& key) {
    const Micros from = base().at;
    const auto back = [&](Micros by) { seekTo({from > by ? from - by : 0, 0}); };
    if (steering_.rewind) {
        if (key.key == RewindKey()) {
            if (steering_.rewound) steering_.rewound();
            back(kShortSeek);
        } else if (seek_) {
            seek_->takeOver = true;  // on arrival; the key is the steering's then
        } else {
            takeOver(syncs_.last(), key.key);
        }
        return;
    }
    const SteerAsked asked = SteerOf(key);
    const auto forward = [&](Micros by) { seekTo({SaturatingAdd(from, by), 0}); };
    switch (asked.what) {
        case Steer::PausePlay:
            if (seek_) {
                seek_->pause = !seek_->pause;
            } else {
                paused_ = !paused_;
            }
            break;
        case Steer::StepForward:
            if (seek_) {
                ++seek_->pictures;
                seek_->pause = true;
            } else {
                seek_ = Target{syncs_.last(), 1, true, false};
            }
            break;
        case Steer::StepBack:
            if (seek_ && seek_->pictures > 0) break;  // a step forward not yet taken: not known where it lands
            if (const auto before = pictureBefore(base())) {
                seek_ = Target{*before, 0, true, false};
            } else {
                paused_ = true;
            }
            break;
        case Steer::Forward: forward(kShortSeek); break;
        case Steer::Back: back(kShortSeek); break;
        case Steer::FarForward: forward(kLongSeek); break;
        case Steer::FarBack: back(kLongSeek); break;
        case Steer::NextMarker: {
            const SyncPoint at = base();
            const auto next = std::upper_bound(steering_.markers.begin(), steering_.markers.end(), at);
            if (next != steering_.markers.end()) seekTo(*next);
            break;
        }
        case Steer::PreviousMarker: {
            const SyncPoint at = base();
            const auto next = std::lower_bound(steering_.markers.begin(), steering_.markers.end(), at);
            if (next != steering_.markers.begin()) seekTo(*(next - 1));
            break;
        }
        case Steer::Tenth: seekTo({length() / 10 * static_cast<Micros>(asked.tenth), 0}); break;
        case Steer::SeekTo: seekTo({asked.at, 0}); break;
        case Steer::Faster:
        case Steer::Slower:
            if (asked.what == Steer::Faster && speed_ + 1 < std::size(kReplaySpeeds)) ++speed_;
            if (asked.what == Steer::Slower && speed_ > 0) --speed_;
            device_.setSpeed(kReplaySpeeds[speed_]);
            if (speed_ != kRecordedPace) device_.silence();
            break;
        case Steer::TakeOver:
            if (seek_) {
                seek_->takeOver = true;
            } else {
                takeOver(syncs_.last());
            }
            break;
        case Steer::End: endedByKey_ = true; throw RunEnd{0};
    }
}

void SteeredReplayHost::startAgain() {
    // The game runs again from its start, to the moment sought.
    device_.silence();
    syncs_ = SyncSteps();
    next_ = 0;
    lastKeyGivenAt_.reset();
    closedAt_.reset();
    reader_ = RunReader();
    ++restarts_;
    throw RunAgain{};
}

void SteeredReplayHost::takeOver(SyncPoint at, const KeyText& handed) {
    std::vector<RecordedKey> played = replayed();
    // The key that took a rewound run over is taken by the game at this sync.
    if (!handed.empty() && keys_ != nullptr && keys_->push(handed)) played.push_back({at.at, handed, at.step});
    paused_ = false;
    seek_.reset();
    typed_.clear();
    speed_ = kRecordedPace;
    device_.setSpeed(kReplaySpeeds[speed_]);
    device_.steerKeys({});
    status_.clear();
    device_.showStatus("");
    taken_ = steering_.takeOver ? &steering_.takeOver(inner_, played, at) : &inner_;
}

std::vector<RecordedKey> SteeredReplayHost::replayed() const {
    return {recording_.keys.begin(), recording_.keys.begin() + static_cast<std::ptrdiff_t>(next_)};
}

void SteeredReplayHost::tone(int hz, Micros start, Micros length) {
    if (taken_) {
        taken_->tone(hz, start, length);
    } else if (!seek_ && !paused_ && speed_ == kRecordedPace) {
        inner_.tone(hz, start, length);
    }
}

void SteeredReplayHost::beep() {
    if (taken_) {
        taken_->beep();
    } else if (!seek_ && !paused_ && speed_ == kRecordedPace) {
        inner_.beep();
    }
}

void SteeredReplayHost::close(const Screen& screen) {
    if (taken_) {
        taken_->close(screen);
        return;
    }
    // The last picture stands at the run's end, when the game closed its screen.
    const Micros t = std::max(syncs_.last().at, TheConsole().now);
    closedAt_ = t;
    reader_.last({t, 0}, screen, true);
    if (seek_) {
        // Sought beyond the last picture: paused on it.
        seek_->at = syncs_.last();
        seek_->pictures = 0;
        seek_->pause = true;
        arrive(t, screen);
    }
    // The game has closed its screen: nothing runs on, a seek forward stays on
    // this last picture, and only one back goes anywhere.
    if (!taken_) steerHere(t, screen, true);
    if (taken_) {
        taken_->close(screen);
    } else {
        inner_.close(screen);
    }
}

void SteeredReplayHost::updateStatus() {
    const std::string status =
        steering_.rewind
            ? "rewound to " + Seconds(syncs_.last().at) + " s: a key plays on, F9 goes back more"
            : ReplayStatusText(closedAt_.value_or(syncs_.last().at), length(), kReplaySpeeds[speed_], paused_);
    if (status == status_) return;
    status_ = status;
    device_.showStatus(status);
}

}  // namespace grumwold
