#include "platform/core/picture/gif_image.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace grumwold {
namespace {

// A frame's rectangle names the part of the picture it holds; one that reaches
// past the picture, or colour numbers of another size, must not be read.
TEST(GifFrame, OutsideThePictureIsRefused) {
    const std::vector<Rgb> palette{{0, 0, 0}, {255, 255, 255}};
    GifWriter writer(4, 2, palette);
    const std::vector<std::uint8_t> picture(8, 1);
    EXPECT_NO_THROW(writer.frame(picture, 1, 1, 3, 1, 5));
    EXPECT_THROW(writer.frame(picture, 2, 0, 3, 1, 5), std::invalid_argument);
    EXPECT_THROW(writer.frame(picture, 0, 1, 4, 2, 5), std::invalid_argument);
    EXPECT_THROW(writer.frame(picture, -1, 0, 1, 1, 5), std::invalid_argument);
    EXPECT_THROW(writer.frame(std::vector<std::uint8_t>(6, 1), 0, 0, 1, 1, 5), std::invalid_argument);
}

// A colour number past the palette would be read as whatever the file's colour
// table holds there.
TEST(GifFrame, AColourPastThePaletteIsRefused) {
    const std::vector<Rgb> palette{{0, 0, 0}, {255, 255, 255}, {255, 0, 0}};
    GifWriter writer(4, 2, palette);
    EXPECT_NO_THROW(writer.frame(std::vector<std::uint8_t>(8, 2), 0, 0, 4, 2, 5));
    std::vector<std::uint8_t> picture(8, 1);
    picture[5] = 3;
    EXPECT_THROW(writer.frame(picture, 0, 0, 4, 2, 5), std::invalid_argument);
}

}  // namespace
}  // namespace grumwold
