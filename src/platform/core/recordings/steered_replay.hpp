#pragma once
// A replay in the player's hands: the keys typed while it plays steer it
// (pause, one picture forward or back, seconds forward or back, the next or
// previous marker, a tenth of the run, the speed) or hand the run over to the
// player, who plays on from that very picture. Nothing is saved on the way:
// any moment of a run is reached by replaying its keys on the virtual clock,
// without pacing, showing or tunes, up to that sync. A moment later than the
// one reached is run on to; an earlier one starts the game afresh
// (RunAgain: the runner gives a fresh console, and the game's random numbers
// repeat) and runs on to it.
//
// The keys (steering_keys.hpp): Space or k pause and play; . and , one
// picture forward and back; Right and Left 5 s, with Shift 30 s; ] and [ the
// next and previous marker; 0 to 9 that tenth of the run; + and - faster and
// slower (x1/4 to x16, the tunes at x1 only); Enter or t take over; Esc, q or
// any other key end the replay, as a key always ended one.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/host.hpp"
#include "platform/core/pacing/steering_device.hpp"
#include "platform/core/recordings/recorded_host.hpp"
#include "platform/core/recordings/recording.hpp"
#include "platform/core/recordings/steering_keys.hpp"

namespace grumwold {

struct ReplaySteering {
    // The moments ] and [ go to, in time order: the start of each level, each
    // life lost, Bill's arrival, the end of each level and of the run.
    std::vector<SyncPoint> markers;
    // Opens paused at this much game time (beyond the end: on the last picture).
    std::optional<Micros> startAt;
    // The host a run taken over at `at` goes on with, given the keys replayed
    // up to there (a recording of it); none: the device's own.
    using TakeOver = std::function<Host&(Host& inner, const std::vector<RecordedKey>& replayed, SyncPoint at)>;
    TakeOver takeOver;
    // A run rewound in play (F9): paused where it was sought, F9 goes back
    // kShortSeek more (`rewound` is told of each), and any other key takes
    // the run over and is the game's, taken at that very sync.
    bool rewind = false;
    std::function<void()> rewound;
};

// The key that rewinds a run in play.
inline KeyText RewindKey() { return ScanKey(scan::kF1 + 8); }

// The speeds + and - step through; x1 is the recorded pace.
inline constexpr Speed kReplaySpeeds[] = {{1, 4}, {1, 2}, {1, 1}, {2, 1}, {4, 1}, {8, 1}, {16, 1}};
inline constexpr std::size_t kRecordedPace = 2;
// How far the arrows go, in game time.
inline constexpr Micros kShortSeek = 5'000'000;
inline constexpr Micros kLongSeek = 30'000'000;

// "replay 31.4 / 82.8 s ×2, paused": where the replay is, for a title or a
// status row. `times` is the multiplication sign the device can show.
std::string ReplayStatusText(Micros at, Micros length, Speed speed, bool paused, const std::string& times = "\xC3\x97");

class SteeredReplayHost : public Host {
public:
    SteeredReplayHost(Host& inner, SteeringDevice& device, Recording recording, ReplaySteering steering = {});

    void waitUntil(Micros t, const Screen& screen, KeyQueue& keys) override;
    void waitForKey(Micros t, const Screen& screen, KeyQueue& keys) override;
    void tone(int hz, Micros start, Micros length) override;
    void beep() override;
    void close(const Screen& screen) override;

    // Whether a key typed on the host ended the replay.
    bool endedByKey() const { return endedByKey_; }
    // Whether the replay was stopped at the recording's end.
    bool reachedEnd() const { return reachedEnd_; }
    // Whether the player took the run over.
    bool takenOver() const { return taken_ != nullptr; }
    // The keys replayed so far, and the sync reached; whether the game closed
    // its screen (a replay that ended by itself), and when.
    std::vector<RecordedKey> replayed() const;
    SyncPoint reached() const { return syncs_.last(); }
    std::optional<Micros> closedAt() const { return closedAt_; }

    // The run's length in game time, and how often the game was started afresh
    // to reach an earlier moment.
    Micros length() const { return recording_.end().at; }
    int restarts() const { return restarts_; }
    bool paused() const { return paused_; }
    Speed speed() const { return kReplaySpeeds[speed_]; }

private:
    // Where a seek goes: the first sync at or after `at`, then `pictures` more
    // pictures on.
    struct Target {
        SyncPoint at;
        int pictures = 0;
        bool pause = true;
        bool takeOver = false;
    };

    // Hands the queue the recorded keys due now; whether the recording ends here.
    bool deliver(SyncPoint now, KeyQueue& keys);
    void notePicture(SyncPoint now, const Screen& screen);
    bool arrived(SyncPoint now);
    void arrive(Micros t, const Screen& screen);
    // The keys typed at this sync, and while paused the wait for more. Returns
    // when the game is to run on; throws to end or restart the run.
    void steerHere(Micros t, const Screen& screen, bool atEnd);
    void take(const SteeringKey& key);
    // The sync a seek starts from: the one a seek not yet begun goes to, or
    // the present one.
    SyncPoint base() const;
    std::optional<SyncPoint> pictureBefore(SyncPoint at) const;
    void seekTo(SyncPoint at);
    SyncPoint lastPoint() const;
    void startAgain();
    // `handed`: the key that took the run over in a rewind, the game's now.
    void takeOver(SyncPoint at, const KeyText& handed = {});
    void updateStatus();

    Host& inner_;
    SteeringDevice& device_;
    Recording recording_;
    ReplaySteering steering_;
    SyncSteps syncs_;
    std::size_t next_ = 0;
    std::optional<SyncPoint> lastKeyGivenAt_;
    std::vector<SteeringKey> typed_;
    KeyQueue* keys_ = nullptr;  // the game's, as of the latest sync
    std::optional<Target> seek_;
    bool paused_ = false;
    std::size_t speed_ = kRecordedPace;
    Host* taken_ = nullptr;
    bool endedByKey_ = false;
    bool reachedEnd_ = false;
    std::optional<Micros> closedAt_;
    int restarts_ = 0;
    std::string status_;

    // The syncs at which the grid differs from the sync before (the first
    // sync among them), known up to `known_`; past it, the grid of that sync.
    std::vector<SyncPoint> pictures_;
    std::optional<SyncPoint> known_;
    Screen previous_{};
    bool pictureNow_ = false;
};

}  // namespace grumwold
