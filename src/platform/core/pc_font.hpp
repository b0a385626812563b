#pragma once
// The screen font: 16 rows of 8 dots for each code page 437 code, the leftmost
// dot in the high bit. Made by the build from Debian's Linux console font.
#include <array>
#include <cstdint>

namespace grumwold {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

using Glyph = std::array<std::uint8_t, kGlyphHeight>;

extern const std::array<Glyph, 256> kPcFont;

}  // namespace grumwold
