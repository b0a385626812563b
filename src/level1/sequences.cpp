// The scripted sequences that suspend level 1's frame loop: the platform ride, the
// spike fall and Mike's defeat.
#include "common/wait_for_space.hpp"
#include "console/screen.hpp"
#include "console/timing.hpp"
#include "level1/frame.hpp"
#include "level1/level1.hpp"

namespace grumwold {

// Every step of the ride, of the walk after it and of the fall is blanked, moved
// and drawn before its pause, so that the hero (and the platform) stand on screen
// while the pause lasts rather than a blank cell.

void PlatformRide(GameState& game) {
    // Across the gap: the platform is fetched to column 16 wherever it was, and the
    // hero rides on the row on which he boarded.
    for (int counter = 16; counter <= 26; ++counter) {
        game.playerCol = counter;
        game.platformCol = counter;
        BlankHero(game);
        BlankPlatform(game);
        ++game.playerCol;
        ++game.platformCol;
        SetColor(kHeroColour);
        WriteHero(game);
        WritePlatform(game);
        Delay(game, 100);
    }
    // He walks on by himself over columns 28 to 31, in the colour still in force.
    for (int counter = 28; counter <= 31; ++counter) {
        BlankHero(game);
        ++game.playerCol;
        WriteHero(game);
        Delay(game, 100);
    }
    // Then he is put down on the third floor at column 40.
    BlankHero(game);
    game.playerRow = 14;
    game.playerCol = 40;
}

void SpikeFall(GameState& game) {
    game.jumpTimer = 0;
    SetColor(kHeroColour);
    // Four rows straight down, to just above the spikes.
    for (int counter = 14; counter <= 17; ++counter) {
        BlankHero(game);
        ++game.playerRow;
        WriteHero(game);
        Delay(game, 150);
    }
    game.energy -= 2;
    if (game.energy < 1) {
        --game.lives;
        game.energy = 3;
    }
    Delay(game, 500);
    // Then carried across like a boarding hero; a life lost here ends the game only
    // at the game-over test of the next frame.
    BlankHero(game);
    game.playerRow = 14;
    game.playerCol = 16;
    PlatformRide(game);
}

void MikeDefeated(GameState& game) {
    // Mike's mark, in the colour the draw phase left in force.
    WriteAt(19, game.mikeCol, "#");
    FixedPause(1501);
    game.mikeEnergy = 0;
    WriteAt(23, 15, RepeatText(3, kBlank));
    Delay(game, 3000);
    ClearScreen();
    PrintLine("ALRIGHT!");
    PrintLine("Press space...");
    // A SPACE typed earlier and not yet read ends the wait at once.
    WaitForSpace();
    ClearScreen();
}

}  // namespace grumwold
