/*
 * Turns pictures into PNG bytes and back, with zlib doing the compression and checksums, and moves
 * whole files to and from memory. Encoding lays out rows that each start with a filter byte, packs
 * them and wraps them in chunks. Decoding walks the chunks, joins the packed data, unpacks it into
 * the same row layout, undoes the filters and keeps red, green and blue.
 */
#include "platform/core/picture/png_image.hpp"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace grumwold {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The caller makes sure that four bytes are there from `at` on.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    // Kept as an index, not a pointer, because the inserts below may move the buffer. The checksum
    // runs from here over the type and the data, but not the length.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(data.size() + 4));
    PutBe32(out, static_cast<std::uint32_t>(crc));
}

// Predicts a byte from its left (a), upper (b) and upper left (c) neighbours: the one nearest to a
// + b - c, with ties going to a, then b. For 50, 60 and 40 the estimate is 70, so b = 60 is
// chosen.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes the row filters in place; `raw` holds height rows of 1 + stride bytes.
bool Unfilter(std::vector<std::uint8_t>& raw, std::size_t stride, std::size_t height, std::size_t bpp) {
    // Rows go top down and bytes left to right, because each prediction needs neighbours that are
    // already restored.
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = raw.data() + y * (stride + 1);
        const std::uint8_t* prev = y ? row - (stride + 1) : nullptr;
        const int filter = row[0];
        std::uint8_t* dots = row + 1;
        for (std::size_t i = 0; i < stride; ++i) {
            // The left neighbour is the same channel of the dot before, hence bpp bytes back;
            // neighbours outside the picture count as 0.
            const int a = i >= bpp ? dots[i - bpp] : 0;
            const int b = prev ? prev[1 + i] : 0;
            const int c = (prev && i >= bpp) ? prev[1 + i - bpp] : 0;
            int add = 0;
            switch (filter) {
                case 0: add = 0; break;
                case 1: add = a; break;
                case 2: add = b; break;
                case 3: add = (a + b) / 2; break;
                case 4: add = Paeth(a, b, c); break;
                default: return false;
            }
            // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
            dots[i] = static_cast<std::uint8_t>(dots[i] + add);
        }
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < image.width; ++x) {
            const Rgb& dot = image.at(x, y);
            raw.insert(raw.end(), {static_cast<std::uint8_t>(dot.r), static_cast<std::uint8_t>(dot.g),
                                   static_cast<std::uint8_t>(dot.b)});
        }
    }
    // compressBound gives the worst case to allocate; compress2 then replaces packedSize with the
    // size used, and the buffer is trimmed to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);

    std::vector<std::uint8_t> header;
    PutBe32(header, static_cast<std::uint32_t>(image.width));
    PutBe32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filters, not interlaced

    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

std::optional<RgbImage> DecodePng(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return std::nullopt;
    RgbImage image;
    std::size_t channels = 0;
    std::vector<std::uint8_t> packed;
    // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each.
    for (std::size_t at = kSignature.size(); at + 12 <= bytes.size();) {
        const std::uint32_t length = Be32(bytes, at);
        // Written as a subtraction, which cannot wrap since at + 12 is within the file; adding a
        // huge length to `at` could overflow where size_t has 32 bits.
        if (length > bytes.size() - at - 12) return std::nullopt;
        const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::size_t data = at + 8;
        if (type == "IHDR") {
            if (length < 13) return std::nullopt;
            image.width = static_cast<int>(Be32(bytes, data));
            image.height = static_cast<int>(Be32(bytes, data + 4));
            const int depth = bytes[data + 8], colourType = bytes[data + 9], interlace = bytes[data + 12];
            if (depth != 8 || (colourType != 2 && colourType != 6) || interlace != 0) return std::nullopt;
            // A size of 2^31 or more turns negative in the cast and is refused here too. The upper
            // limit keeps the buffer for the unpacked rows to about 1 GiB.
            if (image.width <= 0 || image.height <= 0 || image.width > 16384 || image.height > 16384)
                return std::nullopt;
            // A count other than 0 also marks that a header was read, which is checked after the
            // loop.
            channels = colourType == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            // One compressed stream may be split over several IDAT chunks, so the pieces are
            // joined in file order before unpacking.
            packed.insert(packed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(data),
                          bytes.begin() + static_cast<std::ptrdiff_t>(data + length));
        } else if (type == "IEND") {
            break;
        }
        at = data + length + 4;
    }
    if (channels == 0) return std::nullopt;
    const std::size_t stride = static_cast<std::size_t>(image.width) * channels;
    const std::size_t height = static_cast<std::size_t>(image.height);
    std::vector<std::uint8_t> raw((stride + 1) * height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // rawSize goes in as the room available and comes out as the bytes written, so data too long
    // or too short for the header's size is refused. Unfilter runs last, on complete rows only.
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size() || !Unfilter(raw, stride, height, channels))
        return std::nullopt;
    image.dots.reserve(static_cast<std::size_t>(image.width) * height);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < static_cast<std::size_t>(image.width); ++x) {
            // Skips the row's filter byte. In an RGB picture 2 dots wide, rows take 7 bytes, so
            // dot (1, 1) starts at 7 + 1 + 3 = 11.
            const std::uint8_t* dot = raw.data() + y * (stride + 1) + 1 + x * channels;
            image.dots.push_back({dot[0], dot[1], dot[2]});
        }
    return image;
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test covers them
    // all.
    return static_cast<bool>(out.flush());
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Stream buffer iterators take every byte, whitespace included. An empty file gives an empty
    // vector, unlike one that cannot be opened.
    return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace grumwold
