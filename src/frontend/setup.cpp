#include "console/key_queue.hpp"
#include "console/line_input.hpp"
#include "console/music.hpp"
#include "console/screen.hpp"
#include "frontend/frontend.hpp"
#include "frontend/tunes.hpp"

namespace grumwold {

namespace {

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
        for (const std::string_view music : kTitleTune) PlayMusic(music);
    }
}

}  // namespace grumwold
