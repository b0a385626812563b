#pragma once
// A PC screen font file (PSF version 1 or 2, already uncompressed): its glyph
// bitmaps and, when it carries one, its table of the Unicode characters each
// glyph shows. Read by the build to make the screen font's data.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace grumwold {

struct PsfFont {
    int width = 0;   // dots per glyph row
    int height = 0;  // glyph rows
    int bytesPerRow = 0;
    std::vector<std::vector<std::uint8_t>> glyphs;  // each: height * bytesPerRow bytes
    std::vector<std::vector<char32_t>> unicode;     // per glyph; empty when the file has no table
};

// Parses the bytes of a PSF file; nothing on a malformed or truncated file.
std::optional<PsfFont> ParsePsf(const std::vector<std::uint8_t>& bytes);

// The glyph for each code page 437 code (0-255): through the font's Unicode
// table when it has one, otherwise the font's own order. Codes that no glyph
// shows are listed in `missing`.
std::vector<int> Cp437GlyphOrder(const PsfFont& font, std::vector<int>& missing);

}  // namespace grumwold
