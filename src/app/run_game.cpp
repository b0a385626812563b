#include "app/run_game.hpp"

#include "common/game_over.hpp"
#include "console/screen.hpp"
#include "frontend/frontend.hpp"
#include "level1/level1.hpp"
#include "level2/level2.hpp"

namespace grumwold {

void RunGame(GameState& game) {
    OpenScreen();
    ClearScreen();

    TitleSequence();
    SetupPrompts(game);

    // A run that starts at level 1 must win it to reach level 2; the password
    // skips straight to the level-2 card on a screen the start screen has cleared.
    LevelOutcome outcome = LevelOutcome::Won;
    if (StartScreen(game) == StartChoice::Level1) {
        Level1Card(game);
        outcome = PlayLevel1(game);
    }
    if (outcome == LevelOutcome::Won) {
        Level2Card(game);
        outcome = PlayLevel2(game);
    }

    if (outcome == LevelOutcome::Won) {
        EndingScreens();
    } else {
        GameOver();
    }
    CloseScreen();
}

}  // namespace grumwold
