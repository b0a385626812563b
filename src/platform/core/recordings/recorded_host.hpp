#pragma once
// Recording and replay as hosts around a host: whatever host runs the game
// (terminal, window, page, headless), a recording takes the keys its key
// queue takes at each sync, and a replay hands the recorded keys to the queue
// at the very syncs that took them, while the host shows, sounds and paces as
// ever.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/host.hpp"
#include "platform/core/recordings/recording.hpp"
#include "platform/core/recordings/run_reading.hpp"

namespace grumwold {

// Tells each sync of a run where it falls: its time, and how many syncs came
// before it at that time.
class SyncSteps {
public:
    SyncSteps() = default;
    // Goes on from a run whose last sync was `last`.
    explicit SyncSteps(SyncPoint last) : synced_(true), point_(last) {}
    SyncPoint next(Micros t) {
        point_ = {t, synced_ && t == point_.at ? point_.step + 1 : 0};
        synced_ = true;
        return point_;
    }
    SyncPoint last() const { return point_; }

private:
    bool synced_ = false;
    SyncPoint point_;
};

// Writes the run as it is played: the first line at once, each key as it is
// taken, the end line by finish(). The grids it passes are read as the player
// sees them, so that the end line can state how the game ended the run.
class RecordingHost : public Host {
public:
    // Where the lines go; false when they could not be written.
    using Sink = std::function<bool(const std::string& lines)>;
    // Told of every sync as it begins: where a run stopped now would stop.
    using Synced = std::function<void(SyncPoint at)>;
    // Told of the rewinds and slow motion so far whenever they change (for
    // the end line a crash writes).
    using Assisted = std::function<void(int rewinds, bool slowed)>;

    RecordingHost(Host& inner, const std::string& hostName, Sink sink, Synced synced = {}, Assisted assisted = {});
    // A run that goes on from a replay taken over at sync `at`: its first
    // lines are the keys replayed up to there (as the run took them).
    RecordingHost(Host& inner, const std::string& hostName, Sink sink, Synced synced,
                  const std::vector<RecordedKey>& replayed, SyncPoint at);

    void waitUntil(Micros t, const Screen& screen, KeyQueue& keys) override;
    void waitForKey(Micros t, const Screen& screen, KeyQueue& keys) override;
    void tone(int hz, Micros start, Micros length) override { inner_.tone(hz, start, length); }
    void beep() override { inner_.beep(); }
    void close(const Screen& screen) override;

    // The run is over, however it ended: writes the end line (once).
    void finish();
    // The game closed its screen at t (for a run that is told of it rather
    // than closing through this host).
    void closedAt(Micros t) {
        closed_ = true;
        closedAt_ = t;
    }
    // One more rewind in play (F9); the run was played slowed at some time.
    // The end line says both (the keys and their times are what they would
    // be at the game's own pace).
    void countRewind();
    void markSlowed();
    int rewinds() const { return rewinds_; }
    bool slowed() const { return slowed_; }
    // The run goes on from its sync `at` with these keys (the keys up to
    // there, and any the game took at that sync since): the lines of the
    // keys after `at` are cut back (through `cutBack`, which is given the
    // length the file is to keep), and the new ones written.
    using CutBack = std::function<bool(std::size_t length)>;
    void setCutBack(CutBack cutBack) { cutBack_ = std::move(cutBack); }
    void goOnFrom(SyncPoint at, const std::vector<RecordedKey>& keys);
    // The keys taken so far, and the last sync.
    const std::vector<RecordedKey>& keys() const { return keys_; }
    SyncPoint lastSync() const { return syncs_.last(); }

    // A run that goes on from a replay reads on from where the replay's
    // reader got to: its end line states the whole run, not the part played.
    void readOnFrom(const RunReader& reader) { reader_ = reader; }
    // Whether a line could not be written.
    bool failed() const { return failed_; }

private:
    template <typename Wait>
    void through(Micros t, KeyQueue& keys, Wait wait);
    void write(const std::string& lines);
    void writeKey(const RecordedKey& key);

    Host& inner_;
    Sink sink_;
    Synced synced_;
    Assisted assisted_;
    SyncSteps syncs_;
    RunReader reader_;
    int rewinds_ = 0;
    bool slowed_ = false;
    bool closed_ = false;
    Micros closedAt_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    CutBack cutBack_;
    std::vector<RecordedKey> keys_;
    std::size_t written_ = 0;  // the bytes of the lines written
    std::size_t headerLength_ = 0;
    std::vector<std::size_t> ends_;  // where each key's line ends in them
};

// Plays a recording: each key enters the queue at the first sync at or after
// its sync point, which in a run of this game is the very sync that took it; a
// key typed on the host ends the replay, and so does the end of a
// run that was stopped from outside (RunEnd with status 0, the last picture
// shown). The game is never left blocked on a poll while keys are to come.
class ReplayHost : public Host {
public:
    ReplayHost(Host& inner, Recording recording);

    void waitUntil(Micros t, const Screen& screen, KeyQueue& keys) override;
    void waitForKey(Micros t, const Screen& screen, KeyQueue& keys) override;
    void tone(int hz, Micros start, Micros length) override { inner_.tone(hz, start, length); }
    void beep() override { inner_.beep(); }
    void close(const Screen& screen) override { inner_.close(screen); }

    // Whether a key typed on the host ended the replay.
    bool endedByKey() const { return endedByKey_; }
    // Whether the replay was stopped at the recording's end (a run stopped
    // from outside or cut short, or one that ran past its end).
    bool reachedEnd() const { return reachedEnd_; }

private:
    void deliver(SyncPoint now, KeyQueue& keys);

    Host& inner_;
    Recording recording_;
    SyncSteps syncs_;
    std::size_t next_ = 0;
    bool endedByKey_ = false;
    bool reachedEnd_ = false;
    std::optional<SyncPoint> lastKeyGivenAt_;  // the sync that was given the latest key
};

}  // namespace grumwold
