#include "platform/core/keys/pc_keys.hpp"

#include <array>
#include <cstddef>
#include <string_view>

#include "console/cp437.hpp"

namespace grumwold {

namespace {

// What a key gives on its own and with Shift, Ctrl or Alt held: a character
// code, or (negative) minus a scan code; kNone where the PC gives nothing.
constexpr int kNone = 0x10000;
constexpr int kBreak = 0x10001;  // Ctrl+Break: character 0 with scan code 0
constexpr int Scan(int code) { return -code; }

struct Forms {
    int plain, shift, ctrl, alt;
};

// Indexed by PcKey. Shift does not change the cursor-block keys.
constexpr Forms kForms[] = {
    {Scan(72), Scan(72), Scan(141), Scan(152)},  // Up
    {Scan(80), Scan(80), Scan(145), Scan(160)},  // Down
    {Scan(75), Scan(75), Scan(115), Scan(155)},  // Left
    {Scan(77), Scan(77), Scan(116), Scan(157)},  // Right
    {Scan(71), Scan(71), Scan(119), Scan(151)},  // Home
    {Scan(79), Scan(79), Scan(117), Scan(159)},  // End
    {Scan(73), Scan(73), Scan(132), Scan(153)},  // Page Up
    {Scan(81), Scan(81), Scan(118), Scan(161)},  // Page Down
    {Scan(82), Scan(82), Scan(146), Scan(162)},  // Insert
    {Scan(83), Scan(83), Scan(147), Scan(163)},  // Delete
    {Scan(59), Scan(84), Scan(94), Scan(104)},   // F1
    {Scan(60), Scan(85), Scan(95), Scan(105)},
    {Scan(61), Scan(86), Scan(96), Scan(106)},
    {Scan(62), Scan(87), Scan(97), Scan(107)},
    {Scan(63), Scan(88), Scan(98), Scan(108)},
    {Scan(64), Scan(89), Scan(99), Scan(109)},
    {Scan(65), Scan(90), Scan(100), Scan(110)},
    {Scan(66), Scan(91), Scan(101), Scan(111)},
    {Scan(67), Scan(92), Scan(102), Scan(112)},
    {Scan(68), Scan(93), Scan(103), Scan(113)},    // F10
    {Scan(133), Scan(135), Scan(137), Scan(139)},  // F11
    {Scan(134), Scan(136), Scan(138), Scan(140)},  // F12
    {13, 13, 10, Scan(28)},                        // Enter
    {8, 8, 127, Scan(14)},                         // Backspace
    {9, Scan(15), Scan(148), Scan(165)},           // Tab
    {27, 27, 27, Scan(1)},                         // Esc
    {kNone, kNone, kBreak, kNone},                 // Pause
};

KeyText FormText(int form) {
    if (form == kNone) return KeyText();
    if (form == kBreak) return CtrlBreakKey();
    return form < 0 ? ScanKey(-form) : CharKey(form);
}

}  // namespace

KeyText PcKeyText(PcKey key, PcModifiers held) {
    const Forms& forms = kForms[static_cast<std::size_t>(key)];
    if (held.ctrl) return FormText(forms.ctrl);
    if (held.alt) return FormText(forms.alt);
    if (held.shift) return FormText(forms.shift);
    return FormText(forms.plain);
}

int AltScanCode(unsigned char ch) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<unsigned char>(ch - 'A' + 'a');
    // The PC's scan codes follow the rows of its keyboard.
    static constexpr std::string_view kRows[] = {"qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    static constexpr int kFirst[] = {16, 30, 43};
    for (std::size_t row = 0; row < 3; ++row) {
        const auto at = kRows[row].find(static_cast<char>(ch));
        if (at != std::string_view::npos) return kFirst[row] + static_cast<int>(at);
    }
    if (ch >= '1' && ch <= '9') return scan::kAlt1 + (ch - '1');
    if (ch == '0') return scan::kAlt1 + 9;
    if (ch == '-') return 130;
    if (ch == '=') return 131;
    return 0;
}

KeyText CtrlKeyText(unsigned char ch) {
    if (ch >= 'a' && ch <= 'z') return CharKey(ch - 'a' + 1);
    if (ch >= 'A' && ch <= 'Z') return CharKey(ch - 'A' + 1);
    switch (ch) {
        case '[': return CharKey(27);
        case '\\': return CharKey(28);
        case ']': return CharKey(29);
        case '6': return CharKey(30);
        case '-': return CharKey(31);
        case '2': return ScanKey(3);
        default: return KeyText();
    }
}

KeyText TypedKeyText(char32_t ch) {
    const int code = UnicodeToCp437(ch);
    return code >= 0 ? CharKey(code) : KeyText();
}

namespace {

// Every scan code that comes with character 0: the keys of the table with each
// modifier, Alt with a character key, Ctrl+2 and Ctrl+Break.
std::array<bool, 256> ScanCodesOfPcKeys() {
    std::array<bool, 256> known{};
    const auto note = [&known](const KeyText& key) {
        if (IsScanKey(key)) known[static_cast<std::size_t>(ScanCodeOf(key))] = true;
    };
    for (int k = 0; k <= static_cast<int>(PcKey::Pause); ++k) {
        for (const PcModifiers held : {PcModifiers{}, PcModifiers{true, false, false}, PcModifiers{false, true, false},
                                       PcModifiers{false, false, true}}) {
            note(PcKeyText(static_cast<PcKey>(k), held));
        }
    }
    for (int ch = 1; ch < 128; ++ch) {
        if (const int code = AltScanCode(static_cast<unsigned char>(ch))) note(ScanKey(code));
        note(CtrlKeyText(static_cast<unsigned char>(ch)));
    }
    return known;
}

}  // namespace

bool IsPcKeyText(const KeyText& key) {
    static const std::array<bool, 256> kKnownScanCodes = ScanCodesOfPcKeys();
    if (key.size() == 1) return key[0] != '\0';
    return IsScanKey(key) && kKnownScanCodes[static_cast<std::size_t>(ScanCodeOf(key))];
}

}  // namespace grumwold
