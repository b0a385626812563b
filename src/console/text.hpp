#pragma once
// Screen texts are sequences of code page 437 codes, one byte a cell.
#include <string>

namespace grumwold {

using Text = std::string;

// A text of one character given by its code (0-255).
inline Text CharText(int code) { return Text(1, static_cast<char>(static_cast<unsigned char>(code))); }

// A text of n copies of the character with the given code; nothing for n <= 0.
inline Text RepeatText(int n, int code) {
    return n > 0 ? Text(static_cast<std::size_t>(n), static_cast<char>(static_cast<unsigned char>(code))) : Text();
}

inline int CodeAt(const Text& text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

}  // namespace grumwold
