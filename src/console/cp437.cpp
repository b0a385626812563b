/*
 * Translates between code page 437 and Unicode through one 256-entry table, indexed by code one
 * way and searched for the character the other way. Cp437ToUtf8 chains the lookup with the UTF-8
 * encoder. Code 0 does not survive a round trip: it shows as a blank, which comes back as 32.
 */
#include "console/cp437.hpp"

#include <array>

namespace grumwold {

namespace {

// Code page 437 as Unicode. Code 0 shows as a blank; 1-31 and 127 are the PC's
// picture glyphs, as they appear on its text screen.
// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

}  // namespace

// The mask keeps every int inside the table: 256 reads entry 0 and -1 reads entry 255.
char32_t Cp437ToUnicode(int code) { return kGlyphs[static_cast<std::size_t>(code & 0xFF)]; }

// The character's size picks one to four bytes: the first carries the length mark and the top
// bits, each later one 0x80 plus six bits. U+2588, the solid block, takes the three-byte branch
// and gives 0xE2, 0x96, 0x88.
std::string Utf8Encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string Cp437ToUtf8(int code) { return Utf8Encode(Cp437ToUnicode(code)); }

int UnicodeToCp437(char32_t ch) {
    // Printable ASCII is itself; control characters are not typed glyphs.
    if (ch >= 0x20 && ch < 0x7F) return static_cast<int>(ch);
    // Saves the searches: no table entry holds a control character, so they would end in -1 as
    // well.
    if (ch < 0x20 || ch == 0x7F) return -1;
    // Codes 32-126 were answered above, so the search starts at 128; U+00C9 is found at 144. A
    // no-break space matches the last entry and gives 255, not 32.
    for (int code = 128; code < 256; ++code) {
        if (kGlyphs[static_cast<std::size_t>(code)] == ch) return code;
    }
    // The picture glyphs of 1-31 and 127, when typed as Unicode, are those codes.
    for (int code = 1; code < 32; ++code) {
        if (kGlyphs[static_cast<std::size_t>(code)] == ch) return code;
    }
    // 127 lies between the two searched ranges, so its glyph needs a test of its own.
    if (ch == U'⌂') return 127;
    return -1;
}

}  // namespace grumwold
