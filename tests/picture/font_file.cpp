/*
 * Turns characters into dot patterns of 16 rows by 9 columns, read from the outlines of a TrueType
 * font file. A request goes first to a cache; on a miss the character is mapped to a glyph index,
 * the glyph's outline is decoded into polygons, and the centre of each dot is tested against them.
 * The font is loaded once and shared by later requests. Problems are reported as failures of the
 * running test and give blank rows, so callers must be inside a test.
 */
#include "picture/font_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

namespace grumwold::font_file {

namespace {

// The file's outlines are squares of whole dots: 100 font units a dot at 16
// dots to the em, the baseline 12 dots below the cell's top. A dot is set when
// its centre lies inside the outline (the non-zero winding rule). Every point of
// such an outline is on the curve; a file with curves is not the font.
constexpr int kUnitsPerDot = 100;
constexpr int kAscentDots = 12;

// Big-endian reads with a sticky error. A read past the end gives 0 and clears `ok`, which nothing
// sets again, so the parser can read on and check once afterwards.
struct Bytes {
    std::vector<std::uint8_t> data;
    bool ok = true;
    std::uint32_t u8(std::size_t at) {
        if (at >= data.size()) {
            ok = false;
            return 0;
        }
        return data[at];
    }
    std::uint32_t u16(std::size_t at) { return u8(at) << 8 | u8(at + 1); }
    // The cast to 16 bits brings back the sign: 0xFFFF becomes -1.
    std::int32_t s16(std::size_t at) { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) { return u16(at) << 16 | u16(at + 2); }
};

struct Point {
    int x, y;
};

// usable() must hold before the other methods are called: they look tables up with [], which would
// quietly insert offset 0 for an absent one.
class TrueType {
public:
    explicit TrueType(std::vector<std::uint8_t> data) : b_{std::move(data)} {
        const std::uint32_t tables = b_.u16(4);
        for (std::uint32_t i = 0; i < tables; ++i) {
            // Directory entries are 16 bytes each, starting at byte 12; the table's offset in the
            // file is at byte 8 of the entry.
            const std::size_t entry = 12 + 16 * i;
            std::string tag;
            for (std::size_t k = 0; k < 4; ++k) tag += static_cast<char>(b_.u8(entry + k));
            table_[tag] = b_.u32(entry + 8);
        }
    }

    bool usable() {
        for (const char* tag : {"head", "cmap", "loca", "glyf"})
            if (!table_.count(tag)) return false;
        // The word at 18 in "head" is the units per em, here 16 * 100 = 1600. Another scale would
        // put the dot centres in the wrong places.
        return b_.ok && b_.u16(table_["head"] + 18) == 16 * kUnitsPerDot;
    }

    // The glyph index of a character, through the Windows Unicode map (format 4).
    std::optional<std::uint32_t> glyphIndex(char32_t ch) {
        const std::size_t cmap = table_["cmap"];
        for (std::uint32_t i = 0, n = b_.u16(cmap + 2); i < n; ++i) {
            const std::size_t record = cmap + 4 + 8 * i;
            if (b_.u16(record) != 3 || b_.u16(record + 2) != 1) continue;
            const std::size_t sub = cmap + b_.u32(record + 4);
            if (b_.u16(sub) != 4) continue;
            const std::uint32_t segments = b_.u16(sub + 6) / 2;
            // The extra 2 skips the padding word between the end codes and the start codes.
            const std::size_t ends = sub + 14, starts = ends + 2 * segments + 2;
            const std::size_t deltas = starts + 2 * segments, offsets = deltas + 2 * segments;
            for (std::uint32_t s = 0; s < segments; ++s) {
                // Segments are sorted by their end, so the first one ending at or after the
                // character decides. If it starts later, the character lies in a gap and has no
                // glyph.
                if (ch > b_.u16(ends + 2 * s)) continue;
                const std::uint32_t start = b_.u16(starts + 2 * s);
                if (ch < start) return std::nullopt;
                const std::uint32_t offset = b_.u16(offsets + 2 * s);
                std::uint32_t glyph = static_cast<std::uint32_t>(ch);
                if (offset != 0) {
                    // The offset counts in bytes from the place of the offset word itself, not
                    // from the start of the table.
                    glyph = b_.u16(offsets + 2 * s + offset + 2 * (ch - start));
                    if (glyph == 0) return std::nullopt;
                }
                // The delta is added modulo 65536, which lets it act as a negative number: 65 +
                // 65476 = 65541, which gives glyph 5.
                return (glyph + b_.u16(deltas + 2 * s)) & 0xFFFF;
            }
        }
        return std::nullopt;
    }

    // The outline of a glyph as closed polygons of on-curve points; nothing when
    // it is not a simple glyph of straight lines.
    std::optional<std::vector<std::vector<Point>>> outline(std::uint32_t glyph) {
        const bool longOffsets = b_.s16(table_["head"] + 50) == 1;
        const std::size_t loca = table_["loca"];
        // Short offsets are stored halved, hence the doubling. The next glyph's entry marks where
        // this one ends.
        const std::size_t from = longOffsets ? b_.u32(loca + 4 * glyph) : 2 * b_.u16(loca + 2 * glyph);
        const std::size_t to = longOffsets ? b_.u32(loca + 4 * glyph + 4) : 2 * b_.u16(loca + 2 * glyph + 2);
        std::vector<std::vector<Point>> contours;
        if (to == from) return contours;  // a blank
        const std::size_t at = table_["glyf"] + from;
        const std::int32_t count = b_.s16(at);
        // A negative count marks a glyph composed of others.
        if (count < 0) return std::nullopt;
        std::vector<std::uint32_t> ends;
        for (std::int32_t c = 0; c < count; ++c) ends.push_back(b_.u16(at + 10 + 2 * static_cast<std::size_t>(c)));
        // Each entry is the index of a contour's last point, so the last entry plus one is the
        // number of points.
        const std::uint32_t points = ends.empty() ? 0 : ends.back() + 1;
        std::size_t p = at + 10 + 2 * static_cast<std::size_t>(count);
        p += 2 + b_.u16(p);  // the instructions
        std::vector<std::uint32_t> flags;
        while (flags.size() < points && b_.ok) {
            const std::uint32_t flag = b_.u8(p++);
            flags.push_back(flag);
            // Bit 8 means that the next byte tells how many more times this flag applies.
            if (flag & 8)
                for (std::uint32_t r = b_.u8(p++); r > 0; --r) flags.push_back(flag);
        }
        std::vector<Point> all(points);
        // Coordinates are steps from the previous point. With the short bit set, one byte holds
        // the size and the other bit its sign: 200 is +200 with it, -200 without. With the short
        // bit clear, the other bit means no change and no bytes; otherwise a signed word follows.
        auto coordinates = [&](bool isX) {
            const std::uint32_t shortBit = isX ? 2 : 4, sameBit = isX ? 16 : 32;
            int value = 0;
            for (std::uint32_t i = 0; i < points; ++i) {
                const std::uint32_t flag = flags[i];
                if (flag & shortBit) {
                    const int delta = static_cast<int>(b_.u8(p++));
                    value += (flag & sameBit) ? delta : -delta;
                } else if (!(flag & sameBit)) {
                    value += b_.s16(p);
                    p += 2;
                }
                (isX ? all[i].x : all[i].y) = value;
            }
        };
        // Must come before the coordinates are read, which index `flags` for each point.
        if (flags.size() < points) return std::nullopt;
        // All x steps are stored before the y steps, and both calls advance the same `p`, so the
        // order matters.
        coordinates(true);
        coordinates(false);
        std::uint32_t first = 0;
        for (std::uint32_t end : ends) {
            std::vector<Point> contour;
            for (std::uint32_t i = first; i <= end && i < points; ++i) {
                if (!(flags[i] & 1)) return std::nullopt;  // a curve
                contour.push_back(all[i]);
            }
            contours.push_back(contour);
            first = end + 1;
        }
        if (!b_.ok) return std::nullopt;
        return contours;
    }

private:
    Bytes b_;
    std::map<std::string, std::size_t> table_;
};

// Non-zero winding of the polygons around a point (in font units).
bool Inside(const std::vector<std::vector<Point>>& contours, double x, double y) {
    int winding = 0;
    for (const auto& contour : contours)
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const Point a = contour[i], b = contour[(i + 1) % contour.size()];
            // Skips edges that do not cross the height y. This drops horizontal edges, so the
            // division below is never by zero, and a corner shared by two edges is not counted
            // twice.
            if ((a.y <= y) == (b.y <= y)) continue;
            const double crossX = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            // Only crossings to the right count, +1 upwards and -1 downwards, so a hole drawn the
            // opposite way cancels the shape around it.
            if (crossX > x) winding += b.y > a.y ? 1 : -1;
        }
    return winding != 0;
}

}  // namespace

namespace {

Rows ReadGlyph(char32_t ch) {
    static TrueType font = [] {
        std::ifstream in(GRUMWOLD_VGA_FONT, std::ios::binary);
        return TrueType{{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
    }();
    static const bool usable = font.usable();
    // EXPECT and a return, because gtest's ASSERT macros cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(usable) << "cannot read " << GRUMWOLD_VGA_FONT << " as a font of 16 dots to the em";
    if (!usable) return Rows{};
    const auto glyph = font.glyphIndex(ch);
    EXPECT_TRUE(glyph) << "the font file has no glyph for U+" << std::hex << std::uppercase
                       << static_cast<std::uint32_t>(ch);
    if (!glyph) return Rows{};
    const auto contours = font.outline(*glyph);
    EXPECT_TRUE(contours) << "the glyph for U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(ch)
                          << " is not an outline of straight lines";
    if (!contours) return Rows{};
    // Font y grows upwards and rows downwards: row 0 is sampled at y = 1150, row 11 at 50 and row
    // 12, below the baseline, at -50. The leftmost dot is bit 8.
    Rows rows{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 9; ++x)
            if (Inside(*contours, (x + 0.5) * kUnitsPerDot, (kAscentDots - y - 0.5) * kUnitsPerDot))
                rows[static_cast<std::size_t>(y)] |= static_cast<std::uint16_t>(1u << (8 - x));
    return rows;
}

}  // namespace

Rows GlyphFor(char32_t ch) {
    // The window's tests ask for a glyph at every dot they look at, so each is
    // read from the file once.
    static std::map<char32_t, Rows> read;
    if (const auto known = read.find(ch); known != read.end()) return known->second;
    const Rows rows = ReadGlyph(ch);
    // Blank rows from a failed read must not be cached, or a later test would get them without any
    // failure of its own.
    if (!::testing::Test::HasFailure()) read.emplace(ch, rows);
    return rows;
}

}  // namespace grumwold::font_file
