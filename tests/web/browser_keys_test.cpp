// The browser's keydown events as the PC's key texts.
#include "platform/web/browser_keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace grumwold {
namespace {

// Puts a key text into words, so that a failed comparison prints numbers instead of raw bytes that
// may not be printable.
std::string Shown(const KeyText& key) {
    if (key.empty()) return "(nothing)";
    // Tested before the bytes are listed, so that a scan key and a character with the same number
    // read differently: Shift+Tab is expected as "scan 15", not "char 15 ".
    if (IsScanKey(key)) return "scan " + std::to_string(ScanCodeOf(key));
    std::string shown;
    // The cast matters where char is signed: byte 130 would otherwise be printed as -126.
    for (char c : key) shown += "char " + std::to_string(static_cast<unsigned char>(c)) + " ";
    return shown;
}

// One keydown and the key text it must become. The event gives the code of the physical key, the
// value the layout makes of it, then shift, ctrl, alt and meta; flags left out stand for modifiers
// that are not held.
struct Case {
    const char* what;
    BrowserKey event;
    KeyText text;
};

// Compares the two descriptions, not the texts themselves. A mismatch is reported with the row's
// name and does not stop the loop, so one run shows every wrong row of a table.
void Check(const Case& c) { EXPECT_EQ(Shown(PcKeyOf(c.event)), Shown(c.text)) << c.what; }

TEST(BrowserKeys, TheKeysOfTheGameAndTheLineInput) {
    // Some rows differ only in a modifier, and that is their point: Tab is character 9 but
    // Shift+Tab is scan code 15, and Ctrl gives the arrows left and right codes of their own while
    // Shift leaves Left as it was. Ctrl+C must give the same code for "c" and "C", because Caps
    // Lock changes the value the browser reports.
    const Case cases[] = {
        {"SPACE", {"Space", " "}, CharKey(32)},
        {"a digit of the speed menu", {"Digit3", "3"}, CharKey('3')},
        {"s", {"KeyS", "s"}, CharKey('s')},
        {"P with Shift", {"KeyP", "P", true}, CharKey('P')},
        {"Enter", {"Enter", "Enter"}, CharKey(13)},
        {"the keypad's Enter", {"NumpadEnter", "Enter"}, CharKey(13)},
        {"Backspace", {"Backspace", "Backspace"}, CharKey(8)},
        {"Tab", {"Tab", "Tab"}, CharKey(9)},
        {"Shift+Tab", {"Tab", "Tab", true}, ScanKey(15)},
        {"Esc", {"Escape", "Escape"}, CharKey(27)},
        {"Left", {"ArrowLeft", "ArrowLeft"}, ScanKey(scan::kLeft)},
        {"Right", {"ArrowRight", "ArrowRight"}, ScanKey(scan::kRight)},
        {"Up", {"ArrowUp", "ArrowUp"}, ScanKey(scan::kUp)},
        {"Down", {"ArrowDown", "ArrowDown"}, ScanKey(scan::kDown)},
        {"Home", {"Home", "Home"}, ScanKey(scan::kHome)},
        {"End", {"End", "End"}, ScanKey(scan::kEnd)},
        {"Page Up", {"PageUp", "PageUp"}, ScanKey(scan::kPageUp)},
        {"Page Down", {"PageDown", "PageDown"}, ScanKey(scan::kPageDown)},
        {"Insert", {"Insert", "Insert"}, ScanKey(scan::kInsert)},
        {"Delete", {"Delete", "Delete"}, ScanKey(scan::kDelete)},
        {"Ctrl+Left", {"ArrowLeft", "ArrowLeft", false, true}, ScanKey(scan::kCtrlLeft)},
        {"Ctrl+Right", {"ArrowRight", "ArrowRight", false, true}, ScanKey(scan::kCtrlRight)},
        {"Ctrl+End", {"End", "End", false, true}, ScanKey(scan::kCtrlEnd)},
        {"Ctrl+Home", {"Home", "Home", false, true}, ScanKey(scan::kCtrlHome)},
        {"Ctrl+Page Up", {"PageUp", "PageUp", false, true}, ScanKey(scan::kCtrlPageUp)},
        {"Ctrl+Page Down", {"PageDown", "PageDown", false, true}, ScanKey(scan::kCtrlPageDown)},
        {"Shift does not change Left", {"ArrowLeft", "ArrowLeft", true}, ScanKey(scan::kLeft)},
        {"F1", {"F1", "F1"}, ScanKey(scan::kF1)},
        {"F10", {"F10", "F10"}, ScanKey(scan::kF10)},
        {"F11", {"F11", "F11"}, ScanKey(scan::kF11)},
        {"Ctrl+C, the break while typing", {"KeyC", "c", false, true}, CharKey(kCtrlCCode)},
        {"Ctrl+C with Caps Lock", {"KeyC", "C", false, true}, CharKey(kCtrlCCode)},
        {"Ctrl+Pause, the break", {"Pause", "Pause", false, true}, CtrlBreakKey()},
        {"Ctrl+Pause reported as Cancel", {"Pause", "Cancel", false, true}, CtrlBreakKey()},
    };
    for (const Case& c : cases) Check(c);
}

TEST(BrowserKeys, NumLockDecidesWhatTheKeypadGives) {
    // The first two rows have the same code, Numpad4, and differ only in the key value, so the
    // value must decide here. A mapping by code alone could not pass both.
    const Case cases[] = {
        {"keypad 4 with Num Lock", {"Numpad4", "4"}, CharKey('4')},
        {"keypad 4 without Num Lock", {"Numpad4", "ArrowLeft"}, ScanKey(scan::kLeft)},
        {"keypad 7 without Num Lock", {"Numpad7", "Home"}, ScanKey(scan::kHome)},
        {"keypad decimal point without Num Lock", {"NumpadDecimal", "Delete"}, ScanKey(scan::kDelete)},
    };
    for (const Case& c : cases) Check(c);
}

TEST(BrowserKeys, TypedCharactersInCodePage437Only) {
    // The values are UTF-8 and the results code page 437. C3 A9 decodes to (3 << 6) + 0x29 = 0xE9,
    // e acute, which the code page has at 130. The overlong rows would decode to good characters
    // if the length were not checked: C1 A1 gives (1 << 6) + 0x21 = 0x61, the letter a, and E0 83
    // A9 gives 0xE9 again. In the last row Ctrl and Alt are held together with a printable value,
    // which must win over the Alt scan codes.
    const Case cases[] = {
        {"e acute (130)", {"KeyE", "\xC3\xA9"}, CharKey(130)},
        {"pound sign (156)", {"Digit3", "\xC2\xA3", true}, CharKey(156)},
        {"German sharp s (225)", {"Minus", "\xC3\x9F"}, CharKey(225)},
        {"Greek small pi (227)", {"KeyP", "\xCF\x80"}, CharKey(227)},
        {"the euro sign has no code", {"KeyE", "\xE2\x82\xAC"}, KeyText()},
        {"a Cyrillic letter has no code", {"KeyF", "\xD0\xB0"}, KeyText()},
        {"an emoji has no code", {"KeyA", "\xF0\x9F\x98\x80"}, KeyText()},
        {"an overlong a is no character", {"KeyA", "\xC1\xA1"}, KeyText()},
        {"an overlong e acute is no character", {"KeyE", "\xE0\x83\xA9"}, KeyText()},
        {"two characters are not one", {"KeyE", "e\xC3\xA9"}, KeyText()},
        {"AltGr as Ctrl+Alt types its character", {"KeyQ", "@", false, true, true}, CharKey('@')},
    };
    for (const Case& c : cases) Check(c);
}

TEST(BrowserKeys, AltGivesThePcScanCodesByThePlaceOfTheKey) {
    // The numbers run along each row of the keyboard: Q is 16 and P, nine places on, 25; A is 30
    // and L, eight on, 38; Z is 44 and M, six on, 50. The digit 0 stands after 9, hence kAlt1 + 9.
    // The row where KeyZ types y must still give 44; going by the typed letter would give 21, the
    // place of Y.
    const Case cases[] = {
        {"Alt+Q", {"KeyQ", "q", false, false, true}, ScanKey(16)},
        {"Alt+P", {"KeyP", "p", false, false, true}, ScanKey(25)},
        {"Alt+A", {"KeyA", "a", false, false, true}, ScanKey(30)},
        {"Alt+L", {"KeyL", "l", false, false, true}, ScanKey(38)},
        {"Alt+Z", {"KeyZ", "z", false, false, true}, ScanKey(44)},
        {"Alt+M", {"KeyM", "m", false, false, true}, ScanKey(50)},
        {"Alt+1", {"Digit1", "1", false, false, true}, ScanKey(scan::kAlt1)},
        {"Alt+0", {"Digit0", "0", false, false, true}, ScanKey(scan::kAlt1 + 9)},
        {"Alt+Z on a layout where the key types y", {"KeyZ", "y", false, false, true}, ScanKey(44)},
        {"Alt with a key the PC gives nothing for", {"Numpad5", "5", false, false, true}, KeyText()},
    };
    for (const Case& c : cases) Check(c);
}

TEST(BrowserKeys, WhatStaysTheBrowsers) {
    // An empty key text means that the game gets nothing. Several rows have a near twin that does
    // give a key: Ctrl+R against Ctrl+C, Pause against Ctrl+Pause. The last row holds a lead byte
    // that announces a second byte which does not follow, so the decoder must stop at the end of
    // the value.
    const Case cases[] = {
        {"Shift alone", {"ShiftLeft", "Shift", true}, KeyText()},
        {"Ctrl alone", {"ControlLeft", "Control", false, true}, KeyText()},
        {"a dead key", {"BracketLeft", "Dead"}, KeyText()},
        {"an unidentified key", {"", "Unidentified"}, KeyText()},
        {"F5 reloads", {"F5", "F5"}, KeyText()},
        {"F12 opens the browser's tools", {"F12", "F12"}, KeyText()},
        {"Ctrl+R reloads", {"KeyR", "r", false, true}, KeyText()},
        {"Ctrl+W closes the tab", {"KeyW", "w", false, true}, KeyText()},
        {"Ctrl+minus zooms", {"Minus", "-", false, true}, KeyText()},
        {"Meta with a letter", {"KeyC", "c", false, false, false, true}, KeyText()},
        {"Pause alone only halts a PC", {"Pause", "Pause"}, KeyText()},
        {"a key value of two characters", {"KeyA", "ab"}, KeyText()},
        {"a broken UTF-8 value", {"KeyA", "\xC3"}, KeyText()},
    };
    for (const Case& c : cases) Check(c);
}

// The page lets the browser act on these and takes every other key from it.
TEST(BrowserKeys, TheKeysTheBrowserKeepsAreNoneOfTheGames) {
    struct Kept {
        const char* what;
        BrowserKey event;
        bool kept;
    };
    // The rows that are not kept matter as much: if Ctrl+C, Ctrl+Pause or Ctrl+Left counted as the
    // browser's, the game would lose keys that the first test maps. The "@" row holds Ctrl as
    // well, so Ctrl alone cannot be the rule.
    const Kept cases[] = {
        {"F5", {"F5", "F5"}, true},
        {"F12", {"F12", "F12"}, true},
        {"Ctrl+R", {"KeyR", "r", false, true}, true},
        {"Ctrl+Shift+I", {"KeyI", "I", true, true}, true},
        {"Ctrl+Z on a layout where the key types y", {"KeyZ", "y", false, true}, true},
        {"Ctrl+minus", {"Minus", "-", false, true}, true},
        {"Ctrl+equals", {"Equal", "=", false, true}, true},
        {"Meta+Q", {"KeyQ", "q", false, false, false, true}, true},
        {"Ctrl+C", {"KeyC", "c", false, true}, false},
        {"Ctrl+Pause", {"Pause", "Pause", false, true}, false},
        {"Ctrl+Left", {"ArrowLeft", "ArrowLeft", false, true}, false},
        {"AltGr as Ctrl+Alt", {"KeyQ", "@", false, true, true}, false},
        {"F1", {"F1", "F1"}, false},
        {"SPACE", {"Space", " "}, false},
        {"Shift alone", {"ShiftLeft", "Shift", true}, false},
    };
    for (const Kept& c : cases) {
        EXPECT_EQ(BrowserKeeps(c.event), c.kept) << c.what;
        // What the browser keeps never reaches the game.
        if (c.kept) {
            // Checked in this direction only. The reverse does not hold: Shift alone is not kept
            // by the browser, yet it gives the game no key either.
            EXPECT_TRUE(PcKeyOf(c.event).empty()) << c.what;
        }
    }
}

// The Keys dialog's key: the name the player's keys know it by, or why it
// cannot be chosen.
TEST(BrowserKeys, TheKeyToChooseIsNamedOrRefused) {
    // A row is either a keyboard event with pad at -1, or a pad's button number with an empty
    // event.
    struct Chosen {
        const char* what;
        BrowserKey event;
        int pad;
        const char* name;  // empty: refused
        const char* why;   // a part of the refusal
    };
    // Where two reasons could apply, the rows fix which one the player reads: Ctrl+W is refused as
    // the browser's own key, though it also holds Ctrl, while Ctrl+C is refused for its modifier.
    // Shift is no ground for refusal, since "j" and "J" are separate names. P, 1, F8 and F11 are
    // refused for the use they already have.
    const Chosen cases[] = {
        {"a letter", {"KeyJ", "j"}, -1, "j", ""},
        {"a capital", {"KeyJ", "J", true}, -1, "J", ""},
        {"SPACE", {"Space", " "}, -1, "space", ""},
        {"an arrow", {"ArrowUp", "ArrowUp"}, -1, "up", ""},
        {"F2", {"F2", "F2"}, -1, "f2", ""},
        {"a comma", {"Comma", ","}, -1, "comma", ""},
        {"the pad's south button", {"", ""}, 0, "pad-a", ""},
        {"the pad's east button", {"", ""}, 1, "pad-b", ""},
        {"the pad's right shoulder", {"", ""}, 5, "pad-rb", ""},
        {"the pad's d-pad up", {"", ""}, 12, "pad-up", ""},
        {"a pad's button without a name", {"", ""}, 16, "", "cannot be chosen"},
        {"F5", {"F5", "F5"}, -1, "", "F5 is the browser's own key"},
        {"F12", {"F12", "F12"}, -1, "", "F12 is the browser's own key"},
        {"Ctrl+W", {"KeyW", "w", false, true}, -1, "", "Ctrl+W is the browser's own key"},
        {"Ctrl+C", {"KeyC", "c", false, true}, -1, "", "Ctrl, Alt or Meta"},
        {"Alt+J", {"KeyJ", "j", false, false, true}, -1, "", "Ctrl, Alt or Meta"},
        {"a character outside code page 437", {"KeyQ", "\xe2\x82\xac"}, -1, "", "cannot be chosen"},
        {"the password's key", {"KeyP", "p"}, -1, "", "password"},
        {"the speed menu's key", {"Digit1", "1"}, -1, "", "speed menu"},
        {"slow motion's key", {"F8", "F8"}, -1, "", "slow motion"},
        {"full screen's key", {"F11", "F11"}, -1, "", "full screen"},
    };
    for (const Chosen& c : cases) {
        SCOPED_TRACE(c.what);
        const ChosenKeyName chosen = NameToChoose(c.event, c.pad);
        EXPECT_EQ(chosen.name, c.name);
        // A refusal needs only to contain the expected part, so its wording may change around it.
        // An accepted key is compared with the empty string instead, because a search for an empty
        // part succeeds in any text and would let a stray reason through.
        if (*c.name == '\0') {
            EXPECT_NE(chosen.why.find(c.why), std::string::npos) << chosen.why;
        } else {
            EXPECT_EQ(chosen.why, "");
        }
    }
}

// The event as the page writes it: each modifier's bit is its own, and a text
// that fills its buffer without its zero ends at the buffer's end, never past it.
TEST(BrowserKeys, TheEventThePageWritesIsTheKey) {
    struct Read {
        int modifiers;
        BrowserKey expected;
    };
    // Each bit is tried alone, so that two swapped modifiers show up; the last row sets two at
    // once, which a comparison of the whole number with a single bit would miss.
    const Read cases[] = {
        {0, {"KeyQ", "q"}},
        {page::kShift, {"KeyQ", "q", true}},
        {page::kCtrl, {"KeyQ", "q", false, true}},
        {page::kAlt, {"KeyQ", "q", false, false, true}},
        {page::kMeta, {"KeyQ", "q", false, false, false, true}},
        {page::kShift | page::kAlt, {"KeyQ", "q", true, false, true}},
    };
    for (const Read& c : cases) {
        page::KeyEvent event{"KeyQ", "q", c.modifiers, -1};
        const BrowserKey key = BrowserKeyOf(event);
        EXPECT_EQ(key.code, c.expected.code);
        EXPECT_EQ(key.key, c.expected.key);
        // Compared as one array, so that a flag set by mistake fails the row as surely as one that
        // is missing.
        EXPECT_EQ((std::array{key.shift, key.ctrl, key.alt, key.meta}),
                  (std::array{c.expected.shift, c.expected.ctrl, c.expected.alt, c.expected.meta}))
            << c.modifiers;
    }
    page::KeyEvent full{};
    // Overwrites every byte, the closing zero included. The two buffers get different letters, so
    // that reading on from one into the other would show in the result.
    std::fill(std::begin(full.code), std::end(full.code), 'x');
    std::fill(std::begin(full.key), std::end(full.key), 'y');
    const BrowserKey key = BrowserKeyOf(full);
    // The expected length is the whole buffer: a reader that kept the last place for a zero would
    // come out one short, and one that looked for a zero beyond the end would come out too long.
    EXPECT_EQ(key.code, std::string(sizeof full.code, 'x'));
    EXPECT_EQ(key.key, std::string(sizeof full.key, 'y'));
}

}  // namespace
}  // namespace grumwold
