#pragma once
// Animated GIF files of pictures in a palette of at most 256 colours: each
// frame a rectangle drawn over the frames before it, held for a number of
// hundredths of a second, the whole played in a loop.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/picture/pc_colours.hpp"

namespace grumwold {

class GifWriter {
public:
    // The picture's size and its colours (2 to 256 of them).
    GifWriter(int width, int height, const std::vector<Rgb>& palette);

    // One frame: the part (x, y, w, h) of `indices` (width x height colour
    // numbers, row after row) drawn over the picture, held for `hundredths`.
    void frame(const std::vector<std::uint8_t>& indices, int x, int y, int w, int h, int hundredths);

    // The file, ended.
    std::vector<std::uint8_t> finish();
    // The bytes written so far.
    std::size_t size() const { return out_.size(); }

private:
    void byte(int value) { out_.push_back(static_cast<std::uint8_t>(value)); }
    void word(int value) {
        byte(value & 0xFF);
        byte(value >> 8 & 0xFF);
    }

    int width_, height_;
    int codeSize_;  // the LZW minimum code size: bits of a colour number, at least 2
    std::vector<std::uint8_t> out_;
};

}  // namespace grumwold
