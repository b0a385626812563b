// The reference the tone tests are held against, held itself against the figures
// the rules of the music strings give in their own words: pitches, the worked
// example, and the length of every string the game plays.
#include "audio/reference_music.hpp"

#include <gtest/gtest.h>

#include <string>

namespace grumwold::test {
namespace {

// Checks the reference player at three levels: single pitches, one short string compared tone by
// tone, and the durations of single strings and whole tunes. Durations come from the player's end
// time, which counts rests and the silent eighth of the last note that the tone list leaves out. A
// last test makes sure that unsupported commands throw instead of being skipped, since a skipped
// one would quietly shift what other tests expect.
struct NamedPitch {
    int octave;
    int semitone;
    int hz;
};

TEST(ReferenceMusic, GivesThePitchesTheRulesName) {
    // Semitones run from 0 for c to 11 for b. Octave 3, semitone 5 pins the rounding: 5588 halved
    // three times is 698.5, which must give 699.
    const NamedPitch pitches[] = {
        {2, 0, 262},  {2, 9, 440},  {0, 0, 65},   {1, 0, 131}, {3, 0, 523}, {3, 5, 699},  {4, 0, 1047},
        {5, 0, 2093}, {0, 10, 117}, {3, 10, 932}, {3, 7, 784}, {3, 3, 622}, {6, 0, 4186}, {6, 11, 7902},
    };
    for (const auto& p : pitches) EXPECT_EQ(ExpectedHz(p.octave, p.semitone), p.hz) << p.octave << "/" << p.semitone;
}

TEST(ReferenceMusic, PlaysTheWorkedExample) {
    // "l16n0o3a#ggfd#c" at tempo 120: a rest of 1/8 s, then six notes of 1/8 s,
    // each 7/64 s of tone; the string lasts 7/8 s.
    ReferencePlayer player(1'000'000);
    player.play("l16n0o3a#ggfd#c");
    const int hz[] = {932, 784, 784, 699, 622, 523};
    // Stops the test on a wrong count, as the loop below indexes both lists.
    ASSERT_EQ(player.tones().size(), std::size(hz));
    for (std::size_t i = 0; i < std::size(hz); ++i) {
        // The opening rest takes the first 125,000 µs, hence i + 1: the first tone starts at
        // 1,125,000. It sounds for 125,000 less an eighth, 15,625, which is 109,375.
        const ExpectedTone expected{hz[i], 1'000'000 + static_cast<Micros>(i + 1) * 125'000, 109'375};
        EXPECT_EQ(player.tones()[i], expected) << i;
    }
    EXPECT_EQ(player.end(), 1'000'000 + 875'000);
}

// One row of the length table. The tune is kept by address, so its strings are read only when the
// test runs.
struct StringLength {
    std::string name;
    const std::vector<std::string_view>* tune;
    std::size_t index;
    Micros length;
};

class ReferenceStringLength : public testing::TestWithParam<StringLength> {};

// Each string played on the state the strings before it left, as in the game.
TEST_P(ReferenceStringLength, LastsWhatTheTableSays) {
    const StringLength& c = GetParam();
    ReferencePlayer player;
    for (std::size_t i = 0; i < c.index; ++i) player.play((*c.tune)[i]);
    const Micros start = player.end();
    player.play((*c.tune)[c.index]);
    EXPECT_EQ(player.end() - start, c.length);
}

// The first title string has eight sixteenths, rests included, for 1 s, then a half note for
// another, hence 2,000,000. GoogleTest accepts only letters, digits and underscores in the names,
// and each must be unique.
INSTANTIATE_TEST_SUITE_P(Tunes, ReferenceStringLength,
                         testing::Values(StringLength{"title1", &kTitleTune, 0, 2'000'000},
                                         StringLength{"title2", &kTitleTune, 1, 2'000'000},
                                         StringLength{"title3", &kTitleTune, 2, 2'000'000},
                                         StringLength{"title4", &kTitleTune, 3, 2'000'000},
                                         StringLength{"title5", &kTitleTune, 4, 1'250'000},
                                         StringLength{"title6", &kTitleTune, 5, 1'500'000},
                                         StringLength{"title7", &kTitleTune, 6, 1'250'000},
                                         StringLength{"title8", &kTitleTune, 7, 2'000'000},
                                         StringLength{"title9", &kTitleTune, 8, 2'000'000},
                                         StringLength{"title10", &kTitleTune, 9, 2'000'000},
                                         StringLength{"title11", &kTitleTune, 10, 1'000'000},
                                         StringLength{"levelOneCard1", &kLevel1CardTune, 0, 1'250'000},
                                         StringLength{"levelOneCard2", &kLevel1CardTune, 1, 875'000},
                                         StringLength{"levelTwoCard1", &kLevel2CardTune, 0, 2'250'000},
                                         StringLength{"levelTwoCard2", &kLevel2CardTune, 1, 1'000'000}),
                         [](const auto& row) { return row.param.name; });

TEST(ReferenceMusic, WholeTunesLastWhatTheirPlacesSay) {
    const struct {
        const std::vector<std::string_view>* tune;
        Micros length;
    } tunes[] = {{&kTitleTune, 19'000'000}, {&kLevel1CardTune, 2'125'000}, {&kLevel2CardTune, 3'250'000}};
    for (const auto& t : tunes) {
        // The start other than zero shows that the length does not depend on where a tune begins.
        ReferencePlayer player(500'000);
        for (auto music : *t.tune) player.play(music);
        EXPECT_EQ(player.end() - 500'000, t.length);
    }
}

// "c8" and "l16e-" fail only after a valid note, and "l" for want of its number. As a throw can
// leave a player partly advanced, each string gets a new one.
TEST(ReferenceMusic, RefusesWhatTheGameNeverWrites) {
    for (std::string_view music : {"t200c", "c8", "l16n1", "l16e-", "p4", "l"}) {
        ReferencePlayer player;
        EXPECT_THROW(player.play(music), std::invalid_argument) << music;
    }
}

}  // namespace
}  // namespace grumwold::test
