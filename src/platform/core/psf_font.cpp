/*
 * Reads a PSF font from memory and works out which of its glyphs shows each code page 437 code.
 * ParsePsf tells the two versions apart by their first bytes, then copies the glyph bitmaps and,
 * if the flags announce one, the character table behind them. Glyphs must be read before the
 * table, because the table readers take the number of entries from them. Cp437GlyphOrder then
 * searches the finished font.
 */
#include "platform/core/psf_font.hpp"

#include <cstddef>

#include "console/cp437.hpp"

namespace grumwold {

namespace {

constexpr std::uint32_t kPsf2Magic = 0x864AB572u;
constexpr std::uint32_t kPsf2HasTable = 1;
constexpr int kPsf1Mode512 = 0x01;
constexpr int kPsf1ModeHasTable = 0x02;
constexpr int kPsf1ModeHasSeq = 0x04;

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

bool ReadGlyphs(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t count, std::size_t glyphBytes,
                PsfFont& font) {
    // Dividing the bytes left by the glyph size avoids a product that could overflow, and the
    // tests before it rule out a zero divisor and a start past the end. 4096 bytes left at 16 a
    // glyph are just enough for 256. Bytes left over are allowed, as the table follows there.
    if (glyphBytes == 0 || count == 0 || count > 65536 || at > bytes.size() || (bytes.size() - at) / glyphBytes < count)
        return false;
    for (std::size_t g = 0; g < count; ++g) {
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(at + g * glyphBytes);
        font.glyphs.emplace_back(first, first + static_cast<std::ptrdiff_t>(glyphBytes));
    }
    return true;
}

// PSF1 table: per glyph, 16-bit characters up to 0xFFFF; 0xFFFE starts the
// glyph's character sequences, which are not single characters and are skipped.
bool ReadPsf1Table(const std::vector<std::uint8_t>& bytes, std::size_t at, PsfFont& font) {
    font.unicode.assign(font.glyphs.size(), {});
    for (auto& chars : font.unicode) {
        // Reset for each glyph: once its sequences start, the rest of its entry is read only to
        // find the end mark.
        bool inSequences = false;
        for (;;) {
            if (at + 2 > bytes.size()) return false;
            const auto v = static_cast<char32_t>(bytes[at] | bytes[at + 1] << 8);
            at += 2;
            if (v == 0xFFFF) break;
            if (v == 0xFFFE)
                inSequences = true;
            else if (!inSequences)
                chars.push_back(v);
        }
    }
    return true;
}

// One UTF-8 character at `at`; 0xFFFFFFFF for a malformed one.
char32_t ReadUtf8(const std::vector<std::uint8_t>& b, std::size_t& at) {
    // `at` must lie inside the bytes on entry and is left behind the character, so the caller can
    // go on from there.
    const std::uint8_t lead = b[at++];
    int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0) return 0xFFFFFFFFu;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // bytes more. E2 95 90 gives 2, then 0x95, then 0x2550.
    char32_t c = more == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> more));
    for (; more > 0; --more) {
        if (at >= b.size() || (b[at] & 0xC0) != 0x80) return 0xFFFFFFFFu;
        c = c << 6 | (b[at++] & 0x3Fu);
    }
    return c;
}

// PSF2 table: per glyph, UTF-8 characters up to 0xFF; 0xFE starts sequences.
bool ReadPsf2Table(const std::vector<std::uint8_t>& bytes, std::size_t at, PsfFont& font) {
    font.unicode.assign(font.glyphs.size(), {});
    for (auto& chars : font.unicode) {
        bool inSequences = false;
        for (;;) {
            if (at >= bytes.size()) return false;
            // 0xFF and 0xFE never occur in UTF-8, so both marks can be tested before a character
            // is decoded.
            if (bytes[at] == 0xFF) {
                ++at;
                break;
            }
            if (bytes[at] == 0xFE) {
                inSequences = true;
                ++at;
                continue;
            }
            // Characters inside sequences are decoded as well, to step over them and to refuse
            // malformed ones.
            const char32_t c = ReadUtf8(bytes, at);
            if (c == 0xFFFFFFFFu) return false;
            if (!inSequences) chars.push_back(c);
        }
    }
    return true;
}

}  // namespace

std::optional<PsfFont> ParsePsf(const std::vector<std::uint8_t>& bytes) {
    PsfFont font;
    if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) {
        const int mode = bytes[2];
        font.width = 8;
        font.height = bytes[3];
        font.bytesPerRow = 1;
        const std::size_t count = (mode & kPsf1Mode512) ? 512 : 256;
        // Rows are one byte wide, so the height is also the glyph's size in bytes; a height of 0
        // is refused by ReadGlyphs.
        if (!ReadGlyphs(bytes, 4, count, static_cast<std::size_t>(font.height), font)) return std::nullopt;
        if ((mode & (kPsf1ModeHasTable | kPsf1ModeHasSeq)) &&
            !ReadPsf1Table(bytes, 4 + count * static_cast<std::size_t>(font.height), font))
            return std::nullopt;
        return font;
    }
    // 32 bytes cover all the header fields read below, the last of which starts at 28.
    if (bytes.size() >= 32 && Le32(bytes, 0) == kPsf2Magic) {
        const std::uint32_t headerSize = Le32(bytes, 8);
        const std::uint32_t flags = Le32(bytes, 12);
        const std::uint32_t count = Le32(bytes, 16);
        const std::uint32_t glyphBytes = Le32(bytes, 20);
        const std::uint32_t height = Le32(bytes, 24);
        const std::uint32_t width = Le32(bytes, 28);
        if (width == 0 || width > 64 || height == 0 || height > 64) return std::nullopt;
        font.width = static_cast<int>(width);
        font.height = static_cast<int>(height);
        // Rows are padded to whole bytes: a width of 9 takes 2.
        font.bytesPerRow = static_cast<int>((width + 7) / 8);
        if (glyphBytes != height * static_cast<std::uint32_t>(font.bytesPerRow)) return std::nullopt;
        // Glyphs start where the header says it ends, which need not be at 32.
        if (!ReadGlyphs(bytes, headerSize, count, glyphBytes, font)) return std::nullopt;
        if ((flags & kPsf2HasTable) && !ReadPsf2Table(bytes, headerSize + std::size_t{count} * glyphBytes, font))
            return std::nullopt;
        return font;
    }
    return std::nullopt;
}

std::vector<int> Cp437GlyphOrder(const PsfFont& font, std::vector<int>& missing) {
    // -1 marks a code without a glyph; such codes also go into `missing`, which is emptied first.
    std::vector<int> order(256, -1);
    missing.clear();
    for (int code = 0; code < 256; ++code) {
        if (font.unicode.empty()) {
            if (static_cast<std::size_t>(code) < font.glyphs.size()) order[static_cast<std::size_t>(code)] = code;
        } else {
            const char32_t wanted = Cp437ToUnicode(code);
            // The first glyph that shows the character wins. The break leaves only the inner loop;
            // the test of order in this loop's condition ends the search.
            for (std::size_t g = 0; g < font.unicode.size() && order[static_cast<std::size_t>(code)] < 0; ++g)
                for (char32_t c : font.unicode[g])
                    if (c == wanted) {
                        order[static_cast<std::size_t>(code)] = static_cast<int>(g);
                        break;
                    }
        }
        if (order[static_cast<std::size_t>(code)] < 0) missing.push_back(code);
    }
    return order;
}

}  // namespace grumwold
