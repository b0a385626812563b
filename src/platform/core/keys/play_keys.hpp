#pragma once
// The player's own keys for the two moves of play: jump (the PC's SPACE) and
// stand still (the PC's "s"). A key chosen for a move gives that move's PC key
// whatever it gave before; a key that gave a move's PC key and is no longer
// chosen for it gives nothing in play. While a line is typed at a prompt every
// key is what it always was. The queue, and so a recording, only ever holds
// the PC's keys: a run replays the same whatever keys played it.
//
// Keys are named in words, the same on every host: a character as itself
// ("j", "J", "/"), space, comma, enter, tab, backspace, esc, up, down, left,
// right, home, end, pageup, pagedown, insert, delete, f1-f12, and the buttons
// of a pad: pad-a (south), pad-b (east), pad-x (west), pad-y (north),
// pad-start, pad-back, pad-up, pad-down, pad-left, pad-right, pad-lb, pad-rb.
// Words are read in any case; a single character as it is.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"

namespace grumwold {

// A pad's buttons, as SDL's game controllers and the browser's standard
// layout both name them.
enum class PadButton { None, A, B, X, Y, Start, Back, Up, Down, Left, Right, LeftShoulder, RightShoulder };

// One key as a host sees it pressed: the key text it gives with no key chosen
// (the PC's key of a keyboard key, a pad button's default), and the pad button
// when it is one.
struct PressedKey {
    KeyText text;
    PadButton pad = PadButton::None;
    bool operator==(const PressedKey&) const = default;
};

// What a pad's button gives when no key is chosen: A is SPACE, X is "s",
// Start is Enter, Back is Esc, the d-pad the arrows; the rest nothing.
KeyText PadButtonText(PadButton button);

// A key by its name; nothing when the name is no key's.
std::optional<PressedKey> KeyByName(std::string_view name);
// The name of a key (the one KeyByName reads back); empty for a key without one.
std::string KeyName(const PressedKey& key);

struct PlayKeys {
    std::vector<PressedKey> jump{{" "}, {" ", PadButton::A}};
    std::vector<PressedKey> stand{{"s"}, {"s", PadButton::X}};
    bool operator==(const PlayKeys&) const = default;
};

// Whether the keys are the game's own (SPACE and "s", and the pad's A and X).
bool AreTheGamesOwn(const PlayKeys& keys);

// What a key pressed puts in the console's queue; empty for nothing.
KeyText PlayKeyText(const PlayKeys& keys, const PressedKey& pressed, bool lineTyped);

// Reads a list of key names, separated by commas (blanks around each left
// out), into `keys`; why it is refused, or nothing. A key the game itself
// reads (the speed menu's 1, 2 and 3, the password's P), a key the hosts keep
// (F7 and F8 for slow motion, F11 for full screen) and a name that is no key
// are refused, each naming the key.
std::string ReadKeyList(std::string_view list, std::vector<PressedKey>& keys);

// Why jump and stand cannot go together (a key chosen for both), or nothing.
std::string KeysClash(const PlayKeys& keys);

// The keys as they are said to the player: "jump j, up; stand s", and one
// move's: "j, up".
std::string DescribeKeys(const PlayKeys& keys);
std::string DescribeKeyList(const std::vector<PressedKey>& keys);

// The keys file: one setting a line, "jump = KEYS" or "stand = KEYS" (KEYS as
// ReadKeyList reads them); blank lines and lines starting with "#" are left
// out. A line that cannot be read is a fault, named with its number, and is
// left out; the settings of the other lines are taken. Keys chosen for both
// moves leave the file's keys out whole.
struct KeysFileFault {
    int line = 0;  // 0: the file as a whole
    std::string why;
    std::string outcome = "the line is left out";  // what came of it
};
struct KeysFileReading {
    PlayKeys keys;
    std::vector<KeysFileFault> faults;
    bool jumpGiven = false;
    bool standGiven = false;
};
// The most of a keys file that is read; a larger file is a fault of its own
// and none of it is taken.
inline constexpr std::size_t kKeysFileMostBytes = 64 * 1024;
KeysFileReading ReadKeysFile(std::string_view text);

}  // namespace grumwold
