/*
 * Checks how the bytes a terminal sends become key texts: plain characters, scan codes for cursor,
 * function, Ctrl and Alt keys, and code page 437 characters. Most tests are tables run through a
 * fresh decoder that gets its bytes at time 0 and then one late idle call, so that anything still
 * waiting is settled. The tests about timing and split reads drive one decoder by hand, since its
 * unfinished prefix lives on between feeds. Time is always passed in as a number, so no test
 * sleeps or depends on a clock.
 */
#include "platform/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grumwold {
namespace {

// Returns only the keys that this one feed completes. An unfinished prefix stays in the decoder,
// so a caller that splits a sequence has to join the results of its calls itself.
std::vector<KeyText> Decode(KeyDecoder& decoder, std::string_view bytes, Micros t = 0) {
    std::vector<KeyText> keys;
    decoder.feed(bytes, t, keys);
    return keys;
}

// Bytes fed at once, then an idle moment long after them.
std::vector<KeyText> DecodeAll(std::string_view bytes, bool utf8 = true) {
    KeyDecoder decoder(utf8);
    std::vector<KeyText> keys = Decode(decoder, bytes);
    // Without this call a lone Esc would still be waiting and missing from the result. The same
    // call drops a sequence that was cut short.
    decoder.idle(kEscTimeoutMicros * 10, keys);
    return keys;
}

using Keys = std::vector<KeyText>;

struct Case {
    const char* what;
    std::string bytes;
    Keys keys;
};

void RunCases(const std::vector<Case>& cases) {
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it; the row's
    // text names it in the output.
    for (const Case& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, CharacterKeysAreTheirCharacters) {
    RunCases({
        {"a letter", "p", {"p"}},
        {"a capital", "P", {"P"}},
        {"space", " ", {" "}},
        {"several in order", "1y ", {"1", "y", " "}},
        {"Enter as CR", "\r", {CharKey(kEnterCode)}},
        {"Enter as LF", "\n", {CharKey(kEnterCode)}},
        {"Backspace as DEL", "\x7f", {CharKey(kBackspaceCode)}},
        {"Backspace as BS", "\b", {CharKey(kBackspaceCode)}},
        {"Tab", "\t", {CharKey(kTabCode)}},
        {"Ctrl+C is a key", "\x03", {CharKey(kCtrlCCode)}},
        {"other control characters are typed characters", "\x01\x1a", {CharKey(1), CharKey(26)}},
    });
}

// Terminals disagree on these keys, so several spellings must lead to one scan code. The numbers
// before "~" have gaps: 15 is F5 but 21 is F10 and 23 is F11, so a code can't be had by plain
// subtraction from the number.
TEST(KeyDecoder, CursorAndFunctionKeysGiveTheirScanCodes) {
    RunCases({
        {"Up", "\x1b[A", {ScanKey(scan::kUp)}},
        {"Up, keypad mode", "\x1bOA", {ScanKey(scan::kUp)}},
        {"Down", "\x1b[B", {ScanKey(scan::kDown)}},
        {"Right", "\x1bOC", {ScanKey(scan::kRight)}},
        {"Left", "\x1b[D", {ScanKey(scan::kLeft)}},
        {"Home, xterm", "\x1b[H", {ScanKey(scan::kHome)}},
        {"Home, keypad mode", "\x1bOH", {ScanKey(scan::kHome)}},
        {"Home, VT220", "\x1b[1~", {ScanKey(scan::kHome)}},
        {"Home, rxvt", "\x1b[7~", {ScanKey(scan::kHome)}},
        {"End, xterm", "\x1b[F", {ScanKey(scan::kEnd)}},
        {"End, VT220", "\x1b[4~", {ScanKey(scan::kEnd)}},
        {"End, rxvt", "\x1b[8~", {ScanKey(scan::kEnd)}},
        {"Insert", "\x1b[2~", {ScanKey(scan::kInsert)}},
        {"Delete", "\x1b[3~", {ScanKey(scan::kDelete)}},
        {"Page Up", "\x1b[5~", {ScanKey(scan::kPageUp)}},
        {"Page Down", "\x1b[6~", {ScanKey(scan::kPageDown)}},
        {"F1, xterm", "\x1bOP", {ScanKey(scan::kF1)}},
        {"F1, VT220", "\x1b[11~", {ScanKey(scan::kF1)}},
        {"F1, Linux console", "\x1b[[A", {ScanKey(scan::kF1)}},
        {"F5", "\x1b[15~", {ScanKey(scan::kF1 + 4)}},
        {"F10", "\x1b[21~", {ScanKey(scan::kF10)}},
        {"F11", "\x1b[23~", {ScanKey(scan::kF11)}},
        {"F12", "\x1b[24~", {ScanKey(scan::kF12)}},
        {"Shift does not change Up", "\x1b[1;2A", {ScanKey(scan::kUp)}},
        {"two keys in one read", "\x1b[A\x1b[B", {ScanKey(scan::kUp), ScanKey(scan::kDown)}},
    });
}

// Shift with the arrows is the same key for the game, and said beside it.
TEST(KeyDecoder, ShiftIsToldBesideTheKeysItCameWith) {
    const struct {
        const char* what;
        std::string bytes;
        bool shift;
    } cases[] = {
        {"xterm Shift+Right", "\033[1;2C", true},     {"xterm Shift+Left", "\033[1;2D", true},
        {"xterm Ctrl+Shift+Left", "\033[1;6D", true}, {"xterm Right", "\033[C", false},
        {"xterm Ctrl+Right", "\033[1;5C", false},     {"SS3 Shift", "\033O2C", true},
        {"rxvt Shift+Right", "\033[c", true},         {"Shift+Delete", "\033[3;2~", true},
        {"rxvt Shift+Delete", "\033[3$", true},       {"F9", "\033[20~", false},
    };
    // The letter fed first puts the tested key at index 1. A decoder that counted positions afresh
    // in each feed would report 0 and fail here.
    for (const auto& c : cases) {
        KeyDecoder decoder;
        std::vector<KeyText> keys;
        decoder.feed("a", 0, keys);
        decoder.feed(c.bytes, 0, keys);
        // Must stop the test on failure, because keys[1] is read next.
        ASSERT_EQ(keys.size(), 2u) << c.what;
        EXPECT_EQ(keys[1], DecodeAll(c.bytes).at(0)) << c.what;
        // The number after the semicolon is one more than a sum of Shift 1, Alt 2 and Ctrl 4. So 2
        // is Shift, 5 is Ctrl alone and not reported, and 6 is Ctrl with Shift and reported.
        EXPECT_EQ(decoder.shifted(), c.shift ? std::vector<std::size_t>{1} : std::vector<std::size_t>{}) << c.what;
        decoder.clearShifted();
        EXPECT_TRUE(decoder.shifted().empty());
    }
    // The game gets Shift+Right as the PC gives it: Right.
    EXPECT_EQ(DecodeAll("\033[1;2C"), (Keys{ScanKey(scan::kRight)}));
}

// Unlike Shift, Ctrl changes the scan code itself. Modifier 6 is 1 + 1 + 4, Shift and Ctrl
// together, and must give the same code as Ctrl alone.
TEST(KeyDecoder, CtrlKeysOfTheLineInput) {
    RunCases({
        {"Ctrl+Left, xterm", "\x1b[1;5D", {ScanKey(scan::kCtrlLeft)}},
        {"Ctrl+Right, xterm", "\x1b[1;5C", {ScanKey(scan::kCtrlRight)}},
        {"Ctrl+End, xterm", "\x1b[1;5F", {ScanKey(scan::kCtrlEnd)}},
        {"Ctrl+Home, xterm", "\x1b[1;5H", {ScanKey(scan::kCtrlHome)}},
        {"Ctrl+Page Up, xterm", "\x1b[5;5~", {ScanKey(scan::kCtrlPageUp)}},
        {"Ctrl+Page Down, xterm", "\x1b[6;5~", {ScanKey(scan::kCtrlPageDown)}},
        {"Ctrl+Left, rxvt", "\x1bOd", {ScanKey(scan::kCtrlLeft)}},
        {"Ctrl+Right, rxvt", "\x1bOc", {ScanKey(scan::kCtrlRight)}},
        {"Ctrl+End, rxvt", "\x1b[8^", {ScanKey(scan::kCtrlEnd)}},
        {"Ctrl+Shift+Left counts as Ctrl", "\x1b[1;6D", {ScanKey(scan::kCtrlLeft)}},
    });
}

// The codes follow the places of the keys on the keyboard, not the alphabet: Q is 16 and P, nine
// keys to its right, is 25. Digit 0 comes after 9, hence kAlt1 + 9. Some literals are split
// because a hex escape takes in every hex digit after it, so "\x1ba" would not be Esc and a
// letter.
TEST(KeyDecoder, AltWithALetterOrDigit) {
    RunCases({
        {"Alt+Q", "\x1bq", {ScanKey(16)}},
        {"Alt+P", "\x1bp", {ScanKey(25)}},
        {"Alt+A",
         "\x1b"
         "a",
         {ScanKey(30)}},
        {"Alt+L", "\x1bl", {ScanKey(38)}},
        {"Alt+Z", "\x1bz", {ScanKey(44)}},
        {"Alt+M", "\x1bM", {ScanKey(50)}},
        {"Alt+1",
         "\x1b"
         "1",
         {ScanKey(scan::kAlt1)}},
        {"Alt+0",
         "\x1b"
         "0",
         {ScanKey(scan::kAlt1 + 9)}},
    });
}

// The ordinary key after each sequence shows where swallowing ends: nothing of the sequence may
// leak out as typed text, and the next key must not be lost. A control character or a new Esc
// inside a sequence ends it and still counts itself.
TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
    RunCases({
        {"an unknown key number", "\x1b[99~a", {"a"}},
        {"a terminal's answer to a query", "\x1b[?1;2cb", {"b"}},
        {"a mouse-style private sequence", "\x1b[<0;12;5Mc", {"c"}},
        {"an unknown SS3 key", "\x1bOzd", {"d"}},
        {"a sequence too long to keep", "\x1b[" + std::string(200, '1') + "~e", {"e"}},
        {"broken off by a control character", "\x1b[1;\r", {CharKey(kEnterCode)}},
        {"broken off by a new Esc", "\x1b[1\x1b[A", {ScanKey(scan::kUp)}},
    });
}

TEST(KeyDecoder, ALoneEscIsAKeyOnceNothingFollowsForAWhile) {
    KeyDecoder decoder;
    Keys keys = Decode(decoder, "\x1b", 1000);
    // One microsecond before the deadline nothing may be decided; the call at exactly the deadline
    // gives the key.
    decoder.idle(1000 + kEscTimeoutMicros - 1, keys);
    EXPECT_TRUE(keys.empty()) << "too early to tell";
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.deadline(), 1000 + kEscTimeoutMicros);
    decoder.idle(1000 + kEscTimeoutMicros, keys);
    EXPECT_EQ(keys, Keys{CharKey(kEscCode)});
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(decoder.deadline(), kNever);
}

// A second Esc settles the first at once as a key of its own. Esc O also begins keypad sequences,
// so it becomes Alt+O, code 24, only when the pause runs out.
TEST(KeyDecoder, EscAfterEscAndStalledPrefixes) {
    RunCases({
        {"two Escs", "\x1b\x1b", {CharKey(kEscCode), CharKey(kEscCode)}},
        {"Esc, then a cursor key", "\x1b\x1b[A", {CharKey(kEscCode), ScanKey(scan::kUp)}},
        {"Esc O left alone is Alt+O", "\x1bO", {ScanKey(24)}},
        {"a sequence cut short is dropped", "\x1b[1;5", {}},
        {"Esc, then Enter", "\x1b\r", {CharKey(kEscCode), CharKey(kEnterCode)}},
    });
}

TEST(KeyDecoder, ASequenceReadInPiecesIsNotSplit) {
    // However late the rest of a sequence is read, feeding it never gives up on
    // it; only an idle moment with nothing waiting can.
    const std::string sequence = "\x1b[1;5C";
    // Tries every cut that leaves both pieces non-empty, 1 to 5 for these six bytes. Cut 1 leaves
    // a bare Esc waiting, which must not turn into the Esc key although the rest comes ten
    // timeouts later.
    for (std::size_t cut = 1; cut < sequence.size(); ++cut) {
        KeyDecoder decoder;
        Keys keys = Decode(decoder, sequence.substr(0, cut), 0);
        const Keys rest = Decode(decoder, sequence.substr(cut), 10 * kEscTimeoutMicros);
        keys.insert(keys.end(), rest.begin(), rest.end());
        EXPECT_EQ(keys, Keys{ScanKey(scan::kCtrlRight)}) << "cut after " << cut;
    }
    // An idle moment shorter than the pause does not break it either.
    KeyDecoder decoder;
    Keys keys = Decode(decoder, "\x1b[", 0);
    decoder.idle(kEscTimeoutMicros - 1, keys);
    const Keys rest = Decode(decoder, "3~", kEscTimeoutMicros);
    keys.insert(keys.end(), rest.begin(), rest.end());
    EXPECT_EQ(keys, Keys{ScanKey(scan::kDelete)});
}

// The bytes are UTF-8: c3 a9 is U+00E9, which is 130 in code page 437. The letter after each
// refused form shows that the decoder recovers and keeps the next key.
TEST(KeyDecoder, TypedUnicodeBecomesCodePage437) {
    RunCases({
        {"e acute", "\xc3\xa9", {CharKey(130)}},
        {"full block", "\xe2\x96\x88", {CharKey(219)}},
        {"pound sign", "\xc2\xa3", {CharKey(156)}},
        {"a character code page 437 lacks is not taken",
         "\xe2\x82\xac"
         "a",
         {"a"}},
        {"a stray continuation byte is not taken",
         "\x80"
         "b",
         {"b"}},
        {"an overlong form is not taken",
         "\xc0\xaf"
         "c",
         {"c"}},
        {"a character broken off by another",
         "\xe2\x96"
         "d",
         {"d"}},
    });
    KeyDecoder decoder;
    Keys keys = Decode(decoder, "\xe2", 0);
    const Keys rest = Decode(decoder, "\x96\x80", 1000);
    keys.insert(keys.end(), rest.begin(), rest.end());
    EXPECT_EQ(keys, Keys{CharKey(223)}) << "a character split between reads";
}

// With utf8 false each byte is a whole character: e9 gives 130 at once, where UTF-8 would take it
// as the start of a three-byte character.
TEST(KeyDecoder, Latin1TerminalsSendOneByteACharacter) {
    EXPECT_EQ(DecodeAll("\xe9", false), Keys{CharKey(130)});
    EXPECT_EQ(DecodeAll("\xa3", false), Keys{CharKey(156)});
}

TEST(KeyDecoder, TheTerminalsOwnSequencesComeFirst) {
    // A terminal whose description gives Ctrl+Left as ESC [ 5 D, a sequence
    // the common terminals do not send.
    KeyDecoder decoder;
    Keys keys = Decode(decoder, "\x1b[5D");
    // Empty without any idle call, since the final D already ends the unknown sequence. Nothing is
    // left waiting to disturb the second try on the same decoder.
    EXPECT_TRUE(keys.empty());
    decoder.addSequence("\x1b[5D", ScanKey(scan::kCtrlLeft));
    keys = Decode(decoder, "\x1b[5D");
    EXPECT_EQ(keys, Keys{ScanKey(scan::kCtrlLeft)});
    // Single bytes keep their meaning whatever the description says.
    decoder.addSequence("\x7f", ScanKey(scan::kDelete));
    EXPECT_EQ(Decode(decoder, "\x7f"), Keys{CharKey(kBackspaceCode)});
}

}  // namespace
}  // namespace grumwold
