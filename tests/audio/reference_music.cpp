#include "audio/reference_music.hpp"

#include <cctype>

namespace grumwold::test {

namespace {

constexpr int kOctave6[12] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};

int NoteIndex(char letter) {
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

}  // namespace

int ExpectedHz(int octave, int semitone) {
    const int divisor = 1 << (6 - octave);
    return (2 * kOctave6[semitone] + divisor) / (2 * divisor);
}

void ReferencePlayer::play(std::string_view music) {
    std::size_t i = 0;
    auto number = [&] {
        int n = 0;
        while (i < music.size() && std::isdigit(static_cast<unsigned char>(music[i]))) n = n * 10 + (music[i++] - '0');
        return n;
    };
    while (i < music.size()) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(music[i++])));
        const Micros noteLength = 240'000'000ull / (static_cast<Micros>(tempo_) * static_cast<Micros>(length_));
        if (c == 'l') {
            length_ = number();
        } else if (c == 'o') {
            octave_ = number();
        } else if (c == '<') {
            if (octave_ > 0) --octave_;
        } else if (c == '>') {
            if (octave_ < 6) ++octave_;
        } else if (c == 'n') {
            number();  // "n0": a rest
            now_ += noteLength;
        } else if (NoteIndex(c) >= 0) {
            int semitone = NoteIndex(c);
            if (i < music.size() && music[i] == '#') {
                ++semitone;
                ++i;
            }
            tones_.push_back({ExpectedHz(octave_, semitone), now_, noteLength * 7 / 8});
            now_ += noteLength;
        }
    }
}

const std::vector<std::string_view> kTitleTune = {
    "l16o2cn0n0c<ggan0l2a#",         "l16o2cn0n0c<ggan0l2a#",         "l16o2cn0n0c<ggan0l2a#",
    "l16o2cn0n0c<ggan0l2a#",         "l16o4ccn0n0n0n0<gaa#a#",        "l16o3n0n0n0n0ggaan0n0n0n0",
    "l16o3aaa#a#a#a#a#a#bb",         "l16o4c>c<c>c<c>c<c>c<gggggggg", "l16o4c>c<c>c<c>c<c>c<gggggggg",
    "l16o4c>c<c>c<c>c<c>c<gggggggg", "l16o4c>c<c>c<c<aa#c",
};
const std::vector<std::string_view> kLevel1CardTune = {"l16o4ccn0<a#ggn0a#>cc", "l16n0o3a#ggfd#c"};
const std::vector<std::string_view> kLevel2CardTune = {"o1l16ccn0cccn0cccn0cccn0c<a#a#", "o1l16n0g#a#a#n0a#>cc"};

std::vector<ExpectedTone> Schedule(const std::vector<std::string_view>& tune, Micros start) {
    ReferencePlayer player(start);
    for (auto music : tune) player.play(music);
    return player.tones();
}

}  // namespace grumwold::test
