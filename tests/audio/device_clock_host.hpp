#pragma once
// A host for the console whose real time is the audio device's own clock: it
// forwards every tone to the output and lets the game go on as the device plays,
// a little ahead of it, the way the terminal host follows the wall clock.
#include <chrono>
#include <thread>

#include "console/host.hpp"
#include "platform/audio/sdl_tone_output.hpp"
#include "platform/audio/tone_renderer.hpp"

namespace grumwold::test {

class DeviceClockHost : public Host {
public:
    // How far ahead of the device the game may run: enough to cover this
    // thread's wake-ups on a busy machine (about 20 ms of real time, with the
    // disk device playing ten times as fast as a sound card).
    static constexpr Micros kAhead = 200'000;

    explicit DeviceClockHost(SdlToneOutput& output) : output_(output) {}

    // The virtual time the device has reached (before the device, and while it
    // rests, the game's own).
    Micros now() const {
        if (!matched_ || output_.resting()) return waited_;
        const std::uint64_t played = output_.samplesTaken() - matchedSample_;
        return matchedTime_ + played * 1'000'000 / kSampleRate;
    }

    void waitUntil(Micros t, const Screen&, KeyQueue&) override {
        waited_ = std::max(waited_, t);
        auto progress = std::chrono::steady_clock::now();
        std::uint64_t seen = output_.samplesTaken();
        while (output_.audible() && !output_.resting() && now() + kAhead < t) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (output_.samplesTaken() != seen) {
                seen = output_.samplesTaken();
                progress = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - progress > std::chrono::seconds(5)) {
                return;  // a stalled device: let the test see what was recorded
            }
        }
    }

    void tone(int hz, Micros start, Micros length) override {
        const Micros at = now();
        const int openings = output_.openings();
        output_.tone(hz, start, length, at);
        if (output_.openings() != openings) {  // a device opened for this tone: its clock starts here
            matchedTime_ = at;
            matchedSample_ = output_.samplesTaken();
            openingToneAhead_ = start > at ? start - at : 0;
            if (!matched_) firstCallSample_ = matchedSample_;
            matched_ = true;
        }
    }

    void beep() override {}
    void close(const Screen&) override {}

    // The device's position when the first tone was handed over, and when the
    // first tone after the latest opening was.
    std::uint64_t firstCallSample() const { return firstCallSample_; }
    std::uint64_t latestOpeningSample() const { return matchedSample_; }
    // How far ahead of the virtual time of its hand-over that first tone starts.
    Micros latestOpeningToneAhead() const { return openingToneAhead_; }

private:
    SdlToneOutput& output_;
    Micros waited_ = 0;
    bool matched_ = false;
    Micros matchedTime_ = 0;
    std::uint64_t matchedSample_ = 0;
    std::uint64_t firstCallSample_ = 0;
    Micros openingToneAhead_ = 0;
};

// Waits (a bounded while) until the device has played everything handed to it.
inline void WaitUntilPlayed(const SdlToneOutput& output) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (output.audible() && output.samplesTaken() < output.scheduledUntil() + 4 * SdlToneOutput::kBufferSamples &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Waits (a bounded while) until the device rests after its last tone; whether it did.
inline bool WaitUntilResting(const SdlToneOutput& output) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!output.resting() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return output.resting();
}

}  // namespace grumwold::test
