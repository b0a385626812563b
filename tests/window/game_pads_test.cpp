// Game controllers as the PC's keys, through SDL's own virtual game
// controller: each button pressed as SDL reports it, and pads that come and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/game_pads.hpp"

namespace grumwold {
namespace {

// SDL's game controller subsystem with no display and no real device.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        GamePads::BeforeStart();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    // A pad with every button and axis of a game controller; its device index.
    int attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        return SDL_JoystickAttachVirtualEx(&desc);
    }

    // The keys of what SDL reports now, taken by `pads`.
    std::vector<KeyText> take() {
        pads.lookForNewPads();
        SDL_PumpEvents();
        std::vector<KeyText> keys;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (!GamePads::IsPadEvent(event)) continue;
            const KeyText key = pads.handle(event);
            if (!key.empty()) keys.push_back(key);
        }
        return keys;
    }

    // Presses a button and lets it go: the keys SDL's events give meanwhile,
    // read as the host reads them (SDL reads an open pad as it pumps).
    std::vector<KeyText> press(int device, SDL_GameControllerButton button) {
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        EXPECT_NE(joystick, nullptr) << "the pad is not open";
        if (!joystick) return {};
        SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED);
        std::vector<KeyText> keys = take();
        SDL_JoystickSetVirtualButton(joystick, button, SDL_RELEASED);
        const std::vector<KeyText> more = take();
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    }

    GamePads pads;
};

struct ButtonCase {
    const char* name;
    SDL_GameControllerButton button;
    KeyText expected;  // empty: the button gives no key
};

class PadButton : public VirtualPad, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PadButton, GivesThePcKey) {
    const int device = attach();
    ASSERT_GE(device, 0) << SDL_GetError();
    take();  // the pad arrives and is opened
    ASSERT_EQ(pads.open(), 1);
    const std::vector<KeyText> keys = press(device, GetParam().button);
    if (GetParam().expected.empty()) {
        EXPECT_TRUE(keys.empty());
    } else {
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0], GetParam().expected);
    }
    SDL_JoystickDetachVirtual(device);
}

// SPACE, "s", Enter (13), Esc (27), and the arrows' scan codes Up 72, Down 80,
// Left 75, Right 77.
INSTANTIATE_TEST_SUITE_P(Table, PadButton,
                         ::testing::Values(ButtonCase{"southIsSpace", SDL_CONTROLLER_BUTTON_A, CharKey(' ')},
                                           ButtonCase{"westIsS", SDL_CONTROLLER_BUTTON_X, CharKey('s')},
                                           ButtonCase{"startIsEnter", SDL_CONTROLLER_BUTTON_START, CharKey(13)},
                                           ButtonCase{"backIsEsc", SDL_CONTROLLER_BUTTON_BACK, CharKey(27)},
                                           ButtonCase{"dpadUp", SDL_CONTROLLER_BUTTON_DPAD_UP, ScanKey(72)},
                                           ButtonCase{"dpadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN, ScanKey(80)},
                                           ButtonCase{"dpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, ScanKey(75)},
                                           ButtonCase{"dpadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ScanKey(77)},
                                           ButtonCase{"eastGivesNothing", SDL_CONTROLLER_BUTTON_B, KeyText()},
                                           ButtonCase{"northGivesNothing", SDL_CONTROLLER_BUTTON_Y, KeyText()},
                                           ButtonCase{"shoulderGivesNothing", SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                      KeyText()}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(VirtualPad, PadsComeAndGoAndTheOneLeftStillPlays) {
    const int first = attach();
    ASSERT_GE(first, 0) << SDL_GetError();
    take();
    const int second = attach();
    ASSERT_GE(second, 0) << SDL_GetError();
    take();
    EXPECT_EQ(pads.open(), 2);
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_AUTO_UPDATE_JOYSTICKS, SDL_FALSE)) << "open pads are not read";
    // The first goes mid-game; the second's south button is still SPACE.
    SDL_JoystickDetachVirtual(first);
    take();
    EXPECT_EQ(pads.open(), 1);
    const int stillThere = SDL_NumJoysticks() - 1;
    EXPECT_EQ(press(stillThere, SDL_CONTROLLER_BUTTON_A), std::vector<KeyText>{CharKey(' ')});
    // And one that comes back is taken again.
    const int again = attach();
    take();
    EXPECT_EQ(pads.open(), 2);
    EXPECT_EQ(press(again, SDL_CONTROLLER_BUTTON_START), std::vector<KeyText>{CharKey(13)});
    SDL_JoystickDetachVirtual(again);
    SDL_JoystickDetachVirtual(stillThere);
    take();
    EXPECT_EQ(pads.open(), 0);
    // With none left, SDL neither reads pads nor wakes to look for new ones.
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_AUTO_UPDATE_JOYSTICKS, SDL_TRUE));
}

// Looking for new pads asks the system for its devices: a host that wakes
// every frame looks once a second, from its first wake-up on.
TEST(NewPads, LookedForOnceASecond) {
    struct Case {
        std::optional<Micros> lastLook;
        Micros now;
        bool due;
    };
    const Case cases[] = {
        {std::nullopt, 0, true},
        {std::nullopt, 123'456'789, true},
        {0, 0, false},
        {0, 54'925, false},
        {0, 999'999, false},
        {0, 1'000'000, true},
        {2'000'000, 2'999'999, false},
        {2'000'000, 3'000'001, true},
        {kNever - 10, kNever - 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GamePads::LookDue(c.lastLook, c.now), c.due)
            << (c.lastLook ? std::to_string(*c.lastLook) : std::string("never")) << " then " << c.now;
}

}  // namespace
}  // namespace grumwold
