#pragma once
// Golden screens: 25 lines of glyphs, a separator line, then 25 lines of colours.
// Glyphs are the cell codes as text (printable ASCII as itself, other codes as
// UTF-8 of their code page 437 picture); colours are one hex digit a cell, "."
// for a blank (a blank shows only the black background, whatever its colour).
// Rows may stop early: the cells after a row's end are blanks.
#include <optional>
#include <string>

#include "console/screen.hpp"

namespace grumwold {

std::string ScreenToGolden(const Screen& screen);

// Reads a golden text back into a grid (blanks where lines are short, colour 0
// for "."); nothing for a malformed text, with the reason in error if given.
std::optional<Screen> ScreenFromGolden(const std::string& golden, std::string* error = nullptr);

// Compares a screen with a golden text; empty when equal, otherwise a readable
// list of differing cells (row, column, expected, actual).
std::string DiffGolden(const std::string& golden, const Screen& screen);

// Plain text of one row (codes as UTF-8 glyphs), trailing blanks kept.
std::string RowText(const Screen& screen, int row);

}  // namespace grumwold
