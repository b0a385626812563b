#include "platform/window/game_pads.hpp"

#include <algorithm>

namespace grumwold {

KeyText PadButtonKey(Uint8 button) {
    // The PC's keys: SPACE, "s", Enter (13), Esc (27); the arrows' scan codes
    // Up 72, Down 80, Left 75, Right 77.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return CharKey(' ');
        case SDL_CONTROLLER_BUTTON_X: return CharKey('s');
        case SDL_CONTROLLER_BUTTON_START: return CharKey(13);
        case SDL_CONTROLLER_BUTTON_BACK: return CharKey(27);
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return ScanKey(72);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ScanKey(80);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ScanKey(75);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ScanKey(77);
        default: return KeyText();
    }
}

void GamePads::readWhileOpen() {
    // With a pad open SDL reads it as it pumps its events (and its event wait
    // polls meanwhile); with none, nothing reads.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, pads_.empty() ? "0" : "1");
}

GamePads::~GamePads() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

void GamePads::BeforeStart() { SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0"); }

void GamePads::lookForNewPads() {
    if (pads_.empty()) SDL_JoystickUpdate();
}

bool GamePads::LookDue(std::optional<Micros> lastLook, Micros now) {
    return !lastLook || now >= SaturatingAdd(*lastLook, kPadLookInterval);
}

void GamePads::lookForNewPadsNowAndThen(Micros now) {
    if (!LookDue(lastLook_, now)) return;
    lastLook_ = now;
    lookForNewPads();
}

bool GamePads::IsPadEvent(const SDL_Event& event) {
    return event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED ||
           event.type == SDL_CONTROLLERBUTTONDOWN;
}

KeyText GamePads::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is the device index here; the pad is known by its
            // instance id from now on.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                const bool known = std::any_of(pads_.begin(), pads_.end(), [&](SDL_GameController* p) {
                    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id;
                });
                if (known)
                    SDL_GameControllerClose(pad);  // opened twice: the count of opens goes back
                else
                    pads_.push_back(pad);
            }
            readWhileOpen();
            return KeyText();
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto gone = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* p) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == event.cdevice.which;
            });
            if (gone != pads_.end()) {
                SDL_GameControllerClose(*gone);
                pads_.erase(gone);
            }
            readWhileOpen();
            return KeyText();
        }
        case SDL_CONTROLLERBUTTONDOWN: return PadButtonKey(event.cbutton.button);
        default: return KeyText();
    }
}

}  // namespace grumwold
