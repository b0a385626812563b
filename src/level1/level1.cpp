// Level 1's frame loop: draw phase, win test, frame update, over and over, until
// the hero reaches the bomb or the last life is gone.
#include "level1/level1.hpp"

#include "level1/frame.hpp"

namespace grumwold {

LevelOutcome PlayLevel1(GameState& game) {
    SetUp(game);
    DrawMap();
    for (;;) {
        DrawPhase(game);
        if (WinTest(game)) {
            MikeDefeated(game);
            return LevelOutcome::Won;
        }
        // The ride and the fall run inside the update and end where the draw
        // phase follows.
        if (FrameUpdate(game) == FrameEnd::GameOver) return LevelOutcome::Lost;
    }
}

}  // namespace grumwold
