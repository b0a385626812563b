// SDL's key presses and typed text as the PC's key texts: one table of key
// downs (scan code, layout character, modifiers), and the typed text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/sdl_keys.hpp"

namespace grumwold {
namespace {

// Checks how SDL key events become the program's key texts by calling the mapping functions
// directly with scan codes, modifier masks and UTF-8 strings, so no window or event queue is
// needed. A press can reach the program as a key down, as typed text or as both, and the tables
// pin which of the two yields the key. KeyDownText gives nothing for plain characters, which
// TypedKeys supplies, while TypedKeys drops control characters, which KeyDownText supplies.
// TakesTypedText is the gate between them, and two further tests cover the keys that toggle full
// screen or end the last picture.
struct KeyCase {
    // Becomes part of the test's name through the generator that closes the table, so it must be
    // unique there and hold only letters, digits and underscores, as GoogleTest demands.
    const char* name;
    SDL_Scancode scancode;
    // Differs from what the scan code suggests on other layouts: the place of Q with SDLK_a and
    // Alt expects 30, the code of Alt+A, not 16.
    SDL_Keycode sym;
    // A mask with separate bits for left and right keys and for the locks, so rows combine them:
    // right Ctrl with Caps Lock on must still turn C into 3.
    Uint16 mod;
    KeyText expected;  // empty: the key down gives nothing (the text input may)
};

// Expected values come from the program's own ScanKey and CharKey, so the tables check which code
// is chosen, not how a KeyText stores it.
KeyText Scan(int code) { return ScanKey(code); }
// Takes a code page 437 code, not a Unicode one: é is 130 here, though its code point is 233.
// ASCII is the same in both.
KeyText Char(int code) { return CharKey(code); }

class KeyDown : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDown, GivesThePcKeyText) {
    const KeyCase& c = GetParam();
    // Modifiers may change the code or leave it: Right alone gives 77, with Shift still 77, with
    // Ctrl 116.
    EXPECT_EQ(KeyDownText(c.scancode, c.sym, c.mod), c.expected);
}

// The PC's scan codes: Up 72, Down 80, Left 75, Right 77, Home 71, End 79,
// Page Up 73, Page Down 81, Insert 82, Delete 83, F1-F10 59-68, F12 134,
// Ctrl+Left 115, Ctrl+Right 116, Ctrl+End 117, Ctrl+Home 119; Alt+Q 16, Alt+A 30,
// Alt+Z 44, Alt+M 50, Alt+1 120, Alt+0 129.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyDown,
    ::testing::Values(KeyCase{"up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, Scan(72)},
                      KeyCase{"down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, Scan(80)},
                      KeyCase{"left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, Scan(75)},
                      KeyCase{"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, Scan(77)},
                      KeyCase{"shiftRightIsRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LSHIFT, Scan(77)},
                      KeyCase{"home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, Scan(71)},
                      KeyCase{"end", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, Scan(79)},
                      KeyCase{"pageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, Scan(73)},
                      KeyCase{"pageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, Scan(81)},
                      KeyCase{"insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, Scan(82)},
                      KeyCase{"delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, Scan(83)},
                      KeyCase{"f1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, Scan(59)},
                      KeyCase{"f10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, Scan(68)},
                      KeyCase{"f12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, Scan(134)},
                      KeyCase{"ctrlLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, Scan(115)},
                      KeyCase{"ctrlRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RCTRL, Scan(116)},
                      KeyCase{"ctrlEnd", SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL, Scan(117)},
                      KeyCase{"ctrlHome", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL, Scan(119)},
                      KeyCase{"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, Char(13)},
                      KeyCase{"keypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, Char(13)},
                      KeyCase{"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, Char(8)},
                      KeyCase{"tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, Char(9)},
                      KeyCase{"esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, Char(27)},
                      KeyCase{"ctrlPauseIsBreak", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, CtrlBreakKey()},
                      KeyCase{"pauseAloneGivesNothing", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, KeyText()},
                      KeyCase{"ctrlC", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, Char(3)},
                      KeyCase{"ctrlCWithCapsLock", SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL | KMOD_CAPS, Char(3)},
                      KeyCase{"altQ", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, Scan(16)},
                      KeyCase{"altA", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, Scan(30)},
                      KeyCase{"altZ", SDL_SCANCODE_Z, SDLK_z, KMOD_LALT, Scan(44)},
                      KeyCase{"altM", SDL_SCANCODE_M, SDLK_m, KMOD_LALT, Scan(50)},
                      KeyCase{"alt1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, Scan(120)},
                      KeyCase{"alt0", SDL_SCANCODE_0, SDLK_0, KMOD_LALT, Scan(129)},
                      // A layout whose key at the place of Q types "a" gives Alt+A.
                      KeyCase{"altFollowsTheLayout", SDL_SCANCODE_Q, SDLK_a, KMOD_LALT, Scan(30)},
                      KeyCase{"letterAloneIsTypedText", SDL_SCANCODE_S, SDLK_s, KMOD_NONE, KeyText()},
                      KeyCase{"shiftedLetterIsTypedText", SDL_SCANCODE_S, SDLK_s, KMOD_LSHIFT, KeyText()},
                      KeyCase{"spaceIsTypedText", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, KeyText()},
                      KeyCase{"altGrLetterIsTypedText", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT | KMOD_MODE, KeyText()},
                      KeyCase{"keypad8WithoutNumLockIsUp", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, Scan(72)},
                      KeyCase{"keypad8WithNumLockIsTyped", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, KeyText()},
                      KeyCase{"keypadPeriodWithoutNumLockIsDelete", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE,
                              Scan(83)},
                      KeyCase{"shiftAloneGivesNothing", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, KeyText()}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Either Enter counts and so does either Alt, but adding Ctrl to Alt+Enter cancels it. Enter
// without Alt must be refused here, because the table above expects it as character 13.
TEST(FullScreenKeys, AltEnterAndF11AreTheWindowsOwn) {
    struct Case {
        SDL_Scancode scancode;
        Uint16 mod;
        bool toggles;
    };
    const Case cases[] = {
        {SDL_SCANCODE_F11, KMOD_NONE, true},
        {SDL_SCANCODE_RETURN, KMOD_LALT, true},
        {SDL_SCANCODE_KP_ENTER, KMOD_RALT, true},
        {SDL_SCANCODE_RETURN, KMOD_NONE, false},
        {SDL_SCANCODE_RETURN, KMOD_LCTRL, false},
        {SDL_SCANCODE_F10, KMOD_NONE, false},
        {SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_LCTRL, false},
    };
    // All rows share one test, so the message names the key and the mask (as a decimal number) to
    // tell which row failed; EXPECT lets the remaining rows run.
    for (const Case& c : cases)
        EXPECT_EQ(TogglesFullScreen(c.scancode, c.mod), c.toggles)
            << SDL_GetScancodeName(c.scancode) << " mod " << c.mod;
}

// The last picture stays until a key: a modifier pressed alone (on the way to
// another key) or a key held down and repeating does not end it.
TEST(LastPicture, EndsAtAKeyPressedButNotAtAModifierAloneOrARepeat) {
    struct Case {
        SDL_Scancode scancode;
        bool repeat;
        bool ends;
    };
    // Caps Lock stands with the ordinary keys and ends the picture, unlike Shift, Ctrl, Alt and
    // the GUI keys. X appears both ways: its first press ends the picture, its repeat does not.
    const Case cases[] = {
        {SDL_SCANCODE_X, false, true},       {SDL_SCANCODE_SPACE, false, true},  {SDL_SCANCODE_ESCAPE, false, true},
        {SDL_SCANCODE_RETURN, false, true},  {SDL_SCANCODE_F1, false, true},     {SDL_SCANCODE_CAPSLOCK, false, true},
        {SDL_SCANCODE_X, true, false},       {SDL_SCANCODE_SPACE, true, false},  {SDL_SCANCODE_LSHIFT, false, false},
        {SDL_SCANCODE_RSHIFT, false, false}, {SDL_SCANCODE_LCTRL, false, false}, {SDL_SCANCODE_RCTRL, false, false},
        {SDL_SCANCODE_LALT, false, false},   {SDL_SCANCODE_RALT, false, false},  {SDL_SCANCODE_LGUI, false, false},
        {SDL_SCANCODE_RGUI, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndsTheLastPicture(c.scancode, c.repeat), c.ends)
            << SDL_GetScancodeName(c.scancode) << (c.repeat ? " repeating" : "");
}

TEST(TypedText, EachCharacterAsItsCodePage437Key) {
    struct Case {
        const char* name;
        std::string utf8;
        // One key text per character kept, in order; empty when the whole string is dropped.
        std::vector<KeyText> expected;
    };
    // Bad input costs only itself, not the text around it. The overlong forms would decode to a
    // slash and to ═ (205) if their length went unchecked. In E2 95 C3 A9 the C3 cannot continue
    // the first character, so decoding has to resume at that byte, not after it, to find é (130).
    // The literal with € is split before "b" because b is a hex digit and would be read as part of
    // the \xAC escape.
    const std::vector<Case> cases = {
        {"ascii", "n", {Char('n')}},
        {"several at once", "3.5", {Char('3'), Char('.'), Char('5')}},
        {"accented letters of the code page", "\xC3\xA9\xC3\x84", {Char(130), Char(142)}},  // é Ä
        {"box drawing", "\xE2\x95\x90", {Char(205)}},                                       // ═
        {"outside the code page left out",
         "a\xE2\x82\xAC"
         "b",
         {Char('a'), Char('b')}},  // €
        {"emoji left out", "\xF0\x9F\x98\x80", {}},
        {"malformed bytes left out", "\xC3", {}},
        {"an overlong slash left out", "\xC0\xAF", {}},
        {"an overlong box line left out", "\xF0\x82\x95\x90", {}},  // ═ in four bytes
        {"a character cut short by another", "\xE2\x95\xC3\xA9", {Char(130)}},
        {"control characters come from key downs", "\x03\x7F", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(TypedKeys(c.utf8), c.expected) << c.name;
}

// Keeps one press from giving two keys: left Alt with Q already yields scan code 16 from its key
// down, so a "q" arriving as text must be refused.
TEST(TypedText, NotTakenWithCtrlOrAlt) {
    EXPECT_TRUE(TakesTypedText(KMOD_NONE));
    EXPECT_TRUE(TakesTypedText(KMOD_LSHIFT | KMOD_CAPS | KMOD_NUM));
    // Right Alt passes here together with KMOD_MODE, matching the AltGr row of the key table,
    // where the key down gives nothing and the character has to come from the text.
    EXPECT_TRUE(TakesTypedText(KMOD_RALT | KMOD_MODE));  // AltGr
    EXPECT_FALSE(TakesTypedText(KMOD_LCTRL));
    EXPECT_FALSE(TakesTypedText(KMOD_LALT));
}

}  // namespace
}  // namespace grumwold
