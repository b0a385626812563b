#pragma once
// The console's tones on a host's tone output, and what the player is told at
// the end when the tunes asked for could not be heard.
#include <memory>
#include <string>

#include "console/clock.hpp"
#include "platform/audio/tone_output.hpp"
#include "platform/core/pacing/pacer.hpp"

namespace grumwold {

// Said after the program's own name, as its other lines are.
inline constexpr const char* kSilentSoundNotice =
    "no sound device could be opened, or it stopped; the tunes went silent.";
// The same, as a title gives it after " - ": without its full stop.
inline std::string SilentSoundTitle() {
    std::string notice = kSilentSoundNotice;
    if (!notice.empty() && notice.back() == '.') notice.pop_back();
    return notice;
}

// The beep: a short tone, on every host (the page is given it too).
inline constexpr int kBeepHz = 800;
inline constexpr Micros kBeepLength = 125'000;

class ToneForwarder {
public:
    // No output at all is a silent one.
    explicit ToneForwarder(std::unique_ptr<ToneOutput> output) : output_(std::move(output)) {}

    // One tone scheduled by the console; `now` is the virtual time of this real
    // moment. Does not block.
    void tone(int hz, Micros start, Micros length, Micros now);

    // The line input's beep for a refused key, at `now` or after the tones
    // still to sound. A beep that cannot be heard is not worth the notice.
    void beep(Micros now);

    // Slow motion from the virtual time `now` on: the tones keep their pitch,
    // and their starts and lengths are stretched by the pace on the way to the
    // output, which counts time at the game's own pace; at a pace too slow
    // for tunes (TunesPlayAt) they are not sent at all.
    void setPace(Speed pace, Micros now);

    // The program stops itself, and goes on: the output is told.
    void programStopping() {
        if (output_) output_->programStopping();
    }
    void programContinued() {
        if (output_) output_->programContinued();
    }

    // Every tone still to sound is dropped (a replay sought elsewhere).
    void silence() {
        if (output_) output_->silence();
        end_ = 0;
    }

    // True once, when tunes were asked for and it is known that they are not
    // heard: the player can be told then, not only at the end.
    bool wentSilent();

    // The virtual time at which every tone asked for so far has ended.
    Micros soundsUntil() const { return end_; }

    // Closes the output (the sound system may still write to standard error
    // while it closes). Returns the notice for the player (kSilentSoundNotice,
    // to follow the program's name) when tunes were asked for and went silent;
    // else the empty text. Later tones are dropped.
    std::string finish();

private:
    // A virtual time on the output's clock: the game's own until the first
    // slow motion, then stretched from each change of pace on.
    Micros stretched(Micros t) const;

    std::unique_ptr<ToneOutput> output_;
    Speed pace_;
    Micros paceFromVirtual_ = 0;    // the virtual time the pace was set at
    Micros paceFromStretched_ = 0;  // and where that falls on the output's clock
    bool asked_ = false;
    bool toldSilent_ = false;
    Micros end_ = 0;
};

}  // namespace grumwold
