// A whole screen as a picture: the start screen drawn by the renderer, against a
// golden PNG. On a difference the test lists the cells that differ and writes
// the picture it got beside the build, to be looked at; with
// GRUMWOLD_UPDATE_GOLDEN=1 the picture drawn becomes the golden one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/picture/pc_renderer.hpp"
#include "platform/core/picture/png_image.hpp"
#include "support/golden_files.hpp"

namespace grumwold {
namespace {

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
    const Screen screen = test::LoadGoldenScreen(GRUMWOLD_GAME_TEST_DATA "/start_screen.txt");
    PcRenderer renderer;
    renderer.render(screen, true);
    const RgbImage got = PictureOf(renderer);

    const std::string goldenPath = GRUMWOLD_TEST_DATA "/start_screen.png";
    const std::string gotPath = GRUMWOLD_TEST_OUTPUT "/start_screen.got.png";
    if (test::GoldenModeOfThisRun() == test::GoldenMode::Update) {
        ASSERT_TRUE(WriteFileBytes(goldenPath, EncodePng(got))) << "could not write " << goldenPath;
        return;
    }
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
