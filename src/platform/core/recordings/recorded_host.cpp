#include "platform/core/recordings/recorded_host.hpp"

#include "console/console.hpp"
#include "platform/core/cli/game_version.hpp"

namespace grumwold {

RecordingHost::RecordingHost(Host& inner, const std::string& hostName, Sink sink, Synced synced)
    : inner_(inner), sink_(std::move(sink)), synced_(std::move(synced)) {
    write(RecordingHeader(GameVersion(), hostName));
    headerLength_ = written_;
}

RecordingHost::RecordingHost(Host& inner, const std::string& hostName, Sink sink, Synced synced,
                             const std::vector<RecordedKey>& replayed, SyncPoint at)
    : RecordingHost(inner, hostName, std::move(sink), std::move(synced)) {
    for (const RecordedKey& key : replayed) writeKey(key);
    syncs_ = SyncSteps(at);
    if (synced_) synced_(at);
}

template <typename Wait>
void RecordingHost::through(Micros t, KeyQueue& keys, Wait wait) {
    const SyncPoint now = syncs_.next(t);
    if (synced_) synced_(now);
    // The host only adds keys during a sync; the ones behind those already
    // waiting are the ones the queue took now.
    const std::size_t before = keys.size();
    wait();
    for (std::size_t i = before; i < keys.size(); ++i) writeKey(RecordedKey{t, keys.at(i), now.step});
}

void RecordingHost::waitUntil(Micros t, const Screen& screen, KeyQueue& keys) {
    through(t, keys, [&] { inner_.waitUntil(t, screen, keys); });
}

void RecordingHost::waitForKey(Micros t, const Screen& screen, KeyQueue& keys) {
    through(t, keys, [&] { inner_.waitForKey(t, screen, keys); });
}

void RecordingHost::close(const Screen& screen) {
    closed_ = true;
    closedAt_ = TheConsole().now;
    inner_.close(screen);
}

void RecordingHost::finish() {
    if (finished_) return;
    finished_ = true;
    // A run the game did not close was stopped at its last sync (a signal, a
    // closed window, a fault).
    write(closed_ ? RecordingEndLine({closedAt_, 0}, RunEndedBy::Game)
                  : RecordingEndLine(syncs_.last(), RunEndedBy::Outside));
}

void RecordingHost::write(const std::string& lines) {
    if (failed_) return;
    if (sink_(lines)) {
        written_ += lines.size();
    } else {
        failed_ = true;
    }
}

void RecordingHost::writeKey(const RecordedKey& key) {
    write(RecordingKeyLine(key));
    keys_.push_back(key);
    ends_.push_back(written_);
}

void RecordingHost::goOnFrom(SyncPoint at, const std::vector<RecordedKey>& keys) {
    std::size_t kept = 0;
    while (kept < keys_.size() && kept < keys.size() && keys_[kept] == keys[kept] && keys_[kept].point() <= at) ++kept;
    if (kept < keys_.size()) {
        // The file keeps the lines up to the last key kept: they are the same lines.
        const std::size_t keep = kept == 0 ? headerLength_ : ends_[kept - 1];
        if (!failed_ && cutBack_ && !cutBack_(keep)) failed_ = true;
        written_ = keep;
        keys_.resize(kept);
        ends_.resize(kept);
    }
    for (std::size_t i = kept; i < keys.size(); ++i) writeKey(keys[i]);
    syncs_ = SyncSteps(at);
    closed_ = false;
    if (synced_) synced_(at);
}

ReplayHost::ReplayHost(Host& inner, Recording recording) : inner_(inner), recording_(std::move(recording)) {}

void ReplayHost::deliver(SyncPoint now, KeyQueue& keys) {
    while (next_ < recording_.keys.size() && recording_.keys[next_].point() <= now) {
        keys.push(recording_.keys[next_++].key);
        lastKeyGivenAt_ = now;
    }
    // Past its end the recording has nothing more to say: a run stopped from
    // outside stops here, with the picture it stopped on; one cut short at
    // the first sync after the one that was given its last key; a game that
    // should have ended by now (a recording of another version) is stopped too.
    bool stopped = false;
    if (recording_.endedBy == RunEndedBy::CutShort) {
        stopped =
            next_ == recording_.keys.size() && (lastKeyGivenAt_ ? now > *lastKeyGivenAt_ : now > recording_.end());
    } else {
        stopped = (recording_.endedBy == RunEndedBy::Outside && now >= recording_.end()) || now.at > recording_.endAt;
    }
    if (stopped) {
        reachedEnd_ = true;
        throw RunEnd{0};
    }
}

void ReplayHost::waitUntil(Micros t, const Screen& screen, KeyQueue& keys) {
    const SyncPoint now = syncs_.next(t);
    const std::size_t before = keys.size();
    inner_.waitUntil(t, screen, keys);
    if (keys.size() > before) {
        endedByKey_ = true;
        throw RunEnd{0};
    }
    deliver(now, keys);
}

void ReplayHost::waitForKey(Micros t, const Screen& screen, KeyQueue& keys) {
    // The time a player thought at a prompt was not counted; the keys come
    // at their times on the running clock.
    waitUntil(t, screen, keys);
}

}  // namespace grumwold
