#include "platform/headless/golden.hpp"

#include <sstream>
#include <vector>

#include "console/cp437.hpp"

namespace grumwold {

namespace {

constexpr const char* kSeparator = "--";

char ColourDigit(const Cell& cell) {
    if (cell.code == kBlank || cell.code == 0) return '.';
    return "0123456789ABCDEF"[cell.colour & 15];
}

// Splits a UTF-8 line into its characters (each kept as its UTF-8 bytes).
std::vector<std::string> Utf8Chars(const std::string& line) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < line.size();) {
        const unsigned char lead = static_cast<unsigned char>(line[i]);
        std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        n = std::min(n, line.size() - i);
        chars.push_back(line.substr(i, n));
        i += n;
    }
    return chars;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::string RowText(const Screen& screen, int row) {
    std::string out;
    for (int col = 1; col <= kCols; ++col) out += Cp437ToUtf8(screen.at(row, col).code);
    return out;
}

std::string ScreenToGolden(const Screen& screen) {
    std::string out;
    for (int row = 1; row <= kRows; ++row) out += RowText(screen, row) + "\n";
    out += std::string(kSeparator) + "\n";
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) out += ColourDigit(screen.at(row, col));
        out += "\n";
    }
    return out;
}

std::string DiffGolden(const std::string& golden, const Screen& screen) {
    // Lines may be written shorter than 80 cells: missing cells are blanks.
    const std::vector<std::string> lines = Lines(golden);
    std::size_t sep = 0;
    while (sep < lines.size() && lines[sep] != kSeparator) ++sep;
    if (sep != static_cast<std::size_t>(kRows) || lines.size() > sep + 1 + kRows) {
        return "malformed golden screen: expected 25 glyph rows, '--', up to 25 colour rows\n";
    }
    std::ostringstream diff;
    int differences = 0;
    for (int row = 1; row <= kRows; ++row) {
        const std::vector<std::string> glyphs = Utf8Chars(lines[static_cast<std::size_t>(row - 1)]);
        const std::size_t colourLine = sep + static_cast<std::size_t>(row);
        const std::string colours = colourLine < lines.size() ? lines[colourLine] : std::string();
        for (int col = 1; col <= kCols; ++col) {
            const std::size_t i = static_cast<std::size_t>(col - 1);
            const std::string wantGlyph = i < glyphs.size() ? glyphs[i] : " ";
            const char wantColour = i < colours.size() ? colours[i] : '.';
            const Cell& cell = screen.at(row, col);
            const std::string gotGlyph = Cp437ToUtf8(cell.code);
            const char gotColour = ColourDigit(cell);
            if (wantGlyph != gotGlyph || wantColour != gotColour) {
                if (++differences <= 40) {
                    diff << "(" << row << "," << col << "): expected '" << wantGlyph << "' colour " << wantColour
                         << ", got '" << gotGlyph << "' colour " << gotColour << "\n";
                }
            }
        }
    }
    if (differences > 40) diff << "... " << differences - 40 << " more cells differ\n";
    if (differences > 0) {
        diff << "actual screen:\n";
        for (int row = 1; row <= kRows; ++row) diff << "|" << RowText(screen, row) << "|\n";
    }
    return diff.str();
}

}  // namespace grumwold
