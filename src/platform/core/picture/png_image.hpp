#pragma once
// Pictures as PNG files (8-bit RGB): the icon the build makes from the game's
// own picture, and the golden pictures of the tests.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/picture/pc_colours.hpp"

namespace grumwold {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> dots;  // row after row
    const Rgb& at(int x, int y) const {
        return dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

std::vector<std::uint8_t> EncodePng(const RgbImage& image);
// Reads 8-bit RGB or RGBA PNG files (alpha is dropped), with any row filter;
// nothing for another kind or a damaged file.
std::optional<RgbImage> DecodePng(const std::vector<std::uint8_t>& bytes);

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);

}  // namespace grumwold
