/*
 * Compares a window shot with the text picture it should show, allowing for the picture being
 * scaled and centred. PictureArea finds the picture within the shot, and DotsShown samples one
 * pixel for each dot and checks it against the colours of the surrounding dots. RowsShown and
 * TextShown supply those expected colours from glyphs, while CellShown and FindText build on
 * TextShown. Nothing is kept between calls.
 */
#include "window/window_picture.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "console/cp437.hpp"
#include "picture/font_file.hpp"

namespace grumwold::window_test {

namespace {

// Cells are 9 dots wide and 16 high, so the picture holds 80 columns and 25 rows.
constexpr int kWidth = 720;
constexpr int kHeight = 400;
const Rgb kBlack{0, 0, 0};

// The colour of dot (x, y) of a cell showing `cell`.
Rgb CellDot(const Cell& cell, int x, int y) {
    const font_file::Rows rows = font_file::GlyphFor(Cp437ToUnicode(cell.code));
    return font_file::Dot(rows[static_cast<std::size_t>(y)], x) ? PcColourRgb(cell.colour) : kBlack;
}

}  // namespace

Area PictureArea(const Shot& shot) {
    Area area{0, 0, shot.width, shot.height};
    // Cross-multiplying compares the shapes without fractions. A 1920 x 1080 shot gives 5760 >
    // 4320, so the area is 1440 wide and starts at x = 240.
    if (shot.width * 3 > shot.height * 4) {
        area.width = shot.height * 4 / 3;
        area.x = (shot.width - area.width) / 2;
    } else {
        area.height = shot.width * 3 / 4;
        area.y = (shot.height - area.height) / 2;
    }
    return area;
}

Rgb PictureDot(const Shot& shot, int px, int py) {
    const Area area = PictureArea(shot);
    // Doubling keeps the dot's middle in whole numbers: with that area, dot 0 is read at 240 +
    // 1440 / 1440 = 241.
    const int x = area.x + (2 * px + 1) * area.width / (2 * kWidth);
    const int y = area.y + (2 * py + 1) * area.height / (2 * kHeight);
    // Negative channels match no real colour, so a dot outside the shot fails a comparison.
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return Rgb{-1, -1, -1};
    return shot.at(x, y);
}

namespace {

// The one or two dots of an axis that a pixel lies between: a pixel whose
// centre falls at dot position u (in dots, dot centres at n + 0.5) shows the
// dots whose centres are on either side of it, in some blend, whatever the
// scaling (nearest, linear, or nearest to a whole multiple and then linear).
std::pair<int, int> DotsAround(int pixel, int areaStart, int areaSize, int dots) {
    // With the area at 240 and 1440 wide, pixel 241 gives u = 1.5 / 2 - 0.5 = 0.25, between dots 0
    // and 1.
    const double u = (pixel + 0.5 - areaStart) * dots / static_cast<double>(areaSize) - 0.5;
    const double left = std::floor(u);
    // Pixels beyond the outermost dot centres have one neighbour only; clamping makes both results
    // that edge dot.
    const int first = std::clamp(static_cast<int>(left), 0, dots - 1);
    if (u - left < 1e-9) return {first, first};
    return {first, std::clamp(static_cast<int>(left) + 1, 0, dots - 1)};
}

}  // namespace

bool DotsShown(const Shot& shot, int x0, int y0, int x1, int y1, const DotColour& dot) {
    const Area area = PictureArea(shot);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            const int x = area.x + (2 * px + 1) * area.width / (2 * kWidth);
            const int y = area.y + (2 * py + 1) * area.height / (2 * kHeight);
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return false;
            const auto [left, right] = DotsAround(x, area.x, area.width, kWidth);
            const auto [top, bottom] = DotsAround(y, area.y, area.height, kHeight);
            // Starts inverted, so the first known dot sets both bounds.
            Rgb low{255, 255, 255}, high{0, 0, 0};
            bool known = true;
            for (const int ny : {top, bottom})
                for (const int nx : {left, right}) {
                    const std::optional<Rgb> c = dot(nx, ny);
                    if (!c) {
                        known = false;
                        continue;
                    }
                    low = Rgb{std::min(low.r, c->r), std::min(low.g, c->g), std::min(low.b, c->b)};
                    high = Rgb{std::max(high.r, c->r), std::max(high.g, c->g), std::max(high.b, c->b)};
                }
            // With an unknown neighbour the blend has no bounds, so the pixel is passed over, not
            // failed.
            if (!known) continue;
            const Rgb p = shot.at(x, y);
            constexpr int kRounding = 2;
            if (p.r < low.r - kRounding || p.g < low.g - kRounding || p.b < low.b - kRounding ||
                p.r > high.r + kRounding || p.g > high.g + kRounding || p.b > high.b + kRounding)
                return false;
        }
    return true;
}

bool RowsShown(const Shot& shot, const Screen& screen, int top, int bottom) {
    return DotsShown(shot, 0, (top - 1) * 16, kWidth, bottom * 16, [&](int x, int y) -> std::optional<Rgb> {
        // Rows and columns count from 1: dot (13, 20) is row 2, column 2, at (4, 4) within the
        // cell.
        const int row = y / 16 + 1, col = x / 9 + 1;
        if (row < top || row > bottom) return std::nullopt;
        return CellDot(screen.at(row, col), x % 9, y % 16);
    });
}

bool CellShown(const Shot& shot, int row, int col, const Cell& cell) {
    return TextShown(shot, row, col, std::string(1, static_cast<char>(cell.code)), cell.colour);
}

bool TextShown(const Shot& shot, int row, int col, const std::string& text, int colour) {
    const int x0 = (col - 1) * 9, x1 = x0 + 9 * static_cast<int>(text.size()), y0 = (row - 1) * 16;
    return DotsShown(shot, x0, y0, x1, y0 + 16, [&](int x, int y) -> std::optional<Rgb> {
        // What stands beside the text is unknown, so edge pixels that blend with it aren't judged.
        if (x < x0 || x >= x1 || y < y0 || y >= y0 + 16) return std::nullopt;
        // For text at column 3, x0 is 18, so x = 30 falls in the second character at its dot 3.
        const Cell cell{static_cast<std::uint8_t>(text[static_cast<std::size_t>((x - x0) / 9)]),
                        static_cast<std::uint8_t>(colour)};
        return CellDot(cell, (x - x0) % 9, y - y0);
    });
}

// Colour 0 is left out because black text would match any blank stretch. Testing the first
// character alone rules out most places before the whole text is compared.
int FindText(const Shot& shot, int row, const std::string& text) {
    for (int col = 1; col + static_cast<int>(text.size()) - 1 <= kCols; ++col)
        for (int colour = 1; colour < 16; ++colour)
            if (CellShown(shot, row, col,
                          Cell{static_cast<std::uint8_t>(text[0]), static_cast<std::uint8_t>(colour)}) &&
                TextShown(shot, row, col, text, colour))
                return col;
    return 0;
}

// Compares exactly, without the rounding allowance; a 4:3 shot has no bars and passes.
bool BarsBlack(const Shot& shot) {
    const Area area = PictureArea(shot);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const bool inside = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
            if (!inside && !(shot.at(x, y) == kBlack)) return false;
        }
    return true;
}

}  // namespace grumwold::window_test
