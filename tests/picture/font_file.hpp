#pragma once
// The screen font read straight from Debian's font file, apart from the build's
// own reader, so that the picture is checked against the file's bits.
#include <array>
#include <cstdint>
#include <vector>

namespace grumwold::font_file {

using Rows = std::array<std::uint8_t, 16>;

// The rows of the glyph the file's Unicode table gives for `ch`; fails the
// calling test when the file cannot be read or has no such glyph.
Rows GlyphFor(char32_t ch);

}  // namespace grumwold::font_file
