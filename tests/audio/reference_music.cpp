#include "audio/reference_music.hpp"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "frontend/tunes.hpp"

namespace grumwold::test {

namespace {

// The twelve notes by name with their octave-6 pitch in whole hertz, from the
// bottom of the octave up: the table the rule starts from.
struct NamedNote {
    std::string_view name;
    int octave6Hz;
};
constexpr NamedNote kNotes[12] = {
    {"c", 4186},  {"c#", 4435}, {"d", 4699},  {"d#", 4978}, {"e", 5274},  {"f", 5588},
    {"f#", 5920}, {"g", 6272},  {"g#", 6645}, {"a", 7040},  {"a#", 7459}, {"b", 7902},
};

int Octave6Hz(std::string_view name) {
    for (const NamedNote& note : kNotes)
        if (note.name == name) return note.octave6Hz;
    throw std::invalid_argument("no note called " + std::string(name));
}

// The pitch in octave k: the octave-6 pitch halved once for every octave below 6,
// then taken to the nearest whole hertz with a half going up.
int HzInOctave(int octave6Hz, int octave) {
    double hz = octave6Hz;
    for (int k = 6; k > octave; --k) hz /= 2;
    return static_cast<int>(std::floor(hz + 0.5));
}

// A 1/n note at a tempo of quarter notes per minute: a quarter lasts 60 s / tempo
// and the note 4/n of a quarter.
Micros NoteLength(int tempo, int n) {
    const double seconds = 60.0 / tempo * 4.0 / n;
    return static_cast<Micros>(std::llround(seconds * 1e6));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int ExpectedHz(int octave, int semitone) {
    return HzInOctave(kNotes[static_cast<std::size_t>(semitone)].octave6Hz, octave);
}

// The game's strings use only l<n>, o<n>, <, >, n0 and the note letters with an
// optional sharp; anything else is refused, so that a string outside that subset
// cannot pass unnoticed through the reference.
void ReferencePlayer::play(std::string_view music) {
    std::string text;
    for (char c : music)
        if (c != ' ') text.push_back(Lower(c));

    std::size_t at = 0;
    auto digitsAfter = [&](std::size_t from, std::size_t& end) {
        end = from;
        while (end < text.size() && IsDigit(text[end])) ++end;
        if (end == from) throw std::invalid_argument("a command without its number in \"" + text + "\"");
        return std::stoi(text.substr(from, end - from));
    };
    while (at < text.size()) {
        const char command = text[at];
        std::size_t next = at + 1;
        if (command == 'l') {
            length_ = digitsAfter(at + 1, next);
        } else if (command == 'o') {
            octave_ = digitsAfter(at + 1, next);
        } else if (command == '<') {
            octave_ = octave_ == 0 ? 0 : octave_ - 1;
        } else if (command == '>') {
            octave_ = octave_ == 6 ? 6 : octave_ + 1;
        } else if (command == 'n') {
            if (digitsAfter(at + 1, next) != 0) throw std::invalid_argument("only n0 is a rest");
            now_ += NoteLength(tempo_, length_);
        } else if (command >= 'a' && command <= 'g') {
            std::string name(1, command);
            if (next < text.size() && text[next] == '#') name.push_back(text[next++]);
            const Micros whole = NoteLength(tempo_, length_);
            // Seven eighths of the note sound; its last eighth is silent.
            tones_.push_back({HzInOctave(Octave6Hz(name), octave_), now_, whole - whole / 8});
            now_ += whole;
        } else {
            throw std::invalid_argument(std::string("no such command in the game's music: ") + command);
        }
        at = next;
    }
}

const std::vector<std::string_view> kTitleTune(grumwold::kTitleTune.begin(), grumwold::kTitleTune.end());
const std::vector<std::string_view> kLevel1CardTune(grumwold::kLevel1CardTune.begin(), grumwold::kLevel1CardTune.end());
const std::vector<std::string_view> kLevel2CardTune(grumwold::kLevel2CardTune.begin(), grumwold::kLevel2CardTune.end());

std::vector<ExpectedTone> Schedule(const std::vector<std::string_view>& tune, Micros start) {
    ReferencePlayer player(start);
    for (auto music : tune) player.play(music);
    return player.tones();
}

}  // namespace grumwold::test
