#pragma once
// The tunes as the rules of the music strings say they sound, worked out here on
// their own so that the tone output and the game can be held against them.
#include <string_view>
#include <vector>

#include "console/clock.hpp"

namespace grumwold::test {

struct ExpectedTone {
    int hz = 0;
    Micros start = 0;
    Micros length = 0;
    bool operator==(const ExpectedTone&) const = default;
};

// A note's pitch: the octave-6 frequency halved (6 - octave) times, rounded half up.
int ExpectedHz(int octave, int semitone);

// Plays strings one after another from a start time with the music state carried
// from string to string (octave 4, length 4, tempo 120 at the start), as the game
// does: every note sounds for 7/8 of its length, rests are silent.
class ReferencePlayer {
public:
    explicit ReferencePlayer(Micros start = 0) : now_(start) {}
    void play(std::string_view music);
    const std::vector<ExpectedTone>& tones() const { return tones_; }
    // When the last string has sounded, its last note's silent eighth included.
    Micros end() const { return now_; }

private:
    Micros now_;
    int octave_ = 4;
    int length_ = 4;
    int tempo_ = 120;
    std::vector<ExpectedTone> tones_;
};

// The game's strings, in the order they play.
extern const std::vector<std::string_view> kTitleTune;
extern const std::vector<std::string_view> kLevel1CardTune;
extern const std::vector<std::string_view> kLevel2CardTune;

std::vector<ExpectedTone> Schedule(const std::vector<std::string_view>& tune, Micros start = 0);

}  // namespace grumwold::test
