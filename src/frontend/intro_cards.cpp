/*
 * Draws a title card for each of two levels, printing the heading, playing the tune if sound is
 * on, and adding the symbol legend only once PlayMusic has returned, before ending in
 * WaitForSpace.
 */
#include "common/wait_for_space.hpp"
#include "console/key_queue.hpp"
#include "console/music.hpp"
#include "console/screen.hpp"
#include "frontend/frontend.hpp"
#include "frontend/tunes.hpp"

namespace grumwold {

namespace {

// The colour stays in force afterwards, so later prints that set none inherit it.
void PrintIn(int colour, const Text& text) {
    SetColor(colour);
    PrintLine(text);
}

}  // namespace

void Level1Card(const GameState& game) {
    ClearScreen();
    PrintIn(15, "Level 1: BOING CITY STREETS");
    if (soundOn(game)) {
        // Octave and default note length carry over from one string to the next, so their order
        // matters.
        for (const std::string_view music : kLevel1CardTune) PlayMusic(music);
    }

    // Each legend line in the colour the level draws its symbol in.
    PrintIn(14, "GUARDED BY: Mike Von Revod");
    PrintIn(13, "X = VUB");
    PrintIn(10, "G = GRANNY");
    PrintIn(7, "B = BABY");
    PrintIn(12, "M = MIKE");
    SetColor(15);
    PrintText(CharText(157));
    PrintLine(" = DOWN");
    PrintLine("^ = SPIKES");
    SetColor(13);
    // PrintText ends no row: the symbols fill columns 1 to 3 and the label follows from column 4.
    for (int cell = 0; cell < 3; ++cell) PrintText(CharText(223));
    PrintLine(" = MOVING PLATFORM");
    PrintIn(15, "* = BOMB");

    WaitForSpace();
}

void Level2Card(const GameState& game) {
    // Both ways here have just cleared the screen.
    PrintIn(15, "LEVEL 2: THE SEWERS");
    if (soundOn(game)) {
        for (const std::string_view music : kLevel2CardTune) PlayMusic(music);
    }

    PrintLine("GUARDED BY: Bill Von Revod");  // still in colour 15
    PrintIn(13, "X = VUB");
    PrintIn(7, "O = ROCK");
    PrintIn(10, "B =BILL");

    WaitForSpace();
}

}  // namespace grumwold
