#include "picture/font_file.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>

namespace grumwold::font_file {

namespace {

// A PSF version 1 file with a Unicode table: 4 header bytes (0x36 0x04, mode,
// glyph height), the glyphs, then per glyph 16-bit characters ended by 0xFFFF.
struct File {
    bool ok = false;
    std::vector<Rows> glyphs;
    std::map<char32_t, std::size_t> glyphOf;
};

File Load() {
    File file;
    gzFile in = gzopen(GRUMWOLD_SCREEN_FONT, "rb");
    if (!in) return file;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    for (int n; (n = gzread(in, buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    gzclose(in);
    if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04 || bytes[3] != 16) return file;
    const std::size_t count = (bytes[2] & 1) ? 512 : 256;
    std::size_t at = 4;
    for (std::size_t g = 0; g < count; ++g, at += 16) {
        if (at + 16 > bytes.size()) return file;
        Rows rows{};
        std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 16),
                  rows.begin());
        file.glyphs.push_back(rows);
    }
    for (std::size_t g = 0; g < count && at + 2 <= bytes.size(); ++g) {
        bool sequences = false;
        while (at + 2 <= bytes.size()) {
            const char32_t v = static_cast<char32_t>(bytes[at] | bytes[at + 1] << 8);
            at += 2;
            if (v == 0xFFFF) break;
            if (v == 0xFFFE) sequences = true;
            if (!sequences) file.glyphOf.emplace(v, g);
        }
    }
    file.ok = true;
    return file;
}

}  // namespace

Rows GlyphFor(char32_t ch) {
    static const File file = Load();
    EXPECT_TRUE(file.ok) << "cannot read " << GRUMWOLD_SCREEN_FONT;
    const auto found = file.glyphOf.find(ch);
    EXPECT_NE(found, file.glyphOf.end()) << "the font file has no glyph for U+" << std::hex << std::uppercase
                                         << static_cast<std::uint32_t>(ch);
    if (!file.ok || found == file.glyphOf.end()) return Rows{};
    return file.glyphs[found->second];
}

}  // namespace grumwold::font_file
