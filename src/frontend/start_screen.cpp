#include <array>
#include <string_view>

#include "common/wait_for_space.hpp"
#include "console/key_queue.hpp"
#include "console/line_input.hpp"
#include "console/screen.hpp"
#include "frontend/frontend.hpp"

namespace grumwold {

namespace {

// The level-2 password of the game, in the only three spellings it accepts.
constexpr std::array<std::string_view, 3> kLevel2Passwords = {"GLOP", "glop", "Glop"};

bool IsLevel2Password(const Text& entry) {
    for (std::string_view password : kLevel2Passwords) {
        if (entry == password) return true;
    }
    return false;
}

void PrintAt(int row, int col, int colour, const Text& text) {
    SetCursor(row, col);
    SetColor(colour);
    PrintLine(text);
}

}  // namespace

StartChoice StartScreen(GameState& game) {
    PrintAt(14, 30, 14, "Press SPACE to start");
    PrintAt(15, 30, 13, "Press P for password");
    PrintAt(17, 21, 12, "For instructions read 'VUB.TXT' (Text)");

    for (;;) {
        const KeyText key = PollKey();
        if (key == " ") return StartChoice::Level1;
        if (key == "P" || key == "p") break;
    }

    // Printed where the last line left the cursor, in the colour it left.
    const Text passwordEntry = InputText("Your password is...", true);
    if (!IsLevel2Password(passwordEntry)) {
        PrintLine("INCORRECT PASSWORD");
        PrintLine("You will start at level 1. UNDERSTAND?");
        WaitForSpace();
        return StartChoice::Level1;
    }

    game.lives = 3;
    game.energy = 3;
    // No pause of its own: the lines stream up the scrolling area as fast as the
    // console prints, until a SPACE is read; every other key costs one line.
    do {
        PrintLine("LEVEL 2");
    } while (PollKey() != " ");
    ClearScreen();
    return StartChoice::Level2;
}

}  // namespace grumwold
