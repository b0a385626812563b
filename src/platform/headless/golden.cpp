/*
 * Writes a screen as golden text, reads such text back and lists where the two differ. Writing
 * goes from cell codes through RowText to UTF-8, with blanks trimmed from row ends; reading splits
 * each glyph line into UTF-8 characters and looks each one up in code page 437. DiffGolden reads
 * the golden text first and then compares cell by cell, so a malformed text yields its error in
 * place of a list.
 */
#include "platform/headless/golden.hpp"

#include <optional>
#include <sstream>
#include <vector>

#include "console/cp437.hpp"

namespace grumwold {

namespace {

constexpr const char* kSeparator = "--";

char ColourDigit(const Cell& cell) {
    if (cell.code == kBlank || cell.code == 0) return '.';
    // Masking to 4 bits keeps the index inside the 16 digits.
    return "0123456789ABCDEF"[cell.colour & 15];
}

// Splits a UTF-8 line into its characters (each kept as its UTF-8 bytes).
std::vector<std::string> Utf8Chars(const std::string& line) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < line.size();) {
        const unsigned char lead = static_cast<unsigned char>(line[i]);
        // The lead byte alone gives the length: 0x41 means 1 byte, 0xC3 means 2, 0xE2 means 3 and
        // 0xF0 means 4. The bytes that follow are not checked here.
        std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A character cut off by the line's end takes just the bytes left, so i never passes the
        // end of the line.
        n = std::min(n, line.size() - i);
        chars.push_back(line.substr(i, n));
        i += n;
    }
    return chars;
}

// The code of one glyph as the golden text writes it, or -1.
int CodeOfGlyph(const std::string& glyph) {
    const unsigned char lead = static_cast<unsigned char>(glyph[0]);
    const std::size_t n = glyph.size();
    if (n == 1) return lead < 0x80 ? UnicodeToCp437(lead) : -1;
    // The mask drops the length bits of the lead byte: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
    // The bytes E2 96 88 give 0x2, then 0x96, then 0x2588.
    char32_t ch = lead & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) ch = ch << 6 | (static_cast<unsigned char>(glyph[k]) & 0x3Fu);
    return UnicodeToCp437(ch);
}

// A colour digit's colour; "." (a blank's) reads as 0. -1 for anything else.
int ColourOfDigit(char digit) {
    if (digit == '.') return 0;
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline adds no empty line for the final line end, so a text from ScreenToGolden gives 51
    // lines; empty rows in the middle are kept, which holds the row numbers in step.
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
    // Rows end at their last cell that shows something, so that a rewritten
    // file differs from the old one only where the screen does.
    const auto trimmed = [](std::string line, char blank) {
        // On a row of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
        // row is erased.
        line.erase(line.find_last_not_of(blank) + 1);
        return line;
    };
    std::string out;
    for (int row = 1; row <= kRows; ++row) out += trimmed(RowText(screen, row), ' ') + "\n";
    out += std::string(kSeparator) + "\n";
    for (int row = 1; row <= kRows; ++row) {
        std::string colours;
        for (int col = 1; col <= kCols; ++col) colours += ColourDigit(screen.at(row, col));
        out += trimmed(colours, '.') + "\n";
    }
    return out;
}

std::optional<Screen> ScreenFromGolden(const std::string& golden, std::string* error) {
    const auto refuse = [error](const std::string& why) {
        if (error != nullptr) *error = "malformed golden screen: " + why + "\n";
        return std::nullopt;
    };
    // Lines may be written shorter than 80 cells: missing cells are blanks.
    const std::vector<std::string> lines = Lines(golden);
    std::size_t sep = 0;
    while (sep < lines.size() && lines[sep] != kSeparator) ++sep;
    // The separator must have index 25 and the text at most 51 lines; colour rows may be missing
    // at the end and then read as empty.
    if (sep != static_cast<std::size_t>(kRows) || lines.size() > sep + 1 + kRows) {
        return refuse("expected 25 glyph rows, '--', up to 25 colour rows");
    }
    Screen screen;
    for (int row = 1; row <= kRows; ++row) {
        const std::vector<std::string> glyphs = Utf8Chars(lines[static_cast<std::size_t>(row - 1)]);
        // Colour rows start just after the separator: row 1 has index 26.
        const std::size_t colourLine = sep + static_cast<std::size_t>(row);
        const std::string colours = colourLine < lines.size() ? lines[colourLine] : std::string();
        if (glyphs.size() > static_cast<std::size_t>(kCols) || colours.size() > static_cast<std::size_t>(kCols)) {
            return refuse("row " + std::to_string(row) + " is longer than 80 cells");
        }
        for (int col = 1; col <= kCols; ++col) {
            const std::size_t i = static_cast<std::size_t>(col - 1);
            const int code = i < glyphs.size() ? CodeOfGlyph(glyphs[i]) : kBlank;
            const int colour = i < colours.size() ? ColourOfDigit(colours[i]) : 0;
            // A missing cell got kBlank above, so a code below 0 comes from CodeOfGlyph and
            // glyphs[i] exists for the message.
            if (code < 0)
                return refuse("row " + std::to_string(row) + ", column " + std::to_string(col) + ": '" + glyphs[i] +
                              "' is no code page 437 glyph");
            if (colour < 0)
                return refuse("row " + std::to_string(row) + ", column " + std::to_string(col) + ": '" + colours[i] +
                              "' is no colour digit");
            if (i < colours.size() && colours[i] == '.' && code != kBlank) {
                return refuse("row " + std::to_string(row) + ", column " + std::to_string(col) +
                              ": a glyph that shows has the blank's colour '.'");
            }
            screen.at(row, col) = Cell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(colour)};
        }
    }
    return screen;
}

std::string DiffGolden(const std::string& golden, const Screen& screen) {
    std::string error;
    const std::optional<Screen> want = ScreenFromGolden(golden, &error);
    if (!want) return error;
    std::ostringstream diff;
    int differences = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) {
            const Cell& wantCell = want->at(row, col);
            const Cell& gotCell = screen.at(row, col);
            // Compared as the glyph shows and as the colour digit reads, so a blank's
            // colour, which does not show, is not compared.
            const std::string wantGlyph = Cp437ToUtf8(wantCell.code);
            const std::string gotGlyph = Cp437ToUtf8(gotCell.code);
            if (wantGlyph != gotGlyph || ColourDigit(wantCell) != ColourDigit(gotCell)) {
                // The count goes on past 40 although the lines stop, so that the closing line can
                // tell the rest: 45 differences give 40 lines and "... 5 more cells differ".
                if (++differences <= 40) {
                    diff << "(" << row << "," << col << "): expected '" << wantGlyph << "' colour "
                         << ColourDigit(wantCell) << ", got '" << gotGlyph << "' colour " << ColourDigit(gotCell)
                         << "\n";
                }
            }
        }
    }
    if (differences > 40) diff << "... " << differences - 40 << " more cells differ\n";
    // Without a difference nothing is written, and the empty text means equal. The bars around
    // each row make its trailing blanks visible.
    if (differences > 0) {
        diff << "actual screen:\n";
        for (int row = 1; row <= kRows; ++row) diff << "|" << RowText(screen, row) << "|\n";
    }
    return diff.str();
}

}  // namespace grumwold
