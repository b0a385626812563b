// A whole screen as a picture: the start screen drawn by the renderer, against a
// golden PNG. On a difference the test lists the cells that differ and writes
// the picture it got beside the build, to be looked at.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "platform/core/pc_renderer.hpp"
#include "platform/core/png_image.hpp"

namespace grumwold {
namespace {

// Reads a golden screen of the game's tests (25 rows of glyphs as UTF-8, "--",
// 25 rows of one hex colour digit a cell, "." for a blank).
Screen ScreenFromGolden(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    Screen screen;
    EXPECT_GE(lines.size(), 26u) << path;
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

RgbImage PictureOf(const PcRenderer& renderer) {
    RgbImage image{kPictureWidth, kPictureHeight, {}};
    for (std::uint32_t pixel : renderer.pixels()) image.dots.push_back(RgbOf(pixel));
    return image;
}

// The cells whose dots differ, as "row,col: n dots".
std::string DifferingCells(const RgbImage& want, const RgbImage& got) {
    std::ostringstream out;
    int listed = 0;
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col) {
            int dots = 0;
            for (int y = 0; y < kCellHeight; ++y)
                for (int x = 0; x < kCellWidth; ++x) {
                    const int px = (col - 1) * kCellWidth + x, py = (row - 1) * kCellHeight + y;
                    if (!(want.at(px, py) == got.at(px, py))) ++dots;
                }
            if (dots && listed++ < 30) out << "  row " << row << ", column " << col << ": " << dots << " dots\n";
        }
    return out.str();
}

TEST(ScreenPicture, StartScreenMatchesTheGoldenPicture) {
    const Screen screen = ScreenFromGolden(GRUMWOLD_GAME_TEST_DATA "/start_screen.txt");
    PcRenderer renderer;
    renderer.render(screen, true);
    const RgbImage got = PictureOf(renderer);

    const std::string goldenPath = GRUMWOLD_TEST_DATA "/start_screen.png";
    const std::string gotPath = GRUMWOLD_TEST_OUTPUT "/start_screen.got.png";
    const auto bytes = ReadFileBytes(goldenPath);
    const auto want = bytes ? DecodePng(*bytes) : std::nullopt;
    if (!want || want->width != kPictureWidth || want->height != kPictureHeight) {
        WriteFileBytes(gotPath, EncodePng(got));
        FAIL() << "no readable " << kPictureWidth << " x " << kPictureHeight << " golden picture " << goldenPath
               << "; the picture drawn now is in " << gotPath;
    }
    const std::string diff = DifferingCells(*want, got);
    if (!diff.empty()) WriteFileBytes(gotPath, EncodePng(got));
    EXPECT_EQ(diff, "") << "cells that differ from " << goldenPath << " (picture drawn now: " << gotPath << ")";
}

TEST(ScreenPicture, PngRoundTripKeepsEveryDot) {
    RgbImage image{5, 3, {}};
    for (int i = 0; i < 15; ++i)
        image.dots.push_back(Rgb{static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(255 - i), 0x55});
    const auto back = DecodePng(EncodePng(image));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    EXPECT_TRUE(back->dots == image.dots);
}

}  // namespace
}  // namespace grumwold
