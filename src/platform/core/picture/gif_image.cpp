#include "platform/core/picture/gif_image.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace grumwold {

namespace gif_detail {

// The LZW's table of strings: (a string's code, the next symbol) -> the code
// of the longer string. Emptied by starting a new generation: an entry of an
// older one counts as none, so the table is wiped only once in a million
// restarts.
class StringTable {
public:
    StringTable() : children_(std::size_t{kCodes} << 8) {}
    // Emptied for symbols of `symbolBits` bits (kept close together in memory).
    void clear(int symbolBits) {
        symbolBits_ = symbolBits;
        if (++generation_ == kGenerations) {
            std::fill(children_.begin(), children_.end(), 0u);
            generation_ = 1;
        }
    }
    int find(int code, int symbol) const {
        const std::uint32_t entry = children_[slotOf(code, symbol)];
        return entry >> 12 == generation_ ? static_cast<int>(entry & 0xFFF) : -1;
    }
    void add(int code, int symbol, int made) {
        children_[slotOf(code, symbol)] = generation_ << 12 | static_cast<std::uint32_t>(made);
    }

private:
    static constexpr int kCodes = 4096;
    static constexpr std::uint32_t kGenerations = 1u << 20;
    std::size_t slotOf(int code, int symbol) const {
        return static_cast<std::size_t>(code) << symbolBits_ | static_cast<std::size_t>(symbol);
    }

    std::vector<std::uint32_t> children_;
    std::uint32_t generation_ = 0;
    int symbolBits_ = 8;
};

}  // namespace gif_detail

namespace {

using gif_detail::StringTable;

// The variable-length LZW of GIF: codes from codeSize + 1 bits up to 12, a
// clear code when the table is full, packed least significant bit first into
// sub-blocks of at most 255 bytes.
//
// A pixel that stays as it was may be given as its own colour or transparent:
// the string goes on with whichever of the two the table already knows.
class LzwPacker {
public:
    LzwPacker(int codeSize, StringTable& strings, std::vector<std::uint8_t>& out)
        : clear_(1 << codeSize), codeSize_(codeSize), strings_(strings), out_(out) {
        restart();
        put(clear_);
    }

    void add(int symbol) {
        if (prefix_ < 0) {
            prefix_ = symbol;
            return;
        }
        if (const int code = strings_.find(prefix_, symbol); code >= 0) {
            prefix_ = code;
            return;
        }
        grow(symbol);
    }

    // The transparent colour first: pixels that stay as they were then make
    // one run, however the picture under them looks.
    void add(int symbol, int transparent) {
        if (prefix_ < 0) {
            prefix_ = transparent;
            return;
        }
        for (const int s : {transparent, symbol}) {
            if (const int code = strings_.find(prefix_, s); code >= 0) {
                prefix_ = code;
                return;
            }
        }
        grow(transparent);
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

    // The string and `symbol` are not in the table: the string's code goes
    // out, the string with `symbol` goes in, and a new string starts at it.
    void grow(int symbol) {
        put(prefix_);
        if (next_ < kMaxCodes) {
            strings_.add(prefix_, symbol, next_);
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
    void restart() {
        strings_.clear(codeSize_);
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

    int clear_;
    int codeSize_;
    StringTable& strings_;
    std::vector<std::uint8_t>& out_;
    int next_ = 0;
    int width_ = 0;
    int prefix_ = -1;
    std::uint32_t accumulator_ = 0;
    int bits_ = 0;
    std::vector<std::uint8_t> block_;
};

struct Box {
    int x, y, w, h;
};

// The smallest box around the pixels of `part` where `now` differs from `was`;
// none when none does.
std::optional<Box> Changed(const std::vector<std::uint8_t>& now, const std::vector<std::uint8_t>& was, int width,
                           const Box& part) {
    int left = part.x + part.w, right = part.x - 1, top = part.y + part.h, bottom = part.y - 1;
    for (int row = part.y; row < part.y + part.h; ++row) {
        const std::size_t first = static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        const std::uint8_t* n = now.data() + first;
        const std::uint8_t* w = was.data() + first;
        int col = part.x;
        while (col < part.x + part.w && n[col] == w[col]) ++col;
        if (col == part.x + part.w) continue;
        int last = part.x + part.w - 1;
        while (n[last] == w[last]) --last;
        left = std::min(left, col);
        right = std::max(right, last);
        top = std::min(top, row);
        bottom = row;
    }
    if (right < left) return std::nullopt;
    return Box{left, top, right - left + 1, bottom - top + 1};
}

// The bits of a colour number below `colours`, at least 2 (GIF's least).
int CodeSizeFor(int colours) {
    int bits = 2;
    while ((1 << bits) < colours) ++bits;
    return bits;
}

// A frame's rectangle in the file's colour numbers, with the pixels that stay
// as the frames before left them.
struct FramePixels {
    std::vector<std::uint8_t> numbers;
    std::vector<std::uint8_t> unchanged;  // 1 where the pixel stays as it was
    std::array<bool, 256> used{};         // the numbers in the rectangle
};

// A frame packed; `seeThrough`: the pixels that stay as they were may also be
// the transparent colour, the lowest number the rectangle does not use (none
// may be free: then nothing is packed).
struct Packed {
    std::vector<std::uint8_t> bytes;
    int codeSize = 2;
    int transparent = -1;  // none
    bool made = true;
};
Packed Pack(const FramePixels& frame, bool seeThrough, StringTable& strings) {
    int highest = 0;
    for (int number = 0; number < 256; ++number)
        if (frame.used[static_cast<std::size_t>(number)]) highest = number;
    Packed packed;
    if (seeThrough) {
        int free = 0;
        while (free < 256 && frame.used[static_cast<std::size_t>(free)]) ++free;
        if (free == 256) return Packed{{}, 2, -1, false};
        packed.transparent = free;
        highest = std::max(highest, free);
    }
    packed.codeSize = CodeSizeFor(highest + 1);
    LzwPacker packer(packed.codeSize, strings, packed.bytes);
    for (std::size_t i = 0; i < frame.numbers.size(); ++i) {
        if (seeThrough && frame.unchanged[i])
            packer.add(frame.numbers[i], packed.transparent);
        else
            packer.add(frame.numbers[i]);
    }
    packer.end();
    return packed;
}

}  // namespace

GifWriter::GifWriter(int width, int height, const std::vector<Rgb>& palette, int keptInPlace)
    : width_(width),
      height_(height),
      palette_(palette),
      canvas_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
      strings_(std::make_unique<StringTable>()) {
    // The first colours keep their numbers; the others get theirs as frames
    // first use them (what no frame used gets the numbers left, in order).
    keptInPlace = std::clamp(keptInPlace, 0, static_cast<int>(palette.size()));
    numberOf_.fill(-1);
    for (int colour = 0; colour < keptInPlace; ++colour) numberOf_[static_cast<std::size_t>(colour)] = colour;
    nextNumber_ = keptInPlace;

    while ((std::size_t{1} << tableBits_) < palette.size()) ++tableBits_;
    for (const char c : std::string_view("GIF89a")) byte(c);
    word(width);
    word(height);
    byte(0x80 | (tableBits_ - 1) << 4 | (tableBits_ - 1));  // a global colour table of 2^bits colours
    byte(0);                                                // background colour
    byte(0);                                                // no aspect ratio
    // The colour table, filled in at the end, once the colours are numbered.
    out_.resize(out_.size() + 3 * (std::size_t{1} << tableBits_));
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

GifWriter::~GifWriter() = default;
GifWriter::GifWriter(GifWriter&&) noexcept = default;
GifWriter& GifWriter::operator=(GifWriter&&) noexcept = default;

void GifWriter::frame(const std::vector<std::uint8_t>& indices, int x, int y, int w, int h, int hundredths) {
    // A rectangle reaching outside the picture, or a picture of another size,
    // would read past the colour numbers.
    const bool inside = x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= width_ && y + h <= height_;
    if (!inside || indices.size() != canvas_.size()) throw std::invalid_argument("GIF frame outside the picture");
    Box box{x, y, w, h};
    if (drawn_) box = Changed(indices, canvas_, width_, box).value_or(Box{x, y, 0, 0});
    // A frame that changes nothing still holds its time: one pixel drawn again.
    if (box.w == 0 || box.h == 0) box = Box{std::min(box.x, width_ - 1), std::min(box.y, height_ - 1), 1, 1};

    FramePixels pixels;
    const std::size_t area = static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h);
    pixels.numbers.resize(area);
    pixels.unchanged.resize(area);
    std::size_t at = 0;
    for (int row = box.y; row < box.y + box.h; ++row) {
        const std::size_t first = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
        for (int col = box.x; col < box.x + box.w; ++col, ++at) {
            const std::size_t i = first + static_cast<std::size_t>(col);
            const std::uint8_t colour = indices[i];
            if (numberOf_[colour] < 0) {
                // A number past the colours would be read as whatever the table holds there.
                if (colour >= palette_.size()) throw std::invalid_argument("GIF colour outside the palette");
                numberOf_[colour] = nextNumber_++;
            }
            pixels.numbers[at] = static_cast<std::uint8_t>(numberOf_[colour]);
            pixels.unchanged[at] = drawn_ && colour == canvas_[i];
            pixels.used[pixels.numbers[at]] = true;
            canvas_[i] = colour;
        }
    }
    Packed packed = Pack(pixels, false, *strings_);
    if (drawn_) {
        Packed through = Pack(pixels, true, *strings_);
        if (through.made && through.bytes.size() < packed.bytes.size()) packed = std::move(through);
    }

    // Graphic control: drawn over what was there, held for its time.
    byte(0x21);
    byte(0xF9);
    byte(4);
    byte(1 << 2 | (packed.transparent >= 0 ? 1 : 0));
    word(std::clamp(hundredths, 0, 0xFFFF));
    byte(std::max(packed.transparent, 0));
    byte(0);
    // The image: its place, no colour table of its own, not interlaced.
    byte(0x2C);
    word(box.x);
    word(box.y);
    word(box.w);
    word(box.h);
    byte(0);
    byte(packed.codeSize);
    out_.insert(out_.end(), packed.bytes.begin(), packed.bytes.end());
    drawn_ = true;
}

std::vector<std::uint8_t> GifWriter::finish() {
    for (std::size_t colour = 0; colour < palette_.size(); ++colour)
        if (numberOf_[colour] < 0) numberOf_[colour] = nextNumber_++;
    for (std::size_t colour = 0; colour < palette_.size(); ++colour) {
        const std::size_t at = kColourTableAt + 3 * static_cast<std::size_t>(numberOf_[colour]);
        out_[at] = static_cast<std::uint8_t>(palette_[colour].r);
        out_[at + 1] = static_cast<std::uint8_t>(palette_[colour].g);
        out_[at + 2] = static_cast<std::uint8_t>(palette_[colour].b);
    }
    byte(0x3B);
    return std::move(out_);
}

}  // namespace grumwold
