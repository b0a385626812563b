#include <array>

#include "console/key_queue.hpp"
#include "console/line_input.hpp"
#include "console/music.hpp"
#include "console/screen.hpp"
#include "frontend/frontend.hpp"

namespace grumwold {

namespace {

// clang-format off
constexpr std::array<const char*, 11> kTitleTune = {
    "l16o2cn0n0c<ggan0l2a#",
    "l16o2cn0n0c<ggan0l2a#",
    "l16o2cn0n0c<ggan0l2a#",
    "l16o2cn0n0c<ggan0l2a#",
    "l16o4ccn0n0n0n0<gaa#a#",
    "l16o3n0n0n0n0ggaan0n0n0n0",
    "l16o3aaa#a#a#a#a#a#bb",
    "l16o4c>c<c>c<c>c<c>c<gggggggg",
    "l16o4c>c<c>c<c>c<c>c<gggggggg",
    "l16o4c>c<c>c<c>c<c>c<gggggggg",
    "l16o4c>c<c>c<c<aa#c",
};
// clang-format on

void PrintSpeedMenu() {
    SetColor(15);
    PrintLine("Please Select:");
    PrintLine("                 1. 8086/8088/186");
    PrintLine("                 2. 286/386");
    PrintLine("                 3. Definable");
    PrintLine();
}

// Polls until one of the three choices; every other key is dropped unseen.
KeyText ReadSpeedChoice() {
    for (;;) {
        const KeyText key = PollKey();
        if (key == "1" || key == "2" || key == "3") return key;
    }
}

Real SpeedMultiplierFor(const KeyText& choice) {
    if (choice == "1") return 0;
    if (choice == "2") return 1;
    return InputNumber("Enter multiplier (1=286/386): ", false);
}

}  // namespace

void SetupPrompts(GameState& game) {
    PrintSpeedMenu();
    game.speedMultiplier = SpeedMultiplierFor(ReadSpeedChoice());

    // Only the menu's rows and the multiplier's answer row go; a refused
    // multiplier's "Redo from start" lines further down stay on the screen.
    for (int row = 11; row <= 16; ++row) ClearRow(row);

    SetCursor(11, 1);
    game.soundAnswer = InputText("Sound (Y/N)", true);
    PrintLine();
    PrintLine();

    SetColor(15);
    SetCursor(12, 35);
    PrintLine("Grumwold");

    if (soundOn(game)) {
        for (const char* music : kTitleTune) PlayMusic(music);
    }
}

}  // namespace grumwold
