#pragma once
// SDL's key presses and typed text as the PC's key texts. A key down gives the
// keys that have no character of their own (cursor keys, function keys, Enter,
// Backspace, Tab, Esc, Ctrl+Break) and the Ctrl and Alt forms of character
// keys; the characters themselves come from SDL's text input, so that the
// keyboard layout and dead keys are the system's.
#include <SDL_keyboard.h>

#include <string>
#include <vector>

#include "console/keys.hpp"

namespace grumwold {

// Alt+Enter and F11 switch between the window and full screen; the game never
// sees them.
bool TogglesFullScreen(SDL_Scancode scancode, Uint16 mod);

// Whether a key down ends the last picture, which stays after the game's end
// until a key: any key pressed, not one held down and repeating, and not a
// modifier alone (Shift, Ctrl, Alt, the logo keys), which are only ever
// pressed on the way to another key.
bool EndsTheLastPicture(SDL_Scancode scancode, bool repeat);

// The key text of a key down (empty when the text input brings the key, or
// when the PC gives nothing for it). `sym` is the key's character on the
// layout, unshifted.
KeyText KeyDownText(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod);

// Whether typed text is taken with these modifiers held: not with Ctrl or Alt,
// whose forms come from the key down (AltGr types characters as usual).
bool TakesTypedText(Uint16 mod);

// The characters of a text input event, each as its code page 437 key; those
// the code page does not have are left out.
std::vector<KeyText> TypedKeys(const std::string& utf8);

}  // namespace grumwold
