#include <array>

#include "console/key_queue.hpp"
#include "console/screen.hpp"
#include "console/timing.hpp"
#include "level2/level2.hpp"

namespace grumwold {

namespace {

// About two seconds of passes: the ending reads one key without waiting, so
// without a hold the word would vanish before anyone could see it.
constexpr std::uint64_t kAlrightHoldPasses = 6667;

constexpr std::array<const char*, 17> kCredits = {
    "CONGRATULATIONS!",
    "",
    "         You have just completed the demo version of the game that we",
    "all know and love as Grumwold. The full game will have not 2 levels,",
    "but 9! Please buy it when it comes out!!",
    "",
    "Credits",
    "~~~~~~~",
    "",
    "Original Idea   : Edwin Harrow",
    "Game Programming: Edwin Harrow",
    "Title Screen    : Colin Marsh",
    "Bitz and Bobz   : Colin Marsh",
    "",
    "Thank you for playing this! See 'ya",
    "",
    "      Edwin and Colin",
};

}  // namespace

void EndingScreens() {
    ClearScreen();
    PrintLine("ALRIGHT!");  // in the colour of Bill's last mark
    // One key is taken if one is pending, SPACE or not; the ending goes on either way.
    [[maybe_unused]] const bool spaceRead = PollKey() == " ";
    FixedPause(kAlrightHoldPasses);

    ClearScreen();
    SetColor(12);
    for (const char* line : kCredits) PrintLine(line);
}

}  // namespace grumwold
