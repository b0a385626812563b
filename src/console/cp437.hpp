#pragma once
// The code page 437 glyphs as Unicode, all 256 codes: 1-31 and 127 have their
// picture glyphs, so a control character typed at a prompt shows as a glyph.
#include <string>

namespace grumwold {

char32_t Cp437ToUnicode(int code);
std::string Cp437ToUtf8(int code);
// One Unicode character as UTF-8.
std::string Utf8Encode(char32_t ch);

// The code of a Unicode character in code page 437, or -1 when it has none.
int UnicodeToCp437(char32_t ch);

}  // namespace grumwold
