// The PC's key texts for hosts that read physical keys.
#include "platform/core/keys/pc_keys.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace grumwold {
namespace {

// The fields are set by position, in the order shift, ctrl, alt, so a reordering in PcModifiers
// would silently change what these names hold down.
constexpr PcModifiers kPlain{}, kShift{true, false, false}, kCtrl{false, true, false}, kAlt{false, false, true};

// Two kinds of text are expected: ScanKey gives the two-character form for keys without a
// character, CharKey the single character for Enter, Backspace, Tab and Esc.
TEST(PcKeys, TheKeysTheGameAndTheLineInputKnow) {
    struct Case {
        const char* name;
        PcKey key;
        PcModifiers held;
        KeyText text;
    };
    // Codes can't be worked out from a neighbour everywhere. F1 to F10 run from 59 to 68, but F11
    // jumps to 133, and Ctrl moves Left from 75 to 115 while Shift leaves Up at 72. Ctrl+Break is
    // two NUL characters, built by count because a literal "\0" would convert to an empty text.
    const Case cases[] = {
        {"Up", PcKey::Up, kPlain, ScanKey(72)},
        {"Down", PcKey::Down, kPlain, ScanKey(80)},
        {"Left", PcKey::Left, kPlain, ScanKey(75)},
        {"Right", PcKey::Right, kPlain, ScanKey(77)},
        {"Home", PcKey::Home, kPlain, ScanKey(71)},
        {"End", PcKey::End, kPlain, ScanKey(79)},
        {"Page Up", PcKey::PageUp, kPlain, ScanKey(73)},
        {"Page Down", PcKey::PageDown, kPlain, ScanKey(81)},
        {"Insert", PcKey::Insert, kPlain, ScanKey(82)},
        {"Delete", PcKey::Delete, kPlain, ScanKey(83)},
        {"F1", PcKey::F1, kPlain, ScanKey(59)},
        {"F5", PcKey::F5, kPlain, ScanKey(63)},
        {"F10", PcKey::F10, kPlain, ScanKey(68)},
        {"F11", PcKey::F11, kPlain, ScanKey(133)},
        {"F12", PcKey::F12, kPlain, ScanKey(134)},
        {"Ctrl+Left", PcKey::Left, kCtrl, ScanKey(115)},
        {"Ctrl+Right", PcKey::Right, kCtrl, ScanKey(116)},
        {"Ctrl+End", PcKey::End, kCtrl, ScanKey(117)},
        {"Ctrl+Home", PcKey::Home, kCtrl, ScanKey(119)},
        {"Ctrl+Page Up", PcKey::PageUp, kCtrl, ScanKey(132)},
        {"Ctrl+Page Down", PcKey::PageDown, kCtrl, ScanKey(118)},
        {"Shift does not change Up", PcKey::Up, kShift, ScanKey(72)},
        {"Shift does not change Delete", PcKey::Delete, kShift, ScanKey(83)},
        {"Ctrl wins over Alt", PcKey::Left, PcModifiers{false, true, true}, ScanKey(115)},
        {"Ctrl wins over Shift", PcKey::End, PcModifiers{true, true, false}, ScanKey(117)},
        {"Enter", PcKey::Enter, kPlain, CharKey(13)},
        {"Backspace", PcKey::Backspace, kPlain, CharKey(8)},
        {"Tab", PcKey::Tab, kPlain, CharKey(9)},
        {"Esc", PcKey::Esc, kPlain, CharKey(27)},
        {"Shift+Enter", PcKey::Enter, kShift, CharKey(13)},
        {"Ctrl+Break", PcKey::Pause, kCtrl, KeyText(2, '\0')},
        {"Pause alone puts nothing in the buffer", PcKey::Pause, kPlain, KeyText()},
        {"Shift+Pause neither", PcKey::Pause, kShift, KeyText()},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's name
    // says which one failed.
    for (const Case& c : cases) EXPECT_EQ(PcKeyText(c.key, c.held), c.text) << c.name;
}

TEST(PcKeys, EveryFormOfAKeyWithoutACharacterIsTwoCharactersAndItsOwn) {
    // The scan-code forms of all keys and modifiers: each the PC's two-character
    // form, and no two keys that differ on the PC give the same text.
    std::set<KeyText> seen;
    // Counts the forms that got as far as the uniqueness check. Without it the test would pass
    // even if PcKeyText gave an empty text for every key, since the loop would skip them all.
    int forms = 0;
    // The walk relies on Up being the first and Pause the last enumerator, with no gaps between
    // them. A key added outside that range would go untested here.
    for (int k = static_cast<int>(PcKey::Up); k <= static_cast<int>(PcKey::Pause); ++k) {
        const PcKey key = static_cast<PcKey>(k);
        // One modifier at a time; the rows for Ctrl with Alt or Shift in the first test cover
        // which one wins.
        for (const PcModifiers held : {kPlain, kShift, kCtrl, kAlt}) {
            const KeyText text = PcKeyText(key, held);
            // Leaves out keys that give nothing, such as Pause alone, and those that give a plain
            // character, such as Enter with 13.
            if (text.empty() || text.size() == 1) continue;
            // Alt is not printed, so shift 0 and ctrl 0 means either the plain key or the key with
            // Alt.
            SCOPED_TRACE(testing::Message() << "key " << k << " shift " << held.shift << " ctrl " << held.ctrl);
            EXPECT_TRUE(IsScanKey(text));
            // Shift leaves the cursor block alone: that form repeats the plain one.
            if (held.shift && text == PcKeyText(key, kPlain)) continue;
            // insert reports false when the text is already in the set. Only Shift is excused for
            // repeating the plain form, so a Ctrl or Alt form equal to its own plain one fails
            // here too.
            EXPECT_TRUE(seen.insert(text).second);
            ++forms;
        }
    }
    EXPECT_GT(forms, 0);
    // The Alt forms of the letters and digits collide with none of them either.
    for (char ch : std::string("abcdefghijklmnopqrstuvwxyz0123456789")) {
        // The Alt codes fit in the gaps: letters lie in 16 to 50, below F1's 59, and digits in 120
        // to 129, between Ctrl+Home's 119 and Ctrl+Page Up's 132.
        EXPECT_EQ(seen.count(ScanKey(AltScanCode(static_cast<unsigned char>(ch)))), 0u) << "Alt+" << ch;
    }
}

TEST(PcKeys, AltWithALetterOrDigitFollowsTheKeyboardRows) {
    struct Case {
        char ch;
        int code;
    };
    // Q-P 16-25, A-L 30-38, Z-M 44-50, 1-0 120-129.
    const Case cases[] = {{'q', 16}, {'p', 25}, {'a', 30},  {'l', 38},  {'z', 44}, {'m', 50},
                          {'Q', 16}, {'M', 50}, {'1', 120}, {'9', 128}, {'0', 129}};
    // Capitals must give the same code as small letters, and 0 follows 9 as on the keyboard, so it
    // is 129 and not 119.
    for (const Case& c : cases) EXPECT_EQ(AltScanCode(static_cast<unsigned char>(c.ch)), c.code) << "Alt+" << c.ch;
    // Each letter's code is its row's first code plus its place in the row: s is second in the row
    // that starts at 30, so 31.
    const std::string letterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int firsts[] = {16, 30, 44};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t i = 0; i < letterRows[row].size(); ++i) {
            EXPECT_EQ(AltScanCode(static_cast<unsigned char>(letterRows[row][i])), firsts[row] + static_cast<int>(i))
                << "Alt+" << letterRows[row][i];
        }
    }
    // Zero means the character has no Alt code. The failure message prints the number because a
    // tab or carriage return would be unreadable.
    for (char none : std::string(" !*\t\r")) EXPECT_EQ(AltScanCode(static_cast<unsigned char>(none)), 0) << int{none};
}

TEST(PcKeys, CtrlWithACharacterKey) {
    // The ASCII control codes: Ctrl+A is 1, Ctrl+C 3, Ctrl+Z 26.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        // Some of these equal a key of their own: Ctrl+H is 8 like Backspace, Ctrl+I 9 like Tab
        // and Ctrl+M 13 like Enter, so the text alone can't tell them apart.
        const KeyText want = CharKey(letter - 'a' + 1);
        EXPECT_EQ(CtrlKeyText(static_cast<unsigned char>(letter)), want) << "Ctrl+" << letter;
        EXPECT_EQ(CtrlKeyText(static_cast<unsigned char>(letter - 'a' + 'A')), want) << "Ctrl+Shift+" << letter;
    }
    // Ties the named constant to the loop above, which already demands 3 for c.
    EXPECT_EQ(CtrlKeyText('c'), CharKey(kCtrlCCode));
    EXPECT_EQ(CtrlKeyText('['), CharKey(kEscCode));
    // Ctrl+2 is the odd one among the digits tried: it gives a two-character scan form, while 1
    // and 3 below give an empty text.
    EXPECT_EQ(CtrlKeyText('2'), ScanKey(3));
    for (char none : std::string("13 .;")) EXPECT_EQ(CtrlKeyText(static_cast<unsigned char>(none)), KeyText()) << none;
}

TEST(PcKeys, TypedCharactersByCodePage437) {
    struct Case {
        char32_t ch;
        KeyText text;
    };
    // Code page 437: e acute is 130, the pound sign 156, the full block 219.
    const Case cases[] = {
        {U'p', "p"},
        {U'P', "P"},
        {U' ', " "},
        {U'\u00E9', CharKey(130)},
        {U'\u00A3', CharKey(156)},
        {U'\u2588', CharKey(219)},
        {U'\u20AC', KeyText()},
        {U'\u4E2D', KeyText()},
    };
    // A character outside the code page, such as U+20AC, gives an empty text and no substitute.
    // The cast makes the stream print the code point as a number, in hex to match the U+ notation.
    for (const Case& c : cases)
        EXPECT_EQ(TypedKeyText(c.ch), c.text) << "U+" << std::hex << static_cast<unsigned>(c.ch);
}

}  // namespace
}  // namespace grumwold
