// Build step: the window program's icon, made from the game's own picture. The
// game runs on the scripted host until its title logo has risen; the first
// letter of the logo, drawn by the screen renderer, becomes a square icon.
//   make_icon OUTPUT.png [SIZE]     (SIZE in pixels, 256 unless given)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "platform/core/picture/pc_renderer.hpp"
#include "platform/core/picture/png_image.hpp"
#include "platform/headless/golden.hpp"
#include "platform/headless/headless_host.hpp"

namespace {

using namespace grumwold;

// The logo stands on rows 5-9 from column 15; its first letter is five cells wide.
constexpr int kLogoTop = 5, kLogoLeft = 15, kLetterRows = 5, kLetterCols = 5;
constexpr int kDefaultSize = 256;
constexpr int kLeastSize = 16, kMostSize = 4096;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.png [SIZE]\n");
        return 1;
    }
    const int iconSize = argc == 3 ? std::atoi(argv[2]) : kDefaultSize;
    if (iconSize < kLeastSize || iconSize > kMostSize) {
        std::fprintf(stderr, "make_icon: a size from %d to %d pixels\n", kLeastSize, kMostSize);
        return 1;
    }
    // One logo cell, square: the letter takes 200 of 256 pixels, centred.
    const int block = iconSize * 40 / kDefaultSize;
    const int margin = (iconSize - block * kLetterCols) / 2;
    HeadlessHost host;
    // The speed menu follows the risen logo.
    host.snapshotWhen("logo",
                      [](const Screen& screen) { return RowText(screen, 11).find("Please") != std::string::npos; });
    host.setDeadline(60'000'000);
    RunOnHeadless(host, [] {
        GameState game;
        RunGame(game);
    });
    const Screen* screen = host.snapshot("logo");
    if (!screen) {
        std::fprintf(stderr, "make_icon: the title logo never stood\n");
        return 1;
    }
    PcRenderer picture;
    picture.render(*screen, false);

    const auto side = static_cast<std::size_t>(iconSize);
    RgbImage icon{iconSize, iconSize, std::vector<Rgb>(side * side, Rgb{0, 0, 0})};
    for (int row = 0; row < kLetterRows; ++row)
        for (int col = 0; col < kLetterCols; ++col) {
            // The middle dot of the cell: the block's colour, or black.
            const Rgb dot = RgbOf(picture.pixel((kLogoLeft - 1 + col) * kCellWidth + kCellWidth / 2,
                                                (kLogoTop - 1 + row) * kCellHeight + kCellHeight / 2));
            for (int y = 0; y < block; ++y)
                for (int x = 0; x < block; ++x)
                    icon.dots[static_cast<std::size_t>((margin + row * block + y) * iconSize + margin + col * block +
                                                       x)] = dot;
        }
    if (!WriteFileBytes(argv[1], EncodePng(icon))) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
