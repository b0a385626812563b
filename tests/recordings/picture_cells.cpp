/*
 * Works out from a grid of character cells what a picture of it must look like, and names the
 * places where the picture differs. Both checks start from the same source, the font file's glyphs
 * in the PC's colours on black, and reach the picture only through a callback. One compares an
 * unscaled picture dot for dot and reports cells; the other first lays out the whole grid's dots,
 * blends them through a table for each axis, and reports pixels. Nothing is kept between calls,
 * and an empty string means no difference was found.
 */
#include "recordings/picture_cells.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "console/cp437.hpp"
#include "picture/font_file.hpp"

namespace grumwold::recording_test {

std::string CellsNotShown(const DotAt& dot, const Screen& grid) {
    std::string differing;
    int listed = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) {
            if (grid.cursorVisible && row == grid.cursorRow && col == grid.cursorCol) continue;
            const Cell& cell = grid.at(row, col);
            const font_file::Rows rows = font_file::GlyphFor(Cp437ToUnicode(cell.code));
            const Rgb ink = PcColourRgb(cell.colour);
            bool shown = true;
            for (int y = 0; y < 16 && shown; ++y) {
                for (int x = 0; x < 9 && shown; ++x) {
                    const bool set = font_file::Dot(rows[static_cast<std::size_t>(y)], x);
                    // Rows and columns count from 1 but dots from 0, so the cell at row 2, column
                    // 3 starts at dot (18, 16). The first wrong dot ends both loops.
                    shown = dot((col - 1) * 9 + x, (row - 1) * 16 + y) == (set ? ink : Rgb{0, 0, 0});
                }
            }
            // Past 20 cells the rest are dropped without a note, but the result still can't be
            // empty when a cell differs.
            if (!shown && listed++ < 20) {
                differing += "row " + std::to_string(row) + ", column " + std::to_string(col) + "\n";
            }
        }
    }
    return differing;
}

namespace {

// One axis of the sharp rule: for each output pixel, the first dot, the one
// after it and the weight of the second.
struct Tap {
    int first, second;
    double weight;
};
std::vector<Tap> Taps(int dots, int pixels) {
    // With fewer pixels than dots the division gives 0, so the dots are then taken once.
    const int repeat = std::max(1, pixels / dots);
    const long texels = static_cast<long>(dots) * repeat;
    std::vector<Tap> taps;
    for (int i = 0; i < pixels; ++i) {
        // For 400 dots on 1080 pixels, repeat is 2 and texels 800: pixel 2 lands at 2.5 * 800 /
        // 1080 - 0.5 = 1.35, between texels 1 and 2, which are dots 0 and 1, with weight 0.35 on
        // the second. Pixel 0 would land at -0.13 and is clamped to 0.
        const double at =
            std::clamp((i + 0.5) * static_cast<double>(texels) / pixels - 0.5, 0.0, static_cast<double>(texels - 1));
        const long t0 = static_cast<long>(std::floor(at));
        // At the last texel there is no next one; without the limit the second dot would lie past
        // the edge.
        const long t1 = std::min(t0 + 1, texels - 1);
        taps.push_back(Tap{static_cast<int>(t0 / repeat), static_cast<int>(t1 / repeat), at - static_cast<double>(t0)});
    }
    return taps;
}

}  // namespace

std::string PixelsNotScaled(const PixelAt& pixel, int width, int height, const Screen& grid, int tolerance,
                            bool blackEdgesOnly) {
    constexpr int kDotsAcross = kCols * 9, kDotsDown = kRows * 16;
    // The font file's dots of the grid; the cursor's cell unknown.
    std::vector<Rgb> dots(static_cast<std::size_t>(kDotsAcross) * kDotsDown);
    std::vector<bool> known(dots.size(), true);
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) {
            const Cell& cell = grid.at(row, col);
            const font_file::Rows rows = font_file::GlyphFor(Cp437ToUnicode(cell.code));
            const bool cursor = grid.cursorVisible && row == grid.cursorRow && col == grid.cursorCol;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 9; ++x) {
                    const auto at = static_cast<std::size_t>(((row - 1) * 16 + y) * kDotsAcross + (col - 1) * 9 + x);
                    dots[at] = font_file::Dot(rows[static_cast<std::size_t>(y)], x) ? PcColourRgb(cell.colour) : Rgb{};
                    known[at] = !cursor;
                }
            }
        }
    }
    // Whole-number division rounds down: 1000 x 500 gives an area of 666 x 500 starting at x =
    // 167, and 400 x 600 gives 400 x 300 starting at y = 150.
    const int areaWidth = std::min(width, height * 4 / 3);
    const int areaHeight = areaWidth == width ? width * 3 / 4 : height;
    const int left = (width - areaWidth) / 2, top = (height - areaHeight) / 2;
    const std::vector<Tap> across = Taps(kDotsAcross, areaWidth), down = Taps(kDotsDown, areaHeight);
    int differing = 0;
    std::string first;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb expected{};
            if (x >= left && x < left + areaWidth && y >= top && y < top + areaHeight) {
                const Tap& tx = across[static_cast<std::size_t>(x - left)];
                const Tap& ty = down[static_cast<std::size_t>(y - top)];
                const int xs[] = {tx.first, tx.second}, ys[] = {ty.first, ty.second};
                const double wx[] = {1 - tx.weight, tx.weight}, wy[] = {1 - ty.weight, ty.weight};
                double r = 0, g = 0, b = 0;
                bool skip = false;
                Rgb other{};
                for (int j = 0; j < 2; ++j) {
                    for (int i = 0; i < 2; ++i) {
                        const double w = wx[i] * wy[j];
                        // A dot of no weight must not count as a second colour or as the cursor's,
                        // or pixels that don't blend it would go unchecked.
                        if (w == 0) continue;
                        const auto at = static_cast<std::size_t>(ys[j] * kDotsAcross + xs[i]);
                        const Rgb& dot = dots[at];
                        skip = skip || !known[at];
                        if (blackEdgesOnly && !(dot == Rgb{})) {
                            // Black in `other` means no colour met so far. Since `skip` stays set,
                            // comparing with the latest colour is enough.
                            skip = skip || (!(other == Rgb{}) && !(other == dot));
                            other = dot;
                        }
                        r += w * dot.r;
                        g += w * dot.g;
                        b += w * dot.b;
                    }
                }
                if (skip) continue;
                expected = Rgb{static_cast<int>(std::lround(r)), static_cast<int>(std::lround(g)),
                               static_cast<int>(std::lround(b))};
            }
            const Rgb shown = pixel(x, y);
            if (std::abs(shown.r - expected.r) > tolerance || std::abs(shown.g - expected.g) > tolerance ||
                std::abs(shown.b - expected.b) > tolerance) {
                // Counts every differing pixel but lists the places of only the first five.
                if (differing++ < 5) {
                    first += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
    }
    return differing == 0 ? std::string() : std::to_string(differing) + " pixels differ, first at" + first;
}

}  // namespace grumwold::recording_test
