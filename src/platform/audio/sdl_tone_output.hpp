#pragma once
// The tone output on SDL2's audio subsystem: 48,000 Hz, mono, signed 16-bit, the
// format fixed (no changes allowed), so SDL's disk driver records exactly what
// was played. The device is opened at the first tone; a device that cannot be
// opened, or fails later, leaves the output silent. SDL's log goes nowhere: nothing
// may print over the game's screen.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/audio/sample_clock.hpp"
#include "platform/audio/tone_output.hpp"
#include "platform/audio/tone_queue.hpp"
#include "platform/audio/tone_renderer.hpp"

namespace grumwold {

class SdlToneOutput final : public ToneOutput {
public:
    static constexpr int kBufferSamples = 480;  // 10 ms per callback

    SdlToneOutput() = default;
    ~SdlToneOutput() override;
    SdlToneOutput(const SdlToneOutput&) = delete;
    SdlToneOutput& operator=(const SdlToneOutput&) = delete;

    void tone(int hz, Micros start, Micros length, Micros now) override;
    bool audible() const override;

    // Whether a device was opened (it may have failed since).
    bool opened() const { return state_ == State::open; }
    // Why the device could not be opened, when it could not.
    const std::string& failure() const { return failure_; }
    // Samples the device has taken from the output since it was opened.
    std::uint64_t samplesTaken() const { return taken_.load(std::memory_order_acquire); }
    // The sample clock's end of the last tone handed to the device.
    std::uint64_t scheduledUntil() const { return scheduledUntil_; }
    // Runs of tones placed so far (each with a fresh anchor).
    int runs() const { return clock_.anchors(); }

private:
    enum class State { closed, open, failed };

    bool open();
    void fill(std::int16_t* out, std::size_t count);
    static void Fill(void* self, std::uint8_t* stream, int bytes);

    State state_ = State::closed;
    std::uint32_t device_ = 0;
    std::string failure_;
    SampleClock clock_;
    ToneQueue queue_;
    ToneRenderer renderer_;  // the callback's own
    std::atomic<std::uint64_t> taken_{0};
    std::uint64_t scheduledUntil_ = 0;
};

}  // namespace grumwold
