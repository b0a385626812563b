// The player's own keys for jump and stand: their names, what a key pressed
// gives in play and at a prompt, and the keys file.
#include "platform/core/keys/play_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grumwold {
namespace {

// Names of more than one character are read in any case and written back in small letters, so
// SPACE returns as space. A single character keeps its case, because j and J are different keys.
TEST(PlayKeys, NamesReadBackAsTheSameKey) {
    struct Case {
        const char* name;
        PressedKey key;
        const char* canonical;
    };
    // A pad button's key also carries the text it gives by the game's own keys: a space for A, s
    // for X, the Up scan form for pad-up and nothing for B. The button is part of the comparison,
    // so pad-a and space are not equal.
    const Case cases[] = {
        {"j", {"j"}, "j"},
        {"J", {"J"}, "J"},
        {"/", {"/"}, "/"},
        {"space", {" "}, "space"},
        {"SPACE", {" "}, "space"},
        {"comma", {","}, "comma"},
        {"enter", {CharKey(13)}, "enter"},
        {"Esc", {CharKey(27)}, "esc"},
        {"up", {ScanKey(72)}, "up"},
        {"PageDown", {ScanKey(81)}, "pagedown"},
        {"f1", {ScanKey(59)}, "f1"},
        {"F10", {ScanKey(68)}, "f10"},
        {"f12", {ScanKey(134)}, "f12"},
        {"pad-a", {" ", PadButton::A}, "pad-a"},
        {"pad-x", {"s", PadButton::X}, "pad-x"},
        {"pad-b", {"", PadButton::B}, "pad-b"},
        {"pad-up", {ScanKey(72), PadButton::Up}, "pad-up"},
        {"PAD-RB", {"", PadButton::RightShoulder}, "pad-rb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto key = KeyByName(c.name);
        // Must be an ASSERT: the lines below dereference the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(*key, c.key);
        EXPECT_EQ(KeyName(*key), c.canonical);
    }
    // A bare blank is refused although the space key has a name, and so are control characters,
    // multi-byte characters and key combinations.
    for (const char* notAKey : {"", "jj", "ctrl+w", "f13", "pad-z", " ", "\x01", "\xc3\xa9", "space bar"}) {
        EXPECT_FALSE(KeyByName(notAKey).has_value()) << notAKey;
    }
}

TEST(PlayKeys, KeyListsAreReadOrRefusedNamingTheKey) {
    struct Case {
        const char* list;
        std::vector<const char*> keys;  // the names read; empty: refused
        const char* refusal;            // a part of the refusal
    };
    // Blanks around a name are dropped and a repeated key is kept once, so "j,j,J" reads as j and
    // J. Keys that already have another use, such as the speed menu's digits, are refused with
    // that use named. The escape byte must come back spelled out as \x1B, so the refusal holds no
    // raw control character.
    const Case cases[] = {
        {"j", {"j"}, ""},
        {"space,j", {"space", "j"}, ""},
        {" up , pad-a ", {"up", "pad-a"}, ""},
        {"j,j,J", {"j", "J"}, ""},
        {"comma", {"comma"}, ""},
        {"", {}, "missing"},
        {"j,", {}, "missing at the end"},
        {",j", {}, "missing"},
        {"j,,k", {}, "missing"},
        {"jump", {}, "'jump' is not a key"},
        {"ctrl+w", {}, "'ctrl+w' is not a key"},
        {"\x1b[A", {}, "'\\x1B[A' is not a key"},
        {"1", {}, "speed menu"},
        {"3", {}, "speed menu"},
        {"p", {}, "password"},
        {"P", {}, "password"},
        {"f7", {}, "slow motion"},
        {"F8", {}, "slow motion"},
        {"f11", {}, "full screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Starts with a key that is in none of the lists. It shows both that a refused list leaves
        // the vector alone and that an accepted one replaces its content instead of adding to it.
        std::vector<PressedKey> keys{{"x"}};
        const std::string why = ReadKeyList(c.list, keys);
        // An empty list of names marks a row that must be refused; the refusal is matched by a
        // part of its wording, not the whole.
        if (c.keys.empty()) {
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
            EXPECT_EQ(keys, std::vector<PressedKey>{{"x"}}) << "a list refused changes nothing";
            continue;
        }
        EXPECT_EQ(why, "");
        std::vector<PressedKey> expected;
        // Dereferenced without a check, so the names in the table must be ones KeyByName knows.
        for (const char* name : c.keys) expected.push_back(*KeyByName(name));
        EXPECT_EQ(keys, expected);
    }
}

TEST(PlayKeys, WhatAKeyGivesInPlayAndAtAPrompt) {
    PlayKeys own;
    // The rows for these keys mean nothing if the lists are refused, so a refusal ends the test
    // here.
    ASSERT_EQ(ReadKeyList("j,up,pad-b", own.jump), "");
    ASSERT_EQ(ReadKeyList("space", own.stand), "");
    struct Case {
        const char* name;
        // A reference, so the two sets of keys must be declared before the table and outlive it.
        const PlayKeys& keys;
        PressedKey pressed;
        bool lineTyped;
        KeyText gives;
    };
    const PlayKeys games{};
    // In play a chosen key becomes the text the game reads for the move: a space for jump, s for
    // stand. With space moved to stand, the space key therefore gives s, and the old s gives
    // nothing. Pad buttons are matched as buttons, not by their text: the pad's A carries a space
    // but gives nothing here, and pad-up keeps its arrow although the keyboard's up jumps. While a
    // line is typed, the text passes through unchanged.
    const Case cases[] = {
        {"the game's own: space jumps", games, {" "}, false, " "},
        {"the game's own: s stands", games, {"s"}, false, "s"},
        {"the game's own: the pad's A", games, {" ", PadButton::A}, false, " "},
        {"the game's own: the pad's B gives nothing", games, {"", PadButton::B}, false, ""},
        {"the game's own: S is S", games, {"S"}, false, "S"},
        {"a chosen key gives its move", own, {"j"}, false, " "},
        {"an arrow chosen", own, {ScanKey(72)}, false, " "},
        {"a pad button chosen", own, {"", PadButton::B}, false, " "},
        {"space moved to stand", own, {" "}, false, "s"},
        {"s no longer stands", own, {"s"}, false, ""},
        {"the pad's A no longer jumps", own, {" ", PadButton::A}, false, ""},
        {"the pad's X no longer stands", own, {"s", PadButton::X}, false, ""},
        {"the pad's up is not the keyboard's", own, {ScanKey(72), PadButton::Up}, false, ScanKey(72)},
        {"other keys are as ever", own, {"P"}, false, "P"},
        {"enter is as ever", own, {CharKey(13)}, false, CharKey(13)},
        {"at a prompt j is j", own, {"j"}, true, "j"},
        {"at a prompt space is space", own, {" "}, true, " "},
        {"at a prompt s is s", own, {"s"}, true, "s"},
        {"at a prompt up is up", own, {ScanKey(72)}, true, ScanKey(72)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayKeyText(c.keys, c.pressed, c.lineTyped), c.gives);
    }
}

TEST(PlayKeys, AKeyForBothMovesClashes) {
    PlayKeys keys;
    EXPECT_EQ(KeysClash(keys), "");
    // Only jump is set, so stand still has the game's own s and pad-x, and s is now in both.
    ASSERT_EQ(ReadKeyList("j,s", keys.jump), "");
    EXPECT_EQ(KeysClash(keys), "s is chosen for both jump and stand");
    // The new list replaces j and s, which ends the first clash. pad-x carries the text s too, yet
    // the clash is named by the button.
    ASSERT_EQ(ReadKeyList("pad-x", keys.jump), "");
    EXPECT_EQ(KeysClash(keys), "pad-x is chosen for both jump and stand");
    // With stand moved to k no key is shared, though jump still has pad-x, one of stand's own keys
    // by default.
    ASSERT_EQ(ReadKeyList("k", keys.stand), "");
    EXPECT_EQ(KeysClash(keys), "");
    EXPECT_EQ(DescribeKeys(keys), "jump pad-x; stand k");
}

TEST(PlayKeys, TheKeysFileTakesTheLinesItCanReadAndNamesTheOthers) {
    struct Case {
        const char* name;
        std::string text;
        const char* keys;  // as DescribeKeys says them
        std::vector<int> faultLines;
    };
    // One line without a break, to show that an oversized text is turned down as a whole.
    const std::string megabyte(1 << 20, 'x');
    const Case cases[] = {
        {"empty", "", "jump space, pad-a; stand s, pad-x", {}},
        {"both", "jump = j, up\nstand = k\n", "jump j, up; stand k", {}},
        {"comments, blanks, CR LF and case", "# my keys\n\n  Jump=j\r\n\tSTAND = k  \r\n", "jump j; stand k", {}},
        {"one setting", "jump = j", "jump j; stand s, pad-x", {}},
        {"the later line of a setting wins", "jump = j\njump = u", "jump u; stand s, pad-x", {}},
        {"nonsense lines are left out", "jump = j\nhello\n\x01\x02\xff\nstand = k", "jump j; stand k", {2, 3}},
        {"an unknown setting", "pause = q\nstand = k\n", "jump space, pad-a; stand k", {1}},
        {"an unknown key", "jump = j, banana\nstand = k\n", "jump space, pad-a; stand k", {1}},
        {"a key the game reads", "jump = 2\n", "jump space, pad-a; stand s, pad-x", {1}},
        {"a key for both: the file's keys are left out",
         "jump = j\nstand = j\n",
         "jump space, pad-a; stand s, pad-x",
         {2}},
        {"a key for both with the game's own", "jump = s\n", "jump space, pad-a; stand s, pad-x", {1}},
        {"a megabyte of text", megabyte, "jump space, pad-a; stand s, pad-x", {0}},
        {"a long line of nonsense",
         "jump = " + std::string(10000, 'q') + "\nstand = k",
         "jump space, pad-a; stand k",
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KeysFileReading reading = ReadKeysFile(c.text);
        EXPECT_EQ(DescribeKeys(reading.keys), c.keys);
        std::vector<int> lines;
        for (const KeysFileFault& fault : reading.faults) {
            lines.push_back(fault.line);
            EXPECT_FALSE(fault.why.empty());
            // Holds even for the key name of 10000 letters, so the reason can't quote such a name
            // in full.
            EXPECT_LT(fault.why.size(), 200u) << "a fault is said in one short line";
        }
        // Compares number and order together, so an extra fault or one reported twice fails as
        // well.
        EXPECT_EQ(lines, c.faultLines);
    }
}

}  // namespace
}  // namespace grumwold
