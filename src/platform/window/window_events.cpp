// The window host's events, each as the game is to know it: the window
// closed, hidden or to be drawn again, keys and typed text, pads, the
// display's own word on the window, a signal.
#include "platform/core/pacing/run_signals.hpp"
#include "platform/window/sdl_keys.hpp"
#include "platform/window/window_host.hpp"

#include "platform/window/pad_buttons.hpp"
#include "platform/window/x11_connection.hpp"

namespace grumwold {

void WindowHost::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: endStatus_ = 0; break;
        case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
        case SDL_SYSWMEVENT:
            if (const auto display = X11WindowDestroyed(event.syswm.msg, window_)) destroyedOn_ = display;
            // A window manager busy when the window was shown (or one that
            // came after) frames it later, and says so in the frame property.
            if (awaitedFrame_ && X11FrameExtentsChanged(event.syswm.msg, window_)) fitOnceFramed();
            break;
        case SDL_KEYDOWN:
            keyMod_ = event.key.keysym.mod;
            handleKeyDown(event.key);
            break;
        case SDL_KEYUP: keyMod_ = event.key.keysym.mod; break;
        case SDL_TEXTINPUT: handleText(event.text.text); break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN: handlePad(event); break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            // The textures or their contents may be gone: the whole picture goes up again.
            drawing_->deviceReset();
            redraw_ = true;
            break;
        default:
            if (event.type == signalEvent_ && EndSignal()) endStatus_ = SignalExitStatus(EndSignal());
            break;
    }
}

void WindowHost::handleWindowEvent(const SDL_WindowEvent& event) {
    // Where the display's events do not tell when the window is framed, the
    // frame SDL knows is looked at while a fit is owed: a window manager that
    // frames it late moves, shows or exposes it then.
    if (awaitedFrame_ && !X11TellsOfFrames(window_)) fitOnceFramed();
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: endStatus_ = 0; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            hidden_ = false;
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: redraw_ = true; break;
        default: break;
    }
}

void WindowHost::handleKeyDown(const SDL_KeyboardEvent& event) {
    const SDL_Scancode scancode = event.keysym.scancode;
    if (TogglesFullScreen(scancode, event.keysym.mod)) {
        if (!event.repeat) toggleFullScreen();
        return;
    }
    if (ending_) {
        if (EndsTheLastPicture(scancode, event.repeat != 0)) endKey_ = true;
        return;
    }
    const KeyText key = KeyDownText(scancode, event.keysym.sym, event.keysym.mod);
    // Shift goes to a steered replay beside the key (Shift+arrows); the game
    // gets the key as the PC gives it.
    if (!key.empty()) pushKey(key, (event.keysym.mod & KMOD_SHIFT) != 0);
}

void WindowHost::handleText(const char* text) {
    // Judged by the modifiers as they were at the key that typed it: events
    // that came together are taken after SDL has read them all, and the
    // modifiers then are those of the last (Ctrl pressed after the text).
    if (ending_ || !TakesTypedText(keyMod_)) return;
    for (const KeyText& key : TypedKeys(text)) pushKey(key);
}

void WindowHost::handlePad(const SDL_Event& event) {
    if (!pads_) return;
    const PressedKey pressed{pads_->handle(event), event.type == SDL_CONTROLLERBUTTONDOWN
                                                       ? PadButtonOf(event.cbutton.button)
                                                       : PadButton::None};
    if (ending_) {
        if (!pressed.text.empty()) endKey_ = true;
        return;
    }
    // A button that gives no key of its own may be one the player chose.
    if (!pressed.text.empty() || pressed.pad != PadButton::None) pushKey(pressed);
}

}  // namespace grumwold
