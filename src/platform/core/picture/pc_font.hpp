#pragma once
// The screen font: the VGA's ROM glyphs, 16 rows of 9 dots for each code page
// 437 code, the leftmost dot in bit 8 and the ninth column in bit 0. Made by the
// build from the VGA font of Debian's fonts-pc.
#include <array>
#include <cstdint>

namespace grumwold {

inline constexpr int kGlyphWidth = 9;
inline constexpr int kGlyphHeight = 16;

using Glyph = std::array<std::uint16_t, kGlyphHeight>;

extern const std::array<Glyph, 256> kPcFont;

}  // namespace grumwold
