#pragma once
// The PC keyboard's key texts, for a host that reads physical keys: each key
// of the PC with Shift, Ctrl or Alt held, Alt and Ctrl with a character key,
// and a typed character as its code page 437 key. A host maps its own key ids
// onto PcKey and gets the same texts a PC would put in its keyboard buffer.
#include "console/keys.hpp"

namespace grumwold {

// The PC's keys that are not typed as a character of their own (or that have
// forms that are not), in the order of their table.
// clang-format off
enum class PcKey {
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Enter, Backspace, Tab, Esc,
    Pause,  // with Ctrl: Break
};
// clang-format on

struct PcModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The key text of one of those keys. The PC reports one modifier: Ctrl wins
// over Alt, Alt over Shift. Empty where the PC puts nothing in the buffer
// (Pause on its own, which only halts the machine).
KeyText PcKeyText(PcKey key, PcModifiers held);

// The scan code of Alt with a key typed as an ASCII character (a letter in
// either case, a digit, "-", "=" and the punctuation of the letter rows), or 0
// when the PC has none.
int AltScanCode(unsigned char ch);

// Ctrl with a character key, by the character the key types unshifted: the
// letters give the control codes 1-26, "[", "\" and "]" give 27-29, "6" gives
// 30 and "-" 31; "2" gives character 0 with scan code 3. Empty for the rest.
KeyText CtrlKeyText(unsigned char ch);

// A character typed on the host (any modifier already applied) as the key of
// its code page 437 code; empty when the code page has no such character.
KeyText TypedKeyText(char32_t ch);

// Whether a key text is one the PC's keyboard buffer can hold: a character
// 1-255, or character 0 with the scan code of a key (and modifier) above.
bool IsPcKeyText(const KeyText& key);

}  // namespace grumwold
