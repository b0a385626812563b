/*
 * Renders a screen as lines of text with colour switches. It first finds the last row showing
 * anything, then writes each row up to its last visible column. Within a row, the style in force
 * is tracked so that a switch goes out only where the style changes, and it is reset before the
 * line end so no colour runs on.
 */
#include "platform/terminal/last_picture.hpp"

#include "platform/terminal/glyphs.hpp"

namespace grumwold {

namespace {

constexpr int kSolidBlock = 219;
constexpr int kBlockStyle = 16;  // the style of a block in colour c is kBlockStyle + c

}  // namespace

std::string LastPictureText(const Screen& screen, const TextStyle& style) {
    int lastRow = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) {
            if (CellShows(screen.at(row, col))) lastRow = row;
        }
    }
    std::string out;
    for (int row = 1; row <= lastRow; ++row) {
        // Stays 0 for a row with nothing visible, which then gives just a line end.
        int lastCol = 0;
        for (int col = 1; col <= kCols; ++col) {
            if (CellShows(screen.at(row, col))) lastCol = col;
        }
        int current = -1;
        for (int col = 1; col <= lastCol; ++col) {
            const Cell& cell = screen.at(row, col);
            if (!CellShows(cell)) {
                // The colour of a blank does not matter, unless it is a block's background.
                if (current >= kBlockStyle) {
                    out += style.reset;
                    current = -1;
                }
                out += ' ';
                continue;
            }
            const int colour = cell.colour & 15;
            const std::string& block = style.block[static_cast<std::size_t>(colour)];
            const bool asBackground = cell.code == kSolidBlock && !block.empty();
            // Colour 4 is 4 as a glyph but 20 as a block, so passing between them counts as a
            // change.
            const int wanted = asBackground ? kBlockStyle + colour : colour;
            if (wanted != current) {
                // Selecting a text colour alone would leave a block's background in force.
                out += style.reset;
                out += asBackground ? block : style.colour[static_cast<std::size_t>(colour)];
                current = wanted;
            }
            out += asBackground ? std::string(" ") : DisplayGlyphText(cell.code, style.unicode);
        }
        if (current >= 0) out += style.reset;
        out += '\n';
    }
    return out;
}

}  // namespace grumwold
