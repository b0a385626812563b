// The game over that both levels end in when the last life is lost.
#include "common/game_over.hpp"

#include "console/screen.hpp"

namespace grumwold {

void GameOver() {
    ClearScreen();
    PrintLine("WHOOPS!");
}

}  // namespace grumwold
