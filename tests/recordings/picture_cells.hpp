#pragma once
// A picture of the screen read back cell by cell against the font file's own
// glyphs in the PC's colours: what the GIF's and the PNG's pictures show.
#include <functional>
#include <string>

#include "console/screen.hpp"
#include "platform/core/pc_colours.hpp"

namespace grumwold::recording_test {

// The dot (x, y) of a 720 x 400 picture.
using DotAt = std::function<Rgb(int x, int y)>;

// The cells of `grid` that the picture does not show dot for dot, as
// "row r, column c" lines; empty when every cell is shown. The cursor's cell is
// left out when the grid shows the cursor.
std::string CellsNotShown(const DotAt& dot, const Screen& grid);

}  // namespace grumwold::recording_test
