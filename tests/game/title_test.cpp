// The title sequence: the maker's line climbing over the banner, the logo rising
// in six passes, and the time its unscaled waits take on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/console.hpp"
#include "console/costs.hpp"
#include "frontend/frontend.hpp"
#include "frontend/title_art.hpp"
#include "scenario.hpp"

namespace grumwold {
namespace {

using scenario::MatchesGolden;
using scenario::RowIsBlank;
using scenario::ShowsAt;

struct TitleRun {
    HeadlessRun run;
    std::vector<Screen> atSyncs;  // the screen at every sync, in order
    Screen last;
};

TitleRun RunTitle() {
    TitleRun title;
    HeadlessHost host;
    host.setPlayer([&](const Screen& screen, Micros, KeyQueue&) { title.atSyncs.push_back(screen); });
    title.run = RunOnHeadless(host, [] {
        OpenScreen();
        ClearScreen();
        TitleSequence();
    });
    title.last = TheConsole().screen;
    return title;
}

bool ShowsLogoRow(const Screen& screen, int row, int logoRow) {
    const Text text = LogoRow(logoRow);
    for (int i = 0; i < kLogoWidth; ++i) {
        const Cell& cell = screen.at(row, 15 + i);
        if (cell.code != CodeAt(text, static_cast<std::size_t>(i))) return false;
        if (cell.code != kBlank && cell.colour != 9) return false;
    }
    return true;
}

TEST(TitleSequence, TheLogoIsFortySixCellsOfBlocksAndBlanks) {
    for (int row = 1; row <= 6; ++row) {
        const Text text = LogoRow(row);
        ASSERT_EQ(text.size(), 46u) << "logo row " << row;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int code = CodeAt(text, i);
            EXPECT_TRUE(code == 219 || (code == kBlank)) << "row " << row << " cell " << i;
            if (row == 6) {
                EXPECT_EQ(code, kBlank);
            }
        }
    }
    EXPECT_EQ(TitleBanner().size(), 67u);
}

TEST(TitleSequence, MakersLineClimbsOneRowPerWaitOverTheBanner) {
    const TitleRun title = RunTitle();
    ASSERT_TRUE(title.run.finished);
    // The title syncs only in its waits: 21 climbing steps and 93 logo prints.
    ASSERT_EQ(title.atSyncs.size(), 114u);
    const std::string banner = TitleBanner();
    for (int step = 1; step <= 21; ++step) {
        const Screen& screen = title.atSyncs[static_cast<std::size_t>(step - 1)];
        const int makerRow = 22 - step;
        EXPECT_TRUE(ShowsAt(screen, makerRow, 25, kMakerLine)) << "climbing step " << step;
        EXPECT_EQ(screen.at(makerRow, 25).colour, 11);
        EXPECT_TRUE(ShowsAt(screen, 25, 10, banner)) << "climbing step " << step;
        EXPECT_EQ(screen.at(25, 10).colour, 15);
        for (int row = 1; row <= 24; ++row) {
            if (row != makerRow) {
                EXPECT_TRUE(RowIsBlank(screen, row)) << "step " << step << " row " << row;
            }
        }
    }
}

TEST(TitleSequence, EachLogoPassClimbsOverTheTrailOfTheOneBefore) {
    const TitleRun title = RunTitle();
    ASSERT_EQ(title.atSyncs.size(), 114u);
    std::size_t sync = 21;
    for (int pass = 1; pass <= 6; ++pass) {
        for (int printed = 22; printed >= 4 + pass; --printed, ++sync) {
            const Screen& screen = title.atSyncs[sync];
            // Rows this pass has reached show its logo row; above them each row
            // keeps the row of the last pass that reached it.
            for (int row = 5; row <= 22; ++row) {
                const int shown = row >= printed ? pass : std::min(pass - 1, row - 4);
                if (shown == 0) {
                    EXPECT_TRUE(RowIsBlank(screen, row)) << "pass " << pass << " at row " << printed << ", row " << row;
                } else {
                    EXPECT_TRUE(ShowsLogoRow(screen, row, shown))
                        << "pass " << pass << " at row " << printed << ": row " << row << " should show logo row "
                        << shown;
                }
            }
        }
    }
}

TEST(TitleSequence, EndsWithTheLogoInPlaceAndTheCursorBelowIt) {
    const TitleRun title = RunTitle();
    EXPECT_TRUE(MatchesGolden(&title.last, "title_end"));
    EXPECT_EQ(title.last.cursorRow, 11);
    EXPECT_EQ(title.last.cursorCol, 1);
    EXPECT_EQ(title.last.colour, 9);
}

TEST(TitleSequence, TakesItsWaitsAndPrintsOnTheVirtualClock) {
    const TitleRun title = RunTitle();
    constexpr auto print = [](Micros cells) { return kPrintMicros + kPrintCharMicros * cells; };
    // clang-format off
    constexpr Micros expected =
        kClearScreenMicros
        // The maker's line at (24, 25) and the banner at (25, 10): both line ends scroll.
        + kSetColorMicros + kSetCursorMicros + print(19) + kScrollMicros
        + kSetColorMicros + kSetCursorMicros + print(67) + kScrollMicros
        // 21 line ends alone, each scrolling, each followed by Wait(880).
        + 21 * (kScrollMicros + 880 * kPassMicros)
        // 93 logo prints, each positioned, none scrolling, each followed by Wait(120).
        + kSetColorMicros + 93 * (kSetCursorMicros + print(46) + 120 * kPassMicros);
    // clang-format on
    EXPECT_EQ(title.run.endedAt, expected);
}

TEST(TitleSequence, KeysTypedDuringItWaitInTheQueue) {
    HeadlessHost host;
    host.typeAt(1'000'000, "2y", true);
    RunOnHeadless(host, [] {
        OpenScreen();
        ClearScreen();
        TitleSequence();
    });
    ASSERT_EQ(TheConsole().keys.size(), 2u);
    EXPECT_EQ(TheConsole().keys.pop(), "2");
    EXPECT_EQ(TheConsole().keys.pop(), "y");
}

}  // namespace
}  // namespace grumwold
