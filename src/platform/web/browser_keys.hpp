#pragma once
// The keys of a browser's keydown event as the PC keyboard gives them to the
// console: one character in code page 437, or character 0 and a scan code.
#include <string>
#include <string_view>

#include "console/keys.hpp"
#include "platform/core/keys/play_keys.hpp"

namespace grumwold {

// What a keydown event says: KeyboardEvent.code (the key's place), .key (what
// it means under the layout in force) and the modifiers held.
struct BrowserKey {
    std::string_view code;
    std::string_view key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

namespace page {
// A keydown event as the page writes it into the module's memory: code and
// key as UTF-8, each ended by a zero, and the modifiers held.
inline constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8;
struct KeyEvent {
    char code[32];
    char key[32];
    int modifiers;
    int pad;  // the button of a pad in the standard layout that gave it; -1 for a keyboard's key
};
}  // namespace page

// The key such an event says (its texts are the event's own: valid while it
// lives; a text without its zero ends at the end of its buffer).
BrowserKey BrowserKeyOf(const page::KeyEvent& event);

// Whether the browser keeps a key for itself (its default action stays):
// reload, its tools, the system's shortcuts and Ctrl with a letter (only
// Ctrl+C is the game's), Ctrl with "-" and "=" (zoom). The page asks this of
// every key it is given.
bool BrowserKeeps(const BrowserKey& key);

// The PC key text of a key pressed in the page, or the empty text when the game
// does not take it (a modifier alone, a dead key, a character outside code
// page 437, a key the browser keeps).
KeyText PcKeyOf(const BrowserKey& key);

// A button of a pad in the browser's standard layout, by its index there
// (0 A, 1 B, 2 X, 3 Y, 4 and 5 the shoulders, 8 Back, 9 Start, 12-15 the
// d-pad); None for another.
PadButton StandardPadButton(int index);

// The name of the key of a keydown event, as the player's keys name it, or
// why it cannot be chosen for jump or stand: a key the browser keeps, one
// with Ctrl, Alt or Meta held, one with no name, one the game or the page
// keeps for itself (ReadKeyList's refusals). `padIndex` >= 0: that button of
// a pad instead.
struct ChosenKeyName {
    std::string name;  // empty when refused
    std::string why;
};
ChosenKeyName NameToChoose(const BrowserKey& key, int padIndex);

}  // namespace grumwold
