#include "picture/golden_screen.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "console/cp437.hpp"

namespace grumwold {

Screen ScreenFromGolden(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    Screen screen;
    EXPECT_GE(lines.size(), 26u) << path;
    // EXPECT_GE only records the failure; this return keeps the loop from indexing past the end.
    if (lines.size() < 26) return screen;
    for (int row = 1; row <= kRows; ++row) {
        const std::string& glyphs = lines[static_cast<std::size_t>(row - 1)];
        const std::string colours = lines.size() > static_cast<std::size_t>(kRows + row)
                                        ? lines[static_cast<std::size_t>(kRows + row)]
                                        : std::string();
        int col = 1;
        for (std::size_t i = 0; i < glyphs.size() && col <= kCols; ++col) {
            const unsigned char lead = static_cast<unsigned char>(glyphs[i]);
            const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            // The lead byte gives its low bits and a following byte six more: E2 95 90 becomes 2,
            // then 0x95, then 0x2550, '═'.
            char32_t ch = n == 1 ? lead : lead & (0x7F >> n);
            for (std::size_t k = 1; k < n && i + k < glyphs.size(); ++k)
                ch = ch << 6 | (static_cast<unsigned char>(glyphs[i + k]) & 0x3Fu);
            i += n;
            const int code = UnicodeToCp437(ch);
            EXPECT_GE(code, 0) << "row " << row << " col " << col;
            const std::size_t c = static_cast<std::size_t>(col - 1);
            const char digit = c < colours.size() ? colours[c] : '.';
            const int colour = digit == '.' ? 0 : std::stoi(std::string(1, digit), nullptr, 16);
            screen.at(row, col) = Cell{static_cast<std::uint8_t>(code < 0 ? 0 : code), static_cast<std::uint8_t>(colour)};
        }
    }
    return screen;
}

}  // namespace grumwold
