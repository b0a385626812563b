#include "platform/audio/tone_renderer.hpp"

#include <algorithm>
#include <cmath>

namespace grumwold {

namespace {

// PolyBLEP residual of a unit step at phase 0, for phase t in [0, 1) and phase
// step dt: it smooths the sample on each side of the edge.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Gain of the ramps: rises over the first kEdgeSamples samples after onset, falls
// over the last kEdgeSamples before end, 1 in between.
double Envelope(std::uint64_t sinceOnset, std::uint64_t untilEnd) {
    const std::uint64_t edge = std::min(sinceOnset + 1, untilEnd);
    if (edge >= kEdgeSamples + 1) return 1.0;
    return static_cast<double>(edge) / (kEdgeSamples + 1);
}

}  // namespace

bool Renderable(int hz) {
    // Four samples per period at least, so the two edges' corrections never overlap.
    return hz > 0 && hz <= kSampleRate / 4;
}

double SquareWave(int hz, std::uint64_t sinceStart) {
    // The phase from whole numbers, exactly: no drift however long the tone.
    const std::uint64_t rate = kSampleRate;
    const std::uint64_t step = static_cast<std::uint64_t>(hz);
    const std::uint64_t phase = ((sinceStart % rate) * step + rate / 4) % rate;
    const double t = static_cast<double>(phase) / kSampleRate;
    const double dt = static_cast<double>(hz) / kSampleRate;
    const double naive = t < 0.5 ? 1.0 : -1.0;
    const double fall = t < 0.5 ? t + 0.5 : t - 0.5;
    const double value = naive + Blep(t, dt) - Blep(fall, dt);
    return std::clamp(value, -1.0, 1.0);
}

bool ToneRenderer::schedule(const ScheduledTone& tone) {
    if (!hasRoom()) return false;
    pending_[(head_ + count_) % kCapacity] = tone;
    ++count_;
    return true;
}

void ToneRenderer::takeDueTones() {
    // A tone that is due replaces the one sounding: one voice, like the speaker.
    while (count_ > 0 && pending_[head_].start <= position_) {
        const ScheduledTone tone = pending_[head_];
        head_ = (head_ + 1) % kCapacity;
        --count_;
        if (tone.end <= position_) continue;  // came too late to sound at all
        voice_ = Voice{tone, position_};
        sounding_ = true;
    }
}

std::int16_t ToneRenderer::next() {
    takeDueTones();
    if (sounding_ && position_ >= voice_.tone.end) sounding_ = false;
    if (!sounding_ || !Renderable(voice_.tone.hz)) return 0;
    const double gain = Envelope(position_ - voice_.onset, voice_.tone.end - position_);
    const double wave = SquareWave(voice_.tone.hz, position_ - voice_.tone.start);
    return static_cast<std::int16_t>(std::lround(kToneLevel * gain * wave));
}

void ToneRenderer::render(std::int16_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = next();
        ++position_;
    }
}

}  // namespace grumwold
