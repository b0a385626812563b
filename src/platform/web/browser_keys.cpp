#include "platform/web/browser_keys.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>

#include "platform/core/cli/command_line.hpp"
#include "platform/core/keys/pc_keys.hpp"
#include "platform/core/keys/utf8.hpp"

namespace grumwold {

namespace {

struct NamedKey {
    std::string_view name;  // KeyboardEvent.key
    PcKey key;
};

// F5 and F12 are not among them: the browser keeps them (reload, its tools).
constexpr std::array<NamedKey, 25> kNamedKeys{{
    {"ArrowUp", PcKey::Up},     {"ArrowDown", PcKey::Down},
    {"ArrowLeft", PcKey::Left}, {"ArrowRight", PcKey::Right},
    {"Home", PcKey::Home},      {"End", PcKey::End},
    {"PageUp", PcKey::PageUp},  {"PageDown", PcKey::PageDown},
    {"Insert", PcKey::Insert},  {"Delete", PcKey::Delete},
    {"F1", PcKey::F1},          {"F2", PcKey::F2},
    {"F3", PcKey::F3},          {"F4", PcKey::F4},
    {"F6", PcKey::F6},          {"F7", PcKey::F7},
    {"F8", PcKey::F8},          {"F9", PcKey::F9},
    {"F10", PcKey::F10},        {"F11", PcKey::F11},
    {"Enter", PcKey::Enter},    {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},        {"Escape", PcKey::Esc},
    {"Pause", PcKey::Pause},
}};

std::optional<PcKey> NamedPcKey(const BrowserKey& key) {
    // Ctrl+Pause is reported as "Cancel" by some systems; its place is still Pause.
    if (key.code == "Pause" || key.key == "Cancel") return PcKey::Pause;
    for (const NamedKey& named : kNamedKeys) {
        if (key.key == named.name) return named.key;
    }
    return std::nullopt;
}

// The character a key types unshifted on the PC's (US) keyboard, by its place
// (KeyboardEvent.code): what the PC's Alt and Ctrl forms are made from.
char UnshiftedAt(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<char>(code[3] - 'A' + 'a');
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return code[5];
    struct Place {
        std::string_view code;
        char ch;
    };
    static constexpr Place kPlaces[] = {
        {"Minus", '-'},      {"Equal", '='},     {"BracketLeft", '['}, {"BracketRight", ']'},
        {"Backslash", '\\'}, {"Semicolon", ';'}, {"Quote", '\''},      {"Backquote", '`'},
        {"Comma", ','},      {"Period", '.'},    {"Slash", '/'},
    };
    for (const Place& place : kPlaces) {
        if (code == place.code) return place.ch;
    }
    return 0;
}

// The one Unicode character a key value stands for, or nothing when the value
// is a name ("Shift", "Dead", "Unidentified") or is not one whole character.
std::optional<char32_t> SingleCharacter(std::string_view text) {
    bool wellFormed = false;
    const std::u32string characters = DecodeUtf8(text, &wellFormed);
    if (!wellFormed || characters.size() != 1) return std::nullopt;
    return characters[0];
}

}  // namespace

bool BrowserKeeps(const BrowserKey& key) {
    if (key.meta || key.key == "F5" || key.key == "F12") return true;
    // AltGr arrives as Ctrl+Alt on some systems: what it types is the game's.
    if (!key.ctrl || key.alt) return false;
    // Of Ctrl with a letter only Ctrl+C is the game's (the break at a prompt).
    const char ch = UnshiftedAt(key.code);
    return (ch >= 'a' && ch <= 'z' && ch != 'c') || ch == '-' || ch == '=';
}

KeyText PcKeyOf(const BrowserKey& key) {
    if (BrowserKeeps(key)) return {};
    // AltGr arrives as Ctrl+Alt on some systems: what it types is a character.
    const bool altGr = key.ctrl && key.alt;
    if (const std::optional<PcKey> named = NamedPcKey(key)) {
        return PcKeyText(*named, PcModifiers{key.shift, key.ctrl, key.alt && !key.ctrl});
    }
    if (key.ctrl && !altGr) return CtrlKeyText(static_cast<unsigned char>(UnshiftedAt(key.code)));
    if (key.alt && !altGr) {
        const int scanCode = AltScanCode(static_cast<unsigned char>(UnshiftedAt(key.code)));
        return scanCode != 0 ? ScanKey(scanCode) : KeyText();
    }
    const std::optional<char32_t> typed = SingleCharacter(key.key);
    if (!typed || *typed < 32 || *typed == 127) return {};
    return TypedKeyText(*typed);
}

PadButton StandardPadButton(int index) {
    switch (index) {
        case 0: return PadButton::A;
        case 1: return PadButton::B;
        case 2: return PadButton::X;
        case 3: return PadButton::Y;
        case 4: return PadButton::LeftShoulder;
        case 5: return PadButton::RightShoulder;
        case 8: return PadButton::Back;
        case 9: return PadButton::Start;
        case 12: return PadButton::Up;
        case 13: return PadButton::Down;
        case 14: return PadButton::Left;
        case 15: return PadButton::Right;
        default: return PadButton::None;
    }
}

ChosenKeyName NameToChoose(const BrowserKey& key, int padIndex) {
    std::string name;
    if (padIndex >= 0) {
        const PadButton button = StandardPadButton(padIndex);
        if (button == PadButton::None) return {"", "that button of the pad cannot be chosen"};
        name = KeyName(PressedKey{PadButtonText(button), button});
    } else {
        std::string shown = key.key.empty() ? std::string(key.code) : std::string(key.key);
        if (shown.size() == 1) shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
        if (key.ctrl) shown = "Ctrl+" + shown;
        if (BrowserKeeps(key)) return {"", Shown(shown) + " is the browser's own key"};
        if (key.ctrl || key.alt || key.meta) return {"", "a key with Ctrl, Alt or Meta held cannot be chosen"};
        name = KeyName(PressedKey{PcKeyOf(key)});
        if (name.empty()) {
            return {"", "that key cannot be chosen (a letter, a digit, an arrow, F1-F12 and the like can)"};
        }
    }
    std::vector<PressedKey> read;
    if (std::string why = ReadKeyList(name, read); !why.empty()) return {"", why};
    return {name, ""};
}

BrowserKey BrowserKeyOf(const page::KeyEvent& event) {
    const auto text = [](const auto& buffer) {
        return std::string_view(buffer, static_cast<std::size_t>(std::find(std::begin(buffer), std::end(buffer), '\0') -
                                                                 std::begin(buffer)));
    };
    return BrowserKey{text(event.code),
                      text(event.key),
                      (event.modifiers & page::kShift) != 0,
                      (event.modifiers & page::kCtrl) != 0,
                      (event.modifiers & page::kAlt) != 0,
                      (event.modifiers & page::kMeta) != 0};
}

}  // namespace grumwold
