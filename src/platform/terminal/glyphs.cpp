#include "platform/terminal/glyphs.hpp"

#include <string_view>

#include "console/cp437.hpp"

namespace grumwold {

namespace {

// Codes 0-31: the PC's picture glyphs (faces, suits, notes, arrows).
constexpr std::string_view kLow = " @@v+++*#o#oodd*><|!PS_|^v><L-^v";
// Codes 128-255, a row of 16 per line: accented letters as their letter, box
// drawing as lines and corners, blocks as "#", Greek and mathematical signs by
// their shape.
constexpr std::string_view kHigh =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_##\""
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";

static_assert(kLow.size() == 32);
static_assert(kHigh.size() == 128);

}  // namespace

char AsciiLookalike(int code) {
    code &= 0xFF;
    if (code < 32) return kLow[static_cast<std::size_t>(code)];
    if (code == 127) return '^';  // the house glyph
    if (code < 127) return static_cast<char>(code);
    return kHigh[static_cast<std::size_t>(code - 128)];
}

char32_t DisplayGlyph(int code, bool unicode) {
    if (!unicode) return static_cast<unsigned char>(AsciiLookalike(code));
    const char32_t glyph = Cp437ToUnicode(code);
    return glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0) ? U' ' : glyph;
}

std::string DisplayGlyphText(int code, bool unicode) { return Utf8Encode(DisplayGlyph(code, unicode)); }

}  // namespace grumwold
