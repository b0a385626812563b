// A pad's buttons by the names the player's keys give them: each of SDL's
// buttons that has a name gives, unchosen, the key the window's pads give it,
// and the names are the layout's (A south, X west, ...).
#include "platform/window/pad_buttons.hpp"

#include <gtest/gtest.h>

#include "platform/window/game_pads.hpp"

namespace grumwold {
namespace {

TEST(PadButtonNames, EachNamedButtonGivesWhatThePadsGiveIt) {
    struct Named {
        SDL_GameControllerButton button;
        const char* name;  // empty: a button the player's keys do not name
    };
    const Named buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, "pad-a"},
        {SDL_CONTROLLER_BUTTON_B, "pad-b"},
        {SDL_CONTROLLER_BUTTON_X, "pad-x"},
        {SDL_CONTROLLER_BUTTON_Y, "pad-y"},
        {SDL_CONTROLLER_BUTTON_BACK, "pad-back"},
        {SDL_CONTROLLER_BUTTON_GUIDE, ""},
        {SDL_CONTROLLER_BUTTON_START, "pad-start"},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, ""},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "pad-lb"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "pad-rb"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "pad-up"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "pad-down"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "pad-left"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "pad-right"},
    };
    for (const Named& b : buttons) {
        SCOPED_TRACE(b.name);
        const auto sdl = static_cast<Uint8>(b.button);
        const PadButton button = PadButtonOf(sdl);
        if (*b.name == '\0') {
            EXPECT_EQ(button, PadButton::None);
            continue;
        }
        EXPECT_EQ(KeyName(PressedKey{PadButtonText(button), button}), b.name);
        EXPECT_EQ(PadButtonText(button), PadButtonKey(sdl)) << "what the button gives unchosen";
    }
}

}  // namespace
}  // namespace grumwold
