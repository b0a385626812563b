#include "platform/terminal/last_picture.hpp"

#include "platform/terminal/glyphs.hpp"

namespace grumwold {

std::string LastPictureText(const Screen& screen, const TextStyle& style) {
    int lastRow = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) {
            if (CellShows(screen.at(row, col))) lastRow = row;
        }
    }
    std::string out;
    for (int row = 1; row <= lastRow; ++row) {
        int lastCol = 0;
        for (int col = 1; col <= kCols; ++col) {
            if (CellShows(screen.at(row, col))) lastCol = col;
        }
        int current = -1;
        for (int col = 1; col <= lastCol; ++col) {
            const Cell& cell = screen.at(row, col);
            if (!CellShows(cell)) {
                out += ' ';  // the colour of a blank does not matter
                continue;
            }
            const int colour = cell.colour & 15;
            if (colour != current) {
                out += style.reset;
                out += style.colour[static_cast<std::size_t>(colour)];
                current = colour;
            }
            out += DisplayGlyphText(cell.code, style.unicode);
        }
        if (current >= 0) out += style.reset;
        out += '\n';
    }
    return out;
}

}  // namespace grumwold
