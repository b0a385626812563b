#include "platform/core/picture/gif_image.hpp"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace grumwold {

namespace {

// The variable-length LZW of GIF: codes from codeSize + 1 bits up to 12, a
// clear code when the table is full, packed least significant bit first into
// sub-blocks of at most 255 bytes.
class LzwPacker {
public:
    LzwPacker(int codeSize, std::vector<std::uint8_t>& out)
        : codeSize_(codeSize), clear_(1 << codeSize), out_(out), children_(kMaxCodes * (1u << codeSize), kNone) {
        restart();
        put(clear_);
    }

    void add(std::uint8_t symbol) {
        if (prefix_ < 0) {
            prefix_ = symbol;
            return;
        }
        const std::size_t slot = static_cast<std::size_t>(prefix_) * (std::size_t{1} << codeSize_) + symbol;
        if (children_[slot] != kNone) {
            prefix_ = children_[slot];
            return;
        }
        put(prefix_);
        if (next_ < kMaxCodes) {
            children_[slot] = static_cast<std::int16_t>(next_);
            // The decoder's table is one code behind: its width grows once the
            // code just made needs the next bit.
            if (next_ == (1 << width_) && width_ < 12) ++width_;
            ++next_;
        } else {
            put(clear_);
            restart();
        }
        prefix_ = symbol;
    }

    void end() {
        if (prefix_ >= 0) put(prefix_);
        put(clear_ + 1);
        if (bits_ > 0) flushByte();
        flushBlock();
        out_.push_back(0);  // the block terminator
    }

private:
    static constexpr int kMaxCodes = 4096;
    static constexpr std::int16_t kNone = -1;

    void restart() {
        std::fill(children_.begin(), children_.end(), kNone);
        next_ = clear_ + 2;
        width_ = codeSize_ + 1;
    }
    void put(int code) {
        accumulator_ |= static_cast<std::uint32_t>(code) << bits_;
        bits_ += width_;
        while (bits_ >= 8) flushByte();
    }
    void flushByte() {
        block_.push_back(static_cast<std::uint8_t>(accumulator_ & 0xFF));
        accumulator_ >>= 8;
        bits_ = std::max(0, bits_ - 8);
        if (block_.size() == 255) flushBlock();
    }
    void flushBlock() {
        if (block_.empty()) return;
        out_.push_back(static_cast<std::uint8_t>(block_.size()));
        out_.insert(out_.end(), block_.begin(), block_.end());
        block_.clear();
    }

    int codeSize_;
    int clear_;
    std::vector<std::uint8_t>& out_;
    std::vector<std::int16_t> children_;  // code x symbol -> the code of that string, or kNone
    int next_ = 0;
    int width_ = 0;
    int prefix_ = -1;
    std::uint32_t accumulator_ = 0;
    int bits_ = 0;
    std::vector<std::uint8_t> block_;
};

}  // namespace

GifWriter::GifWriter(int width, int height, const std::vector<Rgb>& palette) : width_(width), height_(height) {
    int bits = 1;
    while ((1u << bits) < palette.size()) ++bits;
    codeSize_ = std::max(2, bits);
    for (const char c : std::string_view("GIF89a")) byte(c);
    word(width);
    word(height);
    byte(0x80 | (bits - 1) << 4 | (bits - 1));  // a global colour table of 2^bits colours
    byte(0);                                    // background colour
    byte(0);                                    // no aspect ratio
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        const Rgb colour = i < palette.size() ? palette[i] : Rgb{};
        byte(colour.r);
        byte(colour.g);
        byte(colour.b);
    }
    // Played in a loop, for ever.
    byte(0x21);
    byte(0xFF);
    byte(11);
    for (const char c : std::string_view("NETSCAPE2.0")) byte(c);
    byte(3);
    byte(1);
    word(0);
    byte(0);
}

void GifWriter::frame(const std::vector<std::uint8_t>& indices, int x, int y, int w, int h, int hundredths) {
    // A rectangle reaching outside the picture, or a picture of another size,
    // would read past the colour numbers.
    const bool inside = x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= width_ && y + h <= height_;
    if (!inside || indices.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_))
        throw std::invalid_argument("GIF frame outside the picture");
    // Graphic control: drawn over what was there, held for its time.
    byte(0x21);
    byte(0xF9);
    byte(4);
    byte(1 << 2);
    word(std::clamp(hundredths, 0, 0xFFFF));
    byte(0);
    byte(0);
    // The image: its place, no colour table of its own, not interlaced.
    byte(0x2C);
    word(x);
    word(y);
    word(w);
    word(h);
    byte(0);
    byte(codeSize_);
    LzwPacker packer(codeSize_, out_);
    for (int row = y; row < y + h; ++row) {
        const std::size_t first = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
        for (int col = x; col < x + w; ++col) packer.add(indices[first + static_cast<std::size_t>(col)]);
    }
    packer.end();
}

std::vector<std::uint8_t> GifWriter::finish() {
    byte(0x3B);
    return std::move(out_);
}

}  // namespace grumwold
