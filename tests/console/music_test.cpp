// Music strings: pitches, lengths, the state carried between strings and the
// foreground timing on the virtual clock.
#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/music.hpp"
#include "frontend/tunes.hpp"
#include "platform/headless/headless_host.hpp"

namespace grumwold {
namespace {

// Plays music strings through PlayMusic and compares the tones that reach the headless host with
// expected pitches, starts and lengths. Octave, default length and tempo live in the console's
// music state and carry over from one string to the next, so the order of the calls matters. Two
// clocks are checked: `now`, where the game runs on once the last tone has ended, and
// `toneFreeAt`, where the next note may start. The gap between them is the silent last eighth of a
// note.
constexpr Micros kSixteenth = 125000;  // 1/8 s at tempo 120
// A note sounds for 7/8 of its time: 109375 of 125000 us, leaving 15625 us of silence.
constexpr Micros kSixteenthTone = kSixteenth * 7 / 8;

struct PitchCase {
    int octave;
    int semitone;
    int hz;
};

// Halving must round to the nearest whole hertz, with a half going up: C of octave 6 is 4186, so
// octave 4 gives 4186 / 4 = 1046.5, expected as 1047, and octave 2 gives 261.625, expected as 262.
TEST(NoteFrequency, FollowsTheOctaveSixTableHalvedPerOctave) {
    const std::array<PitchCase, 16> cases = {{{2, 0, 262},
                                              {2, 9, 440},
                                              {0, 0, 65},
                                              {1, 0, 131},
                                              {3, 0, 523},
                                              {3, 5, 699},
                                              {4, 0, 1047},
                                              {5, 0, 2093},
                                              {6, 0, 4186},
                                              {6, 11, 7902},
                                              {0, 10, 117},
                                              {3, 10, 932},
                                              {3, 7, 784},
                                              {3, 3, 622},
                                              {1, 10, 233},
                                              {1, 7, 196}}};
    for (const PitchCase& c : cases) {
        EXPECT_EQ(NoteFrequency(c.octave, c.semitone), c.hz) << "octave " << c.octave << " semitone " << c.semitone;
    }
}

// The result is 240 s / (tempo * length): 240 / (120 * 16) = 0.125 s for a sixteenth.
TEST(NoteMicros, LastsTwoHundredFortyOverTempoTimesLength) {
    EXPECT_EQ(NoteMicros(120, 16), kSixteenth);
    EXPECT_EQ(NoteMicros(120, 2), 1'000'000u);
    EXPECT_EQ(NoteMicros(120, 4), 500'000u);
}

class MusicTest : public ::testing::Test {
protected:
    // The console is global, so each test starts it anew; otherwise clock and octave would leak in
    // from the test before.
    void SetUp() override { StartConsole(host); }
    HeadlessHost host;
};

// Notes of one string as (hz, start in sixteenths from the string's start); all
// sixteenths unless a length is given.
struct Note {
    int hz;
    // Held in microseconds, so callers multiply by kSixteenth: the third sixteenth after the start
    // is 375000.
    Micros start;
    Micros length = kSixteenthTone;
};

void ExpectTones(const std::vector<Tone>& tones, const std::vector<Note>& notes, Micros origin) {
    // Stops before the loop could index past the end of `tones`. It leaves only this helper; the
    // calling test goes on.
    ASSERT_EQ(tones.size(), notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(tones[i].hz, notes[i].hz) << "note " << i;
        EXPECT_EQ(tones[i].start, origin + notes[i].start) << "note " << i;
        EXPECT_EQ(tones[i].length, notes[i].length) << "note " << i;
    }
}

TEST_F(MusicTest, LevelOneCardSecondStringStartsWithARest) {
    // Set by hand because the string depends on the octave it is entered with. Its first tone, 932
    // Hz, is already in octave 3.
    TheConsole().music.octave = 4;
    PlayMusic(kLevel1CardTune[1]);
    ExpectTones(host.tones(),
                {{932, 1 * kSixteenth},
                 {784, 2 * kSixteenth},
                 {784, 3 * kSixteenth},
                 {699, 4 * kSixteenth},
                 {622, 5 * kSixteenth},
                 {523, 6 * kSixteenth}},
                0);
    // It returns when the last tone ends; the silent eighth of that note follows.
    EXPECT_EQ(TheConsole().now, 6 * kSixteenth + kSixteenthTone);
    // One rest and six notes fill seven sixteenths: 875000 us, against 859375 for `now`.
    EXPECT_EQ(TheConsole().toneFreeAt, 7 * kSixteenth);
    EXPECT_EQ(TheConsole().music.octave, 3);
    EXPECT_EQ(TheConsole().music.defaultLength, 16);
}

TEST_F(MusicTest, LevelTwoCardEndsTwoOctavesDownAt117Hertz) {
    PlayMusic(kLevel2CardTune[0]);
    const std::vector<Tone>& tones = host.tones();
    ASSERT_EQ(tones.size(), 14u);  // twelve Cs and two A#s among 18 sixteenths
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(tones[i].hz, 131) << i;
    EXPECT_EQ(tones[12].hz, 117);
    EXPECT_EQ(tones[13].hz, 117);
    EXPECT_EQ(tones[13].start, 17 * kSixteenth);
    EXPECT_EQ(TheConsole().music.octave, 0);
}

TEST_F(MusicTest, TitleFirstStringEndsWithAHalfNote) {
    PlayMusic(kTitleTune[0]);
    ExpectTones(host.tones(),
                {{262, 0},
                 {262, 3 * kSixteenth},
                 {196, 4 * kSixteenth},
                 {196, 5 * kSixteenth},
                 {220, 6 * kSixteenth},
                 {233, 8 * kSixteenth, 875'000}},
                0);
    EXPECT_EQ(TheConsole().music.octave, 1);
    EXPECT_EQ(TheConsole().music.defaultLength, 2);
    // The next string starts after the half note's silent eighth: 1/8 s.
    const Micros returned = TheConsole().now;
    // Length 2 and octave 1 are still in force from the title string, so both are set again before
    // the C.
    PlayMusic("l16o2c");
    EXPECT_EQ(host.tones().back().start, returned + 125'000);
    EXPECT_EQ(host.tones().back().start, 2'000'000u);
}

TEST_F(MusicTest, TheTitleTuneLastsNineteenSeconds) {
    // Played in order, since every string takes over the state its predecessor left.
    for (const std::string_view s : kTitleTune) PlayMusic(s);
    EXPECT_EQ(TheConsole().toneFreeAt, 19'000'000u);
    EXPECT_EQ(host.tones().front().start, 0u);
    const Tone& last = host.tones().back();
    EXPECT_EQ(last.hz, 523);  // "...<aa#c" ends on C of octave 3
    EXPECT_EQ(last.start + last.length, 19'000'000u - kSixteenth / 8);
    EXPECT_EQ(TheConsole().now, last.start + last.length);
    // Every tone is 7/8 of its note and no two overlap.
    for (std::size_t i = 1; i < host.tones().size(); ++i) {
        // A sixteenth's silence, 15625 us, is the smallest gap expected; longer notes leave more,
        // a half note 125000.
        EXPECT_GE(host.tones()[i].start, host.tones()[i - 1].start + host.tones()[i - 1].length + kSixteenth / 8);
    }
}

TEST_F(MusicTest, EitherCaseBlanksAndUnknownCommandsAreHarmless) {
    // Out-of-range values such as o9, l0 and l999 leave the state alone, and the skipped commands
    // take no time: D starts exactly one sixteenth after C.
    PlayMusic("L16 O3 C t200 ms p4 x99 . n5 o9 l0 l999 D");
    ASSERT_EQ(host.tones().size(), 2u);
    EXPECT_EQ(host.tones()[0].hz, 523);
    EXPECT_EQ(host.tones()[1].hz, 587);
    EXPECT_EQ(host.tones()[1].start, kSixteenth);
    EXPECT_EQ(TheConsole().music.octave, 3);
    EXPECT_EQ(TheConsole().music.defaultLength, 16);
    EXPECT_EQ(TheConsole().music.tempo, 120);
}

TEST_F(MusicTest, OctaveStepsStopAtTheEnds) {
    // The extra steps are dropped, not wrapped round: `<<` from octave 0 still gives 65 Hz, `>>`
    // from 6 still 4186.
    PlayMusic("o0<<c o6>>c");
    ASSERT_EQ(host.tones().size(), 2u);
    EXPECT_EQ(host.tones()[0].hz, 65);
    EXPECT_EQ(host.tones()[1].hz, 4186);
}

TEST_F(MusicTest, AStringOfOnlyCommandsTakesNoTime) {
    PlayMusic("l16o3");
    PlayMusic("");
    EXPECT_EQ(TheConsole().now, 0u);
    EXPECT_TRUE(host.tones().empty());
}

}  // namespace
}  // namespace grumwold
