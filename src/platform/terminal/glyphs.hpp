#pragma once
// What each code page 437 code looks like on a terminal: its Unicode glyph in
// a UTF-8 locale, a plain ASCII look-alike otherwise. Never a control
// character: a typed control code shows as its glyph and never reaches the
// terminal as a control byte.
#include <string>

namespace grumwold {

// The printable ASCII character that best resembles a code's glyph.
char AsciiLookalike(int code);

// The character shown for a code: its code page 437 glyph when the terminal
// takes Unicode, else its ASCII look-alike.
char32_t DisplayGlyph(int code, bool unicode);

// The same as UTF-8 (unicode) or as one ASCII byte.
std::string DisplayGlyphText(int code, bool unicode);

}  // namespace grumwold
