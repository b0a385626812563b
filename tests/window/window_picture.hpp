#pragma once
// Reading the game's picture out of a shot of its window: the 4:3 area the
// 720 x 400 picture fills, its dots, and whole cells compared with the font
// file's own glyphs in the PC's colours.
#include <functional>
#include <optional>
#include <string>

#include "console/screen.hpp"
#include "window/x_display.hpp"

namespace grumwold::window_test {

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// The largest 4:3 part of the window, centred.
Area PictureArea(const Shot& shot);
// The window pixel at the middle of picture dot (px, py), 0 <= px < 720, 0 <= py < 400.
Rgb PictureDot(const Shot& shot, int px, int py);
// The colour a picture dot should show; nothing where it is not known.
using DotColour = std::function<std::optional<Rgb>(int px, int py)>;
// Whether the dots [x0, x1) x [y0, y1) of the picture show what `dot` says.
// Scaled by other than whole numbers, the pixel at a dot's middle blends the
// dots whose centres lie around it: it must lie, channel by channel, between
// their colours (and be their colour where they are alike). A dot next to one
// not known is not looked at.
bool DotsShown(const Shot& shot, int x0, int y0, int x1, int y1, const DotColour& dot);
// Whether rows [top, bottom] show the cells of `screen`.
bool RowsShown(const Shot& shot, const Screen& screen, int top, int bottom);
// Whether cell (row, col) shows `cell` dot for dot (the glyph from the font
// file, the ninth column as the VGA makes it).
bool CellShown(const Shot& shot, int row, int col, const Cell& cell);
// Whether `text` stands from (row, col) in `colour`.
bool TextShown(const Shot& shot, int row, int col, const std::string& text, int colour);
// The first column from which `text` stands on `row` in any one colour; 0 when none.
int FindText(const Shot& shot, int row, const std::string& text);
// Whether everything outside the picture area is black.
bool BarsBlack(const Shot& shot);

}  // namespace grumwold::window_test
