#pragma once
// Animated GIF files of pictures in a palette of at most 256 colours: each
// frame a rectangle drawn over the frames before it, held for a number of
// hundredths of a second, the whole played in a loop.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/picture/pc_colours.hpp"

namespace grumwold {

namespace gif_detail {
class StringTable;
}

class GifWriter {
public:
    // The picture's size and its colours (2 to 256 of them). The first
    // `keptInPlace` colours keep their numbers in the file; the others are
    // numbered in the order the frames first use them, so that frames of a few
    // colours need few bits a pixel.
    GifWriter(int width, int height, const std::vector<Rgb>& palette, int keptInPlace = 0);
    ~GifWriter();
    GifWriter(GifWriter&&) noexcept;
    GifWriter& operator=(GifWriter&&) noexcept;

    // One frame: the picture is now `indices` (width x height colour numbers,
    // row after row), of which only the part (x, y, w, h) may differ from the
    // frames before; held for `hundredths`. The file holds only the smallest
    // rectangle around the pixels that changed (the first frame: the whole
    // part), and in it the pixels that stay as they were are made transparent
    // where that packs smaller.
    void frame(const std::vector<std::uint8_t>& indices, int x, int y, int w, int h, int hundredths);

    // The file, ended.
    std::vector<std::uint8_t> finish();
    // The bytes written so far.
    std::size_t size() const { return out_.size(); }

private:
    static constexpr std::size_t kColourTableAt = 13;  // after the header and the screen's description

    void byte(int value) { out_.push_back(static_cast<std::uint8_t>(value)); }
    void word(int value) {
        byte(value & 0xFF);
        byte(value >> 8 & 0xFF);
    }

    int width_, height_;
    std::vector<Rgb> palette_;
    std::array<int, 256> numberOf_{};  // of each colour, its number in the file (-1: none yet)
    int nextNumber_ = 0;
    int tableBits_ = 1;
    std::vector<std::uint8_t> canvas_;  // the picture as the frames so far leave it
    bool drawn_ = false;                // whether a frame was written
    std::unique_ptr<gif_detail::StringTable> strings_;
    std::vector<std::uint8_t> out_;
};

}  // namespace grumwold
