#pragma once
// The tone output: renders the square-wave tones the console schedules on the
// sound card. Loads and opens nothing until the first tone, so a silent run
// never touches the audio system; without a device (or without SDL2, at build
// time or at run time) it stays silent and keeps no one waiting.
#include <memory>

#include "console/clock.hpp"

namespace grumwold {

class ToneOutput {
public:
    virtual ~ToneOutput() = default;

    // One tone of hz for length, starting at the virtual time start. `now` is the
    // virtual time that corresponds to this moment in real time, so that the
    // output can place the tone against its own sample clock. Never blocks long.
    virtual void tone(int hz, Micros start, Micros length, Micros now) = 0;

    // Whether the tones are heard: a device was opened and has not failed
    // (false while silent).
    virtual bool audible() const = 0;
    // Whether it is known by now, without waiting, that the tones are not
    // heard (a device that could not be opened, or stopped).
    virtual bool knownSilent() const { return !audible(); }

    // The program stops itself (a stop signal sent to it), and later goes on.
    // An output played in this process stands still with it; one played by
    // a process of its own is stopped and let go on with it.
    virtual void programStopping() {}
    // Every tone still to sound is dropped, from now on (a replay sought
    // elsewhere in its run). An output that cannot does nothing.
    virtual void silence() {}
    virtual void programContinued() {}
};

// The SDL2 output where the game was built with SDL2, otherwise a silent one.
std::unique_ptr<ToneOutput> MakeToneOutput();

// The same for a program without SDL2 of its own: the tones are played by a
// process of their own, started from this program's file, so that the
// program never maps SDL2 (platform/audio/spawned_tone_output.hpp). Its
// main() hands a call IsTonePlayerCall() knows to RunTonePlayer() first thing.
std::unique_ptr<ToneOutput> MakeSpawnedToneOutput();

}  // namespace grumwold
