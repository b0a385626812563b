#pragma once
// A picture of the screen read back cell by cell against the font file's own
// glyphs in the PC's colours: what the GIF's and the PNG's pictures show.
#include <functional>
#include <string>

#include "console/screen.hpp"
#include "platform/core/picture/pc_colours.hpp"

namespace grumwold::recording_test {

// The dot (x, y) of a 720 x 400 picture.
using DotAt = std::function<Rgb(int x, int y)>;

// The cells of `grid` that the picture does not show dot for dot, as
// "row r, column c" lines; empty when every cell is shown. The cursor's cell is
// left out when the grid shows the cursor.
std::string CellsNotShown(const DotAt& dot, const Screen& grid);

// The pixel (x, y) of a picture of any size.
using PixelAt = std::function<Rgb(int x, int y)>;

// The pixels of a `width` x `height` picture of `grid` that are not the font
// file's dots as the window's sharp rule lays them: the largest 4:3 area,
// centred, black around it; in it the dots repeated by the largest whole
// multiple that fits each way, then scaled linearly to the area (pixel centres
// on the repeated dots' centres, edges clamped). A channel may be off by up to
// `tolerance`. With `blackEdgesOnly`, a pixel blending two colours that are
// neither black nor the same is left out (a palette holds only blends with
// black). Pixels blending the cursor's cell are left out when the grid shows
// it. Returns how many differ and the first few, or "".
std::string PixelsNotScaled(const PixelAt& pixel, int width, int height, const Screen& grid, int tolerance,
                            bool blackEdgesOnly);

}  // namespace grumwold::recording_test
