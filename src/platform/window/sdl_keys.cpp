/*
 * Turns SDL's key downs and typed text into the PC's key texts, without keeping any state between
 * calls. A key down is first looked up by its place on the keyboard, then, with Ctrl or Alt held,
 * by its character; a plain character gives nothing there and comes through the text input
 * instead. Both paths read the modifiers through the same helper, so that one press does not count
 * twice.
 */
#include "platform/window/sdl_keys.hpp"

#include <optional>

#include "platform/core/keys/pc_keys.hpp"
#include "platform/core/keys/utf8.hpp"

namespace grumwold {

namespace {

PcModifiers Held(Uint16 mod) {
    PcModifiers held;
    held.shift = (mod & KMOD_SHIFT) != 0;
    held.ctrl = (mod & KMOD_CTRL) != 0;
    // KMOD_MODE is AltGr: while it is set Alt does not count, so a character typed with AltGr
    // still passes TakesTypedText.
    held.alt = (mod & KMOD_ALT) != 0 && (mod & KMOD_MODE) == 0;
    return held;
}

std::optional<PcKey> PcKeyOf(SDL_Scancode scancode, Uint16 mod) {
    // The keypad's cursor block, while Num Lock is off; with it on, its digits
    // are typed text.
    const bool numLock = (mod & KMOD_NUM) != 0;
    switch (scancode) {
        case SDL_SCANCODE_UP: return PcKey::Up;
        case SDL_SCANCODE_DOWN: return PcKey::Down;
        case SDL_SCANCODE_LEFT: return PcKey::Left;
        case SDL_SCANCODE_RIGHT: return PcKey::Right;
        case SDL_SCANCODE_HOME: return PcKey::Home;
        case SDL_SCANCODE_END: return PcKey::End;
        case SDL_SCANCODE_PAGEUP: return PcKey::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return PcKey::PageDown;
        case SDL_SCANCODE_INSERT: return PcKey::Insert;
        case SDL_SCANCODE_DELETE: return PcKey::Delete;
        case SDL_SCANCODE_F1: return PcKey::F1;
        case SDL_SCANCODE_F2: return PcKey::F2;
        case SDL_SCANCODE_F3: return PcKey::F3;
        case SDL_SCANCODE_F4: return PcKey::F4;
        case SDL_SCANCODE_F5: return PcKey::F5;
        case SDL_SCANCODE_F6: return PcKey::F6;
        case SDL_SCANCODE_F7: return PcKey::F7;
        case SDL_SCANCODE_F8: return PcKey::F8;
        case SDL_SCANCODE_F9: return PcKey::F9;
        case SDL_SCANCODE_F10: return PcKey::F10;
        // F11 has no case because TogglesFullScreen claims it.
        case SDL_SCANCODE_F12: return PcKey::F12;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER: return PcKey::Enter;
        case SDL_SCANCODE_BACKSPACE: return PcKey::Backspace;
        case SDL_SCANCODE_TAB: return PcKey::Tab;
        case SDL_SCANCODE_ESCAPE: return PcKey::Esc;
        case SDL_SCANCODE_PAUSE: return PcKey::Pause;
        case SDL_SCANCODE_KP_8:
            if (!numLock) return PcKey::Up;
            break;
        case SDL_SCANCODE_KP_2:
            if (!numLock) return PcKey::Down;
            break;
        case SDL_SCANCODE_KP_4:
            if (!numLock) return PcKey::Left;
            break;
        case SDL_SCANCODE_KP_6:
            if (!numLock) return PcKey::Right;
            break;
        case SDL_SCANCODE_KP_7:
            if (!numLock) return PcKey::Home;
            break;
        case SDL_SCANCODE_KP_1:
            if (!numLock) return PcKey::End;
            break;
        case SDL_SCANCODE_KP_9:
            if (!numLock) return PcKey::PageUp;
            break;
        case SDL_SCANCODE_KP_3:
            if (!numLock) return PcKey::PageDown;
            break;
        case SDL_SCANCODE_KP_0:
            if (!numLock) return PcKey::Insert;
            break;
        case SDL_SCANCODE_KP_PERIOD:
            if (!numLock) return PcKey::Delete;
            break;
        default: break;
    }
    // Not a failure: KeyDownText goes on to try the key's character.
    return std::nullopt;
}

}  // namespace

bool TogglesFullScreen(SDL_Scancode scancode, Uint16 mod) {
    if (scancode == SDL_SCANCODE_F11) return true;
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    // The raw Alt bits count here, AltGr's included, unlike in Held. With Ctrl or Shift also down,
    // Enter stays a key for KeyDownText.
    return enter && (mod & KMOD_ALT) != 0 && (mod & (KMOD_CTRL | KMOD_SHIFT)) == 0;
}

bool EndsTheLastPicture(SDL_Scancode scancode, bool repeat) {
    // SDL numbers the eight modifier keys in one unbroken run, left Ctrl to right logo key. Caps
    // Lock and Num Lock lie outside it and do end the picture.
    const bool modifierOnly = scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI;
    return !repeat && !modifierOnly;
}

KeyText KeyDownText(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
    const PcModifiers held = Held(mod);
    // This comes before the character test because Enter (13), Tab (9) and Esc (27) also have a
    // `sym` below 128.
    if (const auto key = PcKeyOf(scancode, mod)) return PcKeyText(*key, held);
    // A character key: with Ctrl or Alt it is the PC's combination; alone (or
    // with Shift) the text input types it.
    if (sym <= 0 || sym >= 128) return KeyText();
    const auto ch = static_cast<unsigned char>(sym);
    // Ctrl is asked first, so with Ctrl and Alt both held the Ctrl form wins.
    if (held.ctrl) return CtrlKeyText(ch);
    if (held.alt) {
        const int scan = AltScanCode(ch);
        return scan ? ScanKey(scan) : KeyText();
    }
    // Returning the character here would type it twice, as the text input brings it too.
    return KeyText();
}

bool TakesTypedText(Uint16 mod) {
    const PcModifiers held = Held(mod);
    return !held.ctrl && !held.alt;
}

// The list may be shorter than the text, or empty: "a", Tab, "b" gives two keys, since Tab (9) is
// below 32.
std::vector<KeyText> TypedKeys(const std::string& utf8) {
    std::vector<KeyText> keys;
    for (const char32_t ch : DecodeUtf8(utf8)) {  // a malformed part is no key
        if (ch < 32 || ch == 127) continue;       // control characters come from key downs
        KeyText key = TypedKeyText(ch);
        if (!key.empty()) keys.push_back(std::move(key));
    }
    return keys;
}

}  // namespace grumwold
