/*
 * Picks a terminal colour for a PC colour by how many colours the terminal has. With 256 or more,
 * a table built on first use holds the nearest fixed palette entries; with fewer, the low three
 * bits are reordered and the bright half becomes an offset or bold.
 */
#include "platform/terminal/palette.hpp"

namespace grumwold {

namespace {

int Distance2(const Rgb& a, const Rgb& b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

int Nearest256(const Rgb& want) {
    int best = kBlack256;
    for (int i = 16; i < 256; ++i) {
        // Strictly less, so on a tie the lower index stays.
        if (Distance2(Xterm256Rgb(i), want) < Distance2(Xterm256Rgb(best), want)) best = i;
    }
    return best;
}

// ANSI order is black, red, green, yellow, blue, magenta, cyan, white; the PC's
// is black, blue, green, cyan, red, magenta, brown, grey.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

Rgb Xterm256Rgb(int index) {
    if (index >= 232) {
        const int level = 8 + 10 * (index - 232);
        return {level, level, level};
    }
    if (index < 16) index = 16;
    static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
    const int cube = index - 16;
    // Index 208 is cube 192, so levels 5, 2 and 0: red 255, green 135, blue 0.
    return {kLevels[cube / 36], kLevels[(cube / 6) % 6], kLevels[cube % 6]};
}

TerminalColour MapPcColour(int pcColour, int colours) {
    pcColour &= 15;
    if (colours >= 256) {
        static const auto table = [] {
            std::array<int, 16> nearest{};
            for (int c = 0; c < 16; ++c)
                nearest[static_cast<std::size_t>(c)] = Nearest256(kPcPalette[static_cast<std::size_t>(c)]);
            return nearest;
        }();
        return {table[static_cast<std::size_t>(pcColour)], false};
    }
    // PC colour 14 gives 3 here, then 11 with 16 colours or bold 3 with 8.
    const int ansi = kPcToAnsi[pcColour & 7];
    const bool bright = pcColour >= 8;
    if (colours >= 16) return {ansi + (bright ? 8 : 0), false};
    if (colours >= 8) return {ansi, bright};
    return {0, bright};
}

int BlackFor(int colours) { return colours >= 256 ? kBlack256 : 0; }

}  // namespace grumwold
