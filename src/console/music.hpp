#pragma once
// Music strings played on the tone output, in the foreground of the virtual clock.
#include <string_view>

#include "console/clock.hpp"

namespace grumwold {

struct MusicState {
    int octave = 4;         // 0-6
    int defaultLength = 4;  // the n of a 1/n note, 1-64
    int tempo = 120;        // quarter notes per minute
};

// Plays one music string; returns when its last tone or rest has sounded.
void PlayMusic(std::string_view music);

// Frequency in whole hertz of a note (0 = C .. 11 = B) in an octave (0-6).
int NoteFrequency(int octave, int semitone);

// Length in microseconds of a note of length n (1/n) at a tempo.
Micros NoteMicros(int tempo, int length);

}  // namespace grumwold
