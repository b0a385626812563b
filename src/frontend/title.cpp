#include "console/screen.hpp"
#include "console/timing.hpp"
#include "frontend/frontend.hpp"
#include "frontend/title_art.hpp"

namespace grumwold {

namespace {

constexpr int kClimbSteps = 21;
constexpr std::uint64_t kClimbWait = 880;
constexpr std::uint64_t kLogoWait = 120;
constexpr int kLogoStartRow = 22;
constexpr int kLogoCol = 15;

}  // namespace

void TitleSequence() {
    // Both lines end on rows that make the scrolling area move, so the maker's line
    // climbs while the banner on row 25, outside that area, stays put.
    SetColor(11);
    SetCursor(24, 25);
    PrintLine(kMakerLine);
    SetColor(15);
    SetCursor(25, 10);
    PrintLine(TitleBanner());

    for (int step = 0; step < kClimbSteps; ++step) {
        PrintLine();
        Wait(kClimbWait);
    }

    // Nothing is erased between prints: each pass climbs over the trail of the one
    // before and stops a row lower, and the blank sixth pass wipes what is left.
    SetColor(9);
    for (int pass = 1; pass <= kLogoPasses; ++pass) {
        for (int row = kLogoStartRow; row >= 4 + pass; --row) {
            SetCursor(row, kLogoCol);
            PrintLine(LogoRow(pass));
            Wait(kLogoWait);
        }
    }
}

}  // namespace grumwold
