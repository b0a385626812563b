#pragma once

namespace grumwold {

// Clears the screen and shows "WHOOPS!" in the colour in force.
void GameOver();

}  // namespace grumwold
