#include "platform/terminal/last_picture.hpp"

#include "platform/terminal/glyphs.hpp"

namespace grumwold {

bool CellShows(const Cell& cell) {
    // Blanks, code 0 and code 255 all look blank; so does anything in black.
    return cell.code != kBlank && cell.code != 0 && cell.code != 255 && (cell.colour & 15) != 0;
}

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
