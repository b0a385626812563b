/*
 * Checks a picture against a screen grid one 9 x 16 cell at a time: the font's glyph for the
 * cell's character must stand at the cell's place, its set dots in the cell's colour and the
 * others black, and the first wrong dot settles the cell.
 */
#include "recordings/picture_cells.hpp"

#include "console/cp437.hpp"
#include "picture/font_file.hpp"

namespace grumwold::recording_test {

std::string CellsNotShown(const DotAt& dot, const Screen& grid) {
    std::string differing;
    int listed = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) {
            if (grid.cursorVisible && row == grid.cursorRow && col == grid.cursorCol) continue;
            const Cell& cell = grid.at(row, col);
            const font_file::Rows rows = font_file::GlyphFor(Cp437ToUnicode(cell.code));
            const Rgb ink = PcColourRgb(cell.colour);
            bool shown = true;
            for (int y = 0; y < 16 && shown; ++y) {
                for (int x = 0; x < 9 && shown; ++x) {
                    const bool set = font_file::Dot(rows[static_cast<std::size_t>(y)], x);
                    shown = dot((col - 1) * 9 + x, (row - 1) * 16 + y) == (set ? ink : Rgb{0, 0, 0});
                }
            }
            // At most 20 cells are listed, yet one wrong cell is enough to make the result
            // non-empty.
            if (!shown && listed++ < 20) {
                differing += "row " + std::to_string(row) + ", column " + std::to_string(col) + "\n";
            }
        }
    }
    return differing;
}

}  // namespace grumwold::recording_test
