#pragma once
// The screen font read straight from the VGA font file (a TrueType file whose
// outlines are the ROM's dots), apart from the build's own tool and FreeType, so
// that the picture is checked against the file itself.
#include <array>
#include <cstdint>

namespace grumwold::font_file {

// 16 scan lines of the 9 dot columns of a cell; bit 8 is the leftmost dot and
// bit 0 the ninth column.
using Rows = std::array<std::uint16_t, 16>;

// Whether dot `x` (0-8) is set in a scan line.
inline bool Dot(std::uint16_t line, int x) { return ((line >> (8 - x)) & 1) != 0; }

// The dots of the file's glyph for `ch`; fails the calling test when the file
// cannot be read or has no such glyph.
Rows GlyphFor(char32_t ch);

}  // namespace grumwold::font_file
