#pragma once
// The tone output on SDL2's audio subsystem: 48,000 Hz, mono, signed 16-bit, the
// format fixed (no changes allowed), so SDL's disk driver records exactly what
// was played. SDL2 is loaded, and the device opened, at the first tone; a
// library or device that is missing, or a device that fails later, leaves the
// output silent. SDL's log goes nowhere: nothing may print over the game's screen.
//
// A device with nothing left to play rests: a second after its last tone it is
// closed, with the audio subsystem, and SDL2 is unloaded; the next tone loads
// it and opens the device again as a new run. SDL2 calls back (and its thread wakes) every buffer even while a device
// is paused, and some of its drivers watch for new devices several times a
// second; closed, nothing of it wakes while the game waits for a key.
//
// A program that uses SDL2 itself (the window) shares the library with the
// output; it destroys the output before it quits SDL.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/tone_output.hpp"
#include "platform/audio/tone_renderer.hpp"

namespace grumwold {

class SdlLibrary;

class SdlToneOutput final : public ToneOutput {
public:
    static constexpr int kBufferSamples = 480;  // 10 ms per callback
    // SDL2's run-time name on Linux.
    static constexpr const char* kLibraryName = "libSDL2-2.0.so.0";
    // Silence after the last tone before the device rests: the sample clock's
    // gap between runs, so a tone after a rest starts a new run anyway.
    static constexpr std::uint64_t kRestAfterSamples = kSampleRate;

    // library: the SDL2 library to load at the first tone.
    explicit SdlToneOutput(std::string library = kLibraryName);
    ~SdlToneOutput() override;
    SdlToneOutput(const SdlToneOutput&) = delete;
    SdlToneOutput& operator=(const SdlToneOutput&) = delete;

    void tone(int hz, Micros start, Micros length, Micros now) override;
    // The tones handed over are dropped: the callback goes silent at its next buffer.
    void silence() override;
    // A device was opened and has not failed (it may be resting).
    bool audible() const override;

    // Whether a device was opened, at least once.
    bool opened() const;
    // Whether the device is closed after a silence, to be opened at the next tone.
    bool resting() const;
    // How many times a device was opened.
    int openings() const;
    // Why the library or the device could not be opened, or why it stopped.
    std::string failure() const;
    // Samples taken from the output by every device opened so far (a resting
    // device takes none).
    std::uint64_t samplesTaken() const;
    // Where, on the same count, the last tone handed to a device ends.
    std::uint64_t scheduledUntil() const;
    // Runs of tones placed so far (each with a fresh anchor).
    int runs() const;

    // Called on the output's own thread each time the device has rested (or
    // was found stopped as it was to rest), with whether the tones are still
    // heard; it may not call the output. Set before the first tone.
    void whenRested(std::function<void(bool audible)> call) { whenRested_ = std::move(call); }

private:
    enum class State { closed, open, resting, failed };
    struct Session;

    bool open();
    void rest();
    void closeDevice();
    void keepDevice();
    bool deviceStopped() const;

    const std::string library_;
    mutable std::mutex mutex_;  // the game thread against the keeper
    State state_ = State::closed;
    std::unique_ptr<SdlLibrary> sdl_;
    std::unique_ptr<Session> session_;  // the open device's own
    std::uint32_t device_ = 0;
    std::string failure_;
    std::uint64_t takenBefore_ = 0;  // samples taken by the devices closed so far
    std::uint64_t scheduledUntil_ = 0;
    int runsBefore_ = 0;
    int openings_ = 0;
    std::function<void(bool audible)> whenRested_;

    // Closes a device that has rested long enough, when its callback asks:
    // the callback may not close its own device. Waits without a timeout.
    std::atomic<int> keeperCall_{0};
    std::thread keeper_;
};

}  // namespace grumwold
