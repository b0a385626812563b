#include "console/music.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "console/console.hpp"

namespace grumwold {

namespace {

// The twelve notes of octave 6, from C up to B, in whole hertz.
constexpr std::array<int, 12> kOctave6 = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};
constexpr int kMaxOctave = 6;

// Semitone of each note letter within its octave.
int SemitoneOf(char letter) {
    switch (letter) {
        case 'c': return 0;
        case 'd': return 2;
        case 'e': return 4;
        case 'f': return 5;
        case 'g': return 7;
        case 'a': return 9;
        case 'b': return 11;
        default: return -1;
    }
}

struct Reader {
    std::string_view text;
    std::size_t pos = 0;

    void skipBlanks() {
        while (pos < text.size() && text[pos] == ' ') ++pos;
    }
    bool atEnd() {
        skipBlanks();
        return pos >= text.size();
    }
    char next() {
        skipBlanks();
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos++])));
    }
    bool peekIs(char c) {
        skipBlanks();
        return pos < text.size() && text[pos] == c;
    }
    // The run of digits right after a command; -1 when there is none. Saturates,
    // so an absurd number is just out of range, never an overflow.
    long number() {
        if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) return -1;
        long value = 0;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
            value = std::min(value * 10 + (text[pos] - '0'), 1000000L);
            ++pos;
        }
        return value;
    }
};

struct Sound {
    int hz;  // 0 for a rest
    Micros length;
};

}  // namespace

int NoteFrequency(int octave, int semitone) {
    // A sharp of B is the next octave's C, a flat of C the octave below's B.
    while (semitone >= 12) semitone -= 12, ++octave;
    while (semitone < 0) semitone += 12, --octave;
    octave = std::clamp(octave, 0, kMaxOctave);
    const int divisor = 1 << (kMaxOctave - octave);
    // Divide and round to the nearest whole hertz, a half going up.
    return (2 * kOctave6[static_cast<std::size_t>(semitone)] + divisor) / (2 * divisor);
}

Micros NoteMicros(int tempo, int length) {
    // A note of length n lasts 240 / (tempo x n) seconds.
    return 240'000'000ull / (static_cast<Micros>(tempo) * static_cast<Micros>(length));
}

void PlayMusic(std::string_view music) {
    Console& console = TheConsole();
    MusicState& state = console.music;
    std::vector<Sound> sounds;

    Reader in{music};
    while (!in.atEnd()) {
        const char command = in.next();
        if (command == 'l') {
            const long n = in.number();
            if (n >= 1 && n <= 64) state.defaultLength = static_cast<int>(n);
        } else if (command == 'o') {
            const long n = in.number();
            if (n >= 0 && n <= kMaxOctave) state.octave = static_cast<int>(n);
        } else if (command == '<') {
            state.octave = std::max(state.octave - 1, 0);
        } else if (command == '>') {
            state.octave = std::min(state.octave + 1, kMaxOctave);
        } else if (command == 'n') {
            // "n0" is a rest; other note numbers are not part of the game's music.
            if (in.number() == 0) sounds.push_back({0, NoteMicros(state.tempo, state.defaultLength)});
        } else if (SemitoneOf(command) >= 0) {
            int semitone = SemitoneOf(command);
            if (in.peekIs('#') || in.peekIs('+')) {
                ++semitone;
                ++in.pos;
            } else if (in.peekIs('-')) {
                --semitone;
                ++in.pos;
            }
            const long n = in.number();
            const int length = (n >= 1 && n <= 64) ? static_cast<int>(n) : state.defaultLength;
            sounds.push_back({NoteFrequency(state.octave, semitone), NoteMicros(state.tempo, length)});
        } else {
            // Any other command (tempo, pause, articulation, dots) is skipped with its number.
            in.number();
        }
    }
    if (sounds.empty()) return;

    // Every note sounds for seven eighths of its length and is silent for the last
    // eighth; the next sound, in this string or the next, starts after it.
    Micros t = std::max(console.now, console.toneFreeAt);
    std::vector<Micros> starts;
    starts.reserve(sounds.size());
    for (const Sound& sound : sounds) {
        starts.push_back(t);
        if (sound.hz > 0 && console.host != nullptr) console.host->tone(sound.hz, t, sound.length * 7 / 8);
        t = SaturatingAdd(t, sound.length);
    }
    console.toneFreeAt = t;

    // In the foreground: the game goes on when the last tone or rest has sounded.
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        console.now = std::max(console.now, starts[i]);
        Sync();
    }
    const Sound& last = sounds.back();
    const Micros end = last.hz > 0 ? starts.back() + last.length * 7 / 8 : t;
    console.now = std::max(console.now, end);
    Sync();
}

}  // namespace grumwold
