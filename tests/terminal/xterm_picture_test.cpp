// The game in a real xterm on a virtual X display, as Debian starts it
// (TERM=xterm, eight colours, the bright colours in bold): the start screen's
// pixels, cell by cell. A bold glyph can draw outside its cell; whatever the
// game has since written over must not keep any of it, so every cell that the
// game left blank is black to the last pixel.
#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>

#include "platform/core/picture/cell_shows.hpp"
#include "platform/core/picture/png_image.hpp"
#include "support/golden_files.hpp"
#include "window/x_display.hpp"

namespace grumwold::window_test {
namespace {

const Seconds kDeadline(40);
const Rgb kBlack{0, 0, 0};

// The cell size of the xterm's font, from the size of its window: 80 x 25
// cells and a border of the same width all round.
struct Cells {
    int width = 0, height = 0, border = 0;
};

std::optional<Cells> CellsOf(const Shot& shot) {
    for (int border = 0; border <= 4; ++border)
        if ((shot.width - 2 * border) % kCols == 0 && (shot.height - 2 * border) % kRows == 0)
            return Cells{(shot.width - 2 * border) / kCols, (shot.height - 2 * border) / kRows, border};
    return std::nullopt;
}

// Whether any pixel of cell (row, col) is not black, from pixel column `from`.
bool Inked(const Shot& shot, const Cells& cells, int row, int col, int from = 0) {
    for (int y = 0; y < cells.height; ++y)
        for (int x = from; x < cells.width; ++x)
            if (!(shot.at(cells.border + (col - 1) * cells.width + x, cells.border + (row - 1) * cells.height + y) ==
                  kBlack))
                return true;
    return false;
}

TEST(PlayInXterm, TheStartScreenKeepsNoStrayDotOutsideTheCellsTheGameDrew) {
    XDisplay x;
    ASSERT_TRUE(x.ok()) << "Xvfb could not be started";
    const std::string err = GRUMWOLD_TEST_OUTPUT "/xterm.stderr";
    const pid_t pid = x.spawn({GRUMWOLD_XTERM, "-tn", "xterm", "-geometry", "80x25", "-u8", "-T", "grumwold-in-xterm",
                               "-e", GRUMWOLD_EXECUTABLE},
                              {"LC_ALL=C.UTF-8", "LANG=C.UTF-8"}, err);
    ASSERT_GT(pid, 0);
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            kill(pid, SIGKILL);
            WaitForExit(pid, kDeadline);
        }
    } reaper{pid};
    const auto window = x.findWindow("grumwold-in-xterm", pid, kDeadline);
    ASSERT_TRUE(window) << "no xterm window appeared";

    const Screen start = test::LoadGoldenScreen(GRUMWOLD_GAME_TEST_DATA "/start_screen.txt");
    std::optional<Cells> cells;
    ASSERT_TRUE(WaitFor([&] { return (cells = CellsOf(x.shot(*window))).has_value(); }, kDeadline))
        << "the xterm window is not 80 x 25 cells";
    // The maker's line is up: the game has the terminal. The keys wait in its
    // queue until the menu and the sound question read them.
    ASSERT_TRUE(WaitFor(
        [&] {
            const Shot shot = x.shot(*window);
            for (int row = 1; row <= kRows; ++row)
                for (int col = 1; col <= kCols; ++col)
                    if (Inked(shot, *cells, row, col)) return true;
            return false;
        },
        kDeadline));
    x.type(*window, "2n");
    x.keys(*window, {"Return"});

    // The start screen is up when every cell it shows something in has ink,
    // and it stands still.
    const auto allShown = [&](const Shot& s) {
        for (int row = 1; row <= kRows; ++row)
            for (int col = 1; col <= kCols; ++col)
                if (CellShows(start.at(row, col)) && !Inked(s, *cells, row, col)) return false;
        return true;
    };
    Shot shot, before;
    const bool still = WaitFor(
        [&] {
            before = shot;
            shot = x.shot(*window);
            return allShown(shot) && before.dots == shot.dots;
        },
        kDeadline);
    const std::string picture = GRUMWOLD_TEST_OUTPUT "/xterm_start_screen.png";
    WriteFileBytes(picture, EncodePng(RgbImage{shot.width, shot.height, shot.dots}));
    ASSERT_TRUE(still) << "no start screen; the last picture is in " << picture;

    // With eight colours the bright half (8-15) is bold, which xterm draws by
    // striking the glyph again one pixel to the right: a bold glyph that is on
    // the screen may reach the first pixel column of the cell after it.
    const auto boldGlyph = [&](int row, int col) {
        return col >= 1 && CellShows(start.at(row, col)) && (start.at(row, col).colour & 15) >= 8;
    };
    std::ostringstream stray;
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col)
            if (!CellShows(start.at(row, col)) && Inked(shot, *cells, row, col, boldGlyph(row, col - 1) ? 1 : 0))
                stray << " (" << row << "," << col << ")";
    EXPECT_TRUE(stray.str().empty()) << "dots in cells the game left blank:" << stray.str() << "; the picture is in "
                                     << picture;
}

}  // namespace
}  // namespace grumwold::window_test
