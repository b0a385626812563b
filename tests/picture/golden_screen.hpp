#pragma once
// The golden screens of the game's tests read back into a grid, to be drawn.
#include <string>

#include "console/screen.hpp"

namespace grumwold {

// Reads a golden screen of the game's tests (25 rows of glyphs as UTF-8, "--",
// 25 rows of one hex colour digit a cell, "." for a blank).
Screen ScreenFromGolden(const std::string& path);

}  // namespace grumwold
