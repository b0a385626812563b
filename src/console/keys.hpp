#pragma once
// Key texts: empty (no key), one character, or character 0 followed by a PC scan
// code for keys that have no character.
#include <string>

namespace grumwold {

using KeyText = std::string;

namespace scan {
inline constexpr int kF1 = 59, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr int kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77;
inline constexpr int kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
inline constexpr int kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPageDown = 118;
inline constexpr int kCtrlHome = 119, kCtrlPageUp = 132;
inline constexpr int kAlt1 = 120;  // Alt+1 .. Alt+0 are 120-129
}  // namespace scan

inline constexpr int kEnterCode = 13, kBackspaceCode = 8, kTabCode = 9, kEscCode = 27;
inline constexpr int kCtrlCCode = 3;

// Key text of a key with a character (code 0-255).
inline KeyText CharKey(int code) { return KeyText(1, static_cast<char>(static_cast<unsigned char>(code))); }

// Key text of a key without a character: character 0, then its scan code.
inline KeyText ScanKey(int scanCode) {
    KeyText key(2, '\0');
    key[1] = static_cast<char>(static_cast<unsigned char>(scanCode));
    return key;
}

// Ctrl+Break: the PC puts character 0 with scan code 0 in the buffer.
inline KeyText CtrlBreakKey() { return ScanKey(0); }

inline bool IsScanKey(const KeyText& key) { return key.size() == 2 && key[0] == '\0'; }
inline int ScanCodeOf(const KeyText& key) { return static_cast<unsigned char>(key[1]); }

}  // namespace grumwold
