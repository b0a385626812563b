#pragma once
// Rewind while playing, a practice assist: F9 in play goes back kShortSeek of
// game time, to the picture the run had then, paused, and the next key of the
// game plays on from there (the game takes that key); each F9 goes back
// kShortSeek more. Nothing is saved on the way: the run so far is replayed
// from its own keys, from a fresh start of the game (RunAgain), up to that
// sync. The run's recording is its final timeline: the keys after the sync it
// went on from are cut back, and each rewind is counted.
//
// While a line is typed at a prompt (the cursor shows), F9 is the prompt's,
// as every function key is.
#include <memory>

#include "console/host.hpp"
#include "platform/core/pacing/steering_device.hpp"
#include "platform/core/recordings/recorded_host.hpp"
#include "platform/core/recordings/steered_replay.hpp"

namespace grumwold {

class RewindHost : public Host {
public:
    // `recorder` records the run on `inner` (to a file, or nowhere): the keys
    // a rewind replays are its.
    RewindHost(Host& inner, SteeringDevice& device, RecordingHost& recorder);

    void waitUntil(Micros t, const Screen& screen, KeyQueue& keys) override;
    void waitForKey(Micros t, const Screen& screen, KeyQueue& keys) override;
    void tone(int hz, Micros start, Micros length) override;
    void beep() override;
    void close(const Screen& screen) override;

    // The run ends: one paused where it was rewound to ends there.
    void finish();
    bool rewinding() const { return replay_ && !replay_->takenOver(); }
    // The replay of a rewind, while there is one.
    const SteeredReplayHost* replay() const { return replay_.get(); }

private:
    void listen();
    void takeNews(const Screen& screen);
    void rewind();

    Host& inner_;
    SteeringDevice& device_;
    RecordingHost& recorder_;
    std::unique_ptr<SteeredReplayHost> replay_;
    KeyQueue* keys_ = nullptr;
    bool typingALine_ = false;
    bool rewindAsked_ = false;
};

}  // namespace grumwold
