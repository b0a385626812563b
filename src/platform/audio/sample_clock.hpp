#pragma once
// Where a tone given on the virtual clock falls on the device's sample clock.
//
// A run of tones (a tune) is placed against one anchor, a virtual time matched to
// a sample position, so every note boundary is rounded from its exact virtual time
// and a tune never drifts from its own length. A new anchor is taken when a new
// run starts after a silence, or when a tone would come too late to sound whole
// (the game fell behind, or the device runs faster than the game's clock). A new
// anchor never puts a tone over the tones already placed, nor closer to them than
// the virtual clock has it, so a device slower than the game's clock only lags
// until the next silence.
#include <cstdint>
#include <optional>

#include "console/clock.hpp"
#include "platform/audio/tone_renderer.hpp"

namespace grumwold {

// Samples from a span of virtual time, to the nearest sample, a half going up.
std::uint64_t SamplesFor(Micros span);

class SampleClock {
public:
    // A silence this long between two tones on the virtual clock starts a new run.
    static constexpr Micros kRunGap = 1'000'000;

    // How late the game may hand over a tone of a run, beyond its time, and still
    // have it sound whole and in place.
    static constexpr std::uint64_t kJitterSamples = kSampleRate / 100;

    // bufferSamples: the device's buffer. A tone must start at least one buffer
    // beyond what the device has taken (the callback may be rendering that one
    // now); a new run starts lead() beyond it, which also covers a reading of the
    // device's position that is one buffer old, and the game's jitter.
    explicit SampleClock(std::uint64_t bufferSamples = 480)
        : buffer_(bufferSamples), lead_(2 * bufferSamples + kJitterSamples) {}

    // Samples from the device's position to where the first tone of a run starts.
    std::uint64_t lead() const { return lead_; }

    // Places one tone. now is the virtual time of this moment in real time and
    // taken the samples the device has taken so far. Nothing for an empty tone.
    std::optional<ScheduledTone> place(int hz, Micros start, Micros length, Micros now, std::uint64_t taken);

    // The tones placed so far were dropped: the next one starts a new run,
    // placed as if nothing came before it.
    void forget() {
        anchored_ = false;
        lastEnd_ = 0;
        lastEndSample_ = 0;
        forgotten_ = true;
    }
    // How many anchors have been taken (each one is a new run).
    int anchors() const { return anchors_; }

private:
    bool needsAnchor(Micros start, std::uint64_t taken) const;
    std::optional<std::uint64_t> toSample(Micros t) const;

    std::uint64_t buffer_;
    std::uint64_t lead_;
    bool anchored_ = false;
    Micros anchorTime_ = 0;
    std::uint64_t anchorSample_ = 0;
    Micros lastEnd_ = 0;               // virtual end of the last tone placed
    std::uint64_t lastEndSample_ = 0;  // and where it ends on the sample clock
    int anchors_ = 0;
    bool forgotten_ = false;  // nothing placed before the next anchor is to be kept clear of
};

}  // namespace grumwold
