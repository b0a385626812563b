#pragma once
// The sound of the tones: a band-limited square wave per scheduled tone, with a
// short ramp at each end so that a tone starts and stops without a click. Pure:
// scheduled tones in, 16-bit samples out, against an absolute sample clock. The
// audio device runs it inside its callback, so nothing here allocates or locks.
#include <array>
#include <cstddef>
#include <cstdint>

namespace grumwold {

inline constexpr int kSampleRate = 48000;
inline constexpr int kToneLevel = 8192;  // a quarter of full scale: clearly heard, never harsh
inline constexpr int kEdgeSamples = 48;  // 1 ms ramps at both ends of a tone

// One tone on the sample clock: samples [start, end) sound at hz.
struct ScheduledTone {
    int hz = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    bool operator==(const ScheduledTone&) const = default;
};

// The band-limited (PolyBLEP) square wave of hz, at full scale (-1 to 1), the given
// number of samples after its start. The wave starts a quarter period in, in the
// middle of its high half, so that the first sample of a tone is not an edge.
double SquareWave(int hz, std::uint64_t sinceStart);

// Whether a frequency can be rendered as a tone at the sample rate (below Nyquist
// with room for the band-limited edges); others render as silence.
bool Renderable(int hz);

class ToneRenderer {
public:
    static constexpr std::size_t kCapacity = 256;

    // Adds a tone after the ones already scheduled (tones come in time order).
    // Returns false, and keeps nothing, when the schedule is full.
    bool schedule(const ScheduledTone& tone);
    bool hasRoom() const { return count_ < kCapacity; }
    // Drops every tone scheduled, and the one sounding: silence from the next sample.
    void clear() {
        head_ = count_ = 0;
        sounding_ = false;
    }

    // Writes the next count samples and moves the sample clock on by count.
    void render(std::int16_t* out, std::size_t count);

    // Absolute position of the next sample to render.
    std::uint64_t position() const { return position_; }

private:
    struct Voice {
        ScheduledTone tone;
        std::uint64_t onset = 0;  // first sample actually sounded (later than start for a late tone)
    };
    std::int16_t next();
    void takeDueTones();

    std::array<ScheduledTone, kCapacity> pending_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    Voice voice_{};
    bool sounding_ = false;
    std::uint64_t position_ = 0;
};

}  // namespace grumwold
