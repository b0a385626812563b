/*
 * Turns key names into pressed keys and back, reads the player's keys for jump and stand from a
 * list or a whole keys file, and turns a press into what the game gets. One table of named keys,
 * built once, serves both directions. ReadKeysFile splits the text into lines and hands a
 * setting's value to ReadKeyList, which looks names up with KeyByName and refuses reserved keys;
 * KeysClash then judges the two lists together. PlayKeyText does the work during play, with the
 * same Matches test that the duplicate and clash checks use.
 */
#include "platform/core/keys/play_keys.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/core/cli/command_line.hpp"

namespace grumwold {

namespace {

struct NamedKey {
    const char* name;
    // For a pad button this is what PadButtonText gives, which is empty for some buttons, so a pad
    // entry is told apart by its button and not by this text.
    KeyText text;
    PadButton pad = PadButton::None;
};

// Every key with a name of more than one character, in the order of the help.
const std::vector<NamedKey>& NamedKeys() {
    static const std::vector<NamedKey> keys = [] {
        std::vector<NamedKey> list = {
            {"space", " "},
            {"comma", ","},
            {"enter", CharKey(kEnterCode)},
            {"tab", CharKey(kTabCode)},
            {"backspace", CharKey(kBackspaceCode)},
            {"esc", CharKey(kEscCode)},
            {"up", ScanKey(scan::kUp)},
            {"down", ScanKey(scan::kDown)},
            {"left", ScanKey(scan::kLeft)},
            {"right", ScanKey(scan::kRight)},
            {"home", ScanKey(scan::kHome)},
            {"end", ScanKey(scan::kEnd)},
            {"pageup", ScanKey(scan::kPageUp)},
            {"pagedown", ScanKey(scan::kPageDown)},
            {"insert", ScanKey(scan::kInsert)},
            {"delete", ScanKey(scan::kDelete)},
        };
        static const std::array<const char*, 12> functionKeys = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                                                 "f7", "f8", "f9", "f10", "f11", "f12"};
        for (int i = 0; i < 12; ++i) {
            // F11 and F12 came later, and have codes apart.
            const int code = i < 10 ? scan::kF1 + i : (i == 10 ? scan::kF11 : scan::kF12);
            list.push_back({functionKeys[static_cast<std::size_t>(i)], ScanKey(code)});
        }
        const std::pair<const char*, PadButton> pads[] = {
            {"pad-a", PadButton::A},
            {"pad-b", PadButton::B},
            {"pad-x", PadButton::X},
            {"pad-y", PadButton::Y},
            {"pad-start", PadButton::Start},
            {"pad-back", PadButton::Back},
            {"pad-up", PadButton::Up},
            {"pad-down", PadButton::Down},
            {"pad-left", PadButton::Left},
            {"pad-right", PadButton::Right},
            {"pad-lb", PadButton::LeftShoulder},
            {"pad-rb", PadButton::RightShoulder},
        };
        for (const auto& [name, button] : pads) list.push_back({name, PadButtonText(button), button});
        return list;
    }();
    return keys;
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // std::tolower is undefined for negative values other than EOF, and a plain char above 0x7F
    // can be negative, hence the cast to unsigned char first.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// A name as a fault shows it: shown safely, and a long one cut short.
std::string Quoted(std::string_view name) {
    constexpr std::size_t kLongest = 24;
    const std::string shown = Shown(std::string(name.substr(0, kLongest)));
    return "'" + shown + (name.size() > kLongest ? "...'" : "'");
}

// A blank is left out, so the space bar has to be named "space". Bytes from 0x80 up fail the test
// whether char is signed or not.
bool IsPrintableAscii(char c) { return c > ' ' && c < 0x7F; }

// Why a key cannot be chosen for a move, or nothing.
std::string WhyNotChosen(const PressedKey& key, std::string_view name) {
    const std::string shown = Shown(std::string(name));
    // The refusals below go by text and concern keyboard keys, so a pad button is let through
    // before them.
    if (key.pad != PadButton::None) return {};
    if (key.text == "1" || key.text == "2" || key.text == "3") return shown + " is the speed menu's own key";
    if (key.text == "p" || key.text == "P") return shown + " is the start screen's key for the password";
    // F1 to F10 have consecutive codes, so kF1 + 6 is F7 and kF1 + 7 is F8.
    if (key.text == ScanKey(scan::kF1 + 6) || key.text == ScanKey(scan::kF1 + 7)) {
        return shown + " is slow motion's key";
    }
    if (key.text == ScanKey(scan::kF11)) return shown + " is the key for full screen";
    return {};
}

// Pad buttons are compared by button alone, keyboard keys by text. The space bar and pad-a both
// carry the text " ", yet they are different keys, and choosing one does not choose the other.
bool Matches(const PressedKey& chosen, const PressedKey& pressed) {
    if (chosen.pad != pressed.pad) return false;
    return chosen.pad != PadButton::None || chosen.text == pressed.text;
}

bool Chosen(const std::vector<PressedKey>& keys, const PressedKey& pressed) {
    return std::any_of(keys.begin(), keys.end(), [&](const PressedKey& k) { return Matches(k, pressed); });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

KeyText PadButtonText(PadButton button) {
    switch (button) {
        case PadButton::A: return " ";
        case PadButton::X: return "s";
        case PadButton::Start: return CharKey(kEnterCode);
        case PadButton::Back: return CharKey(kEscCode);
        case PadButton::Up: return ScanKey(scan::kUp);
        case PadButton::Down: return ScanKey(scan::kDown);
        case PadButton::Left: return ScanKey(scan::kLeft);
        case PadButton::Right: return ScanKey(scan::kRight);
        default: return {};
    }
}

std::optional<PressedKey> KeyByName(std::string_view name) {
    if (name.size() == 1 && IsPrintableAscii(name[0])) return PressedKey{std::string(name)};
    const std::string lowered = Lowered(name);
    for (const NamedKey& key : NamedKeys()) {
        if (lowered == key.name) return PressedKey{key.text, key.pad};
    }
    return std::nullopt;
}

std::string KeyName(const PressedKey& key) {
    for (const NamedKey& named : NamedKeys()) {
        // The table is searched before the single-character case below, so a comma comes out as
        // "comma", which ReadKeyList can read back; a bare "," would be taken there as a
        // separator.
        if (named.pad == key.pad && (key.pad != PadButton::None || named.text == key.text)) return named.name;
    }
    if (key.pad == PadButton::None && key.text.size() == 1 && IsPrintableAscii(key.text[0])) return key.text;
    return {};
}

bool AreTheGamesOwn(const PlayKeys& keys) { return keys == PlayKeys{}; }

KeyText PlayKeyText(const PlayKeys& keys, const PressedKey& pressed, bool lineTyped) {
    // A prompt takes the keys as they are: "j" is typed as "j".
    if (lineTyped) return pressed.text;
    // The player's choice is looked at before the two default texts are silenced below. With jump
    // set to "j" alone, j gives " ", while the space bar and pad-a, which both carry " " and are
    // no longer chosen, give nothing.
    if (Chosen(keys.jump, pressed)) return " ";
    if (Chosen(keys.stand, pressed)) return "s";
    // A move's own key that the player moved elsewhere does nothing.
    if (pressed.text == " " || pressed.text == "s") return {};
    return pressed.text;
}

std::string ReadKeyList(std::string_view list, std::vector<PressedKey>& keys) {
    // Names gather here first, so a refused list leaves the caller's keys as they were.
    std::vector<PressedKey> read;
    for (;;) {
        const auto comma = list.find(',');
        const std::string_view name = Trimmed(list.substr(0, comma));
        if (name.empty()) {
            // The first message is for a comma with nothing after it: "j," reads j, then finds an
            // empty rest with no further comma. An empty list or "j,,k" gets the second message.
            return comma == std::string_view::npos && !read.empty() ? "a key name is missing at the end"
                                                                    : "a key name is missing";
        }
        const auto key = KeyByName(name);
        if (!key) return Quoted(name) + " is not a key (see the manual for the names of keys)";
        if (std::string why = WhyNotChosen(*key, name); !why.empty()) return why;
        if (!Chosen(read, *key)) read.push_back(*key);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    keys = std::move(read);
    return {};
}

std::string KeysClash(const PlayKeys& keys) {
    for (const PressedKey& key : keys.jump) {
        if (Chosen(keys.stand, key)) return KeyName(key) + " is chosen for both jump and stand";
    }
    return {};
}

std::string DescribeKeyList(const std::vector<PressedKey>& keys) {
    std::string names;
    for (const PressedKey& key : keys) names += (names.empty() ? "" : ", ") + KeyName(key);
    return names;
}

std::string DescribeKeys(const PlayKeys& keys) {
    return "jump " + DescribeKeyList(keys.jump) + "; stand " + DescribeKeyList(keys.stand);
}

KeysFileReading ReadKeysFile(std::string_view text) {
    KeysFileReading reading;
    if (text.size() > kKeysFileMostBytes) {
        reading.faults.push_back({0, "larger than 64 KiB, so not a keys file", "none of it is taken"});
        return reading;
    }
    int number = 0;
    std::vector<int> settingLines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.empty() || line.front() == '#') continue;
        // The first "=" splits the line, so "jump = =" chooses the "=" key.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            reading.faults.push_back({number, "not a setting (a setting is \"jump = KEYS\" or \"stand = KEYS\")"});
            continue;
        }
        const std::string name = Lowered(Trimmed(line.substr(0, equals)));
        const bool jump = name == "jump";
        if (!jump && name != "stand") {
            reading.faults.push_back({number, Quoted(name) + " is not a setting (jump and stand are)"});
            continue;
        }
        // Both lists start as the game's defaults, and a line that is taken replaces its list
        // whole. The last good line for a move therefore wins, and a move with no good line keeps
        // its defaults.
        std::vector<PressedKey>& keys = jump ? reading.keys.jump : reading.keys.stand;
        if (std::string why = ReadKeyList(line.substr(equals + 1), keys); !why.empty()) {
            reading.faults.push_back({number, why});
            continue;
        }
        (jump ? reading.jumpGiven : reading.standGiven) = true;
        settingLines.push_back(number);
    }
    // Judged only after the last line, since a later setting may settle a clash: "jump = s"
    // followed by "stand = d" is fine. Defaults count too, so "jump = s" alone clashes with
    // stand's "s" and is reported at the last setting taken.
    if (std::string why = KeysClash(reading.keys); !why.empty()) {
        reading.faults.push_back({settingLines.empty() ? 0 : settingLines.back(), why, "the file's keys are left out"});
        // The defaults come back and both flags drop, so the caller never sees half of a clashing
        // file.
        reading.keys = PlayKeys{};
        reading.jumpGiven = reading.standGiven = false;
    }
    return reading;
}

}  // namespace grumwold
