#pragma once
// The VGA text screen as a picture: the console's 80 x 25 grid and its cursor
// drawn into 720 x 400 dots, 9 x 16 a cell, as the PC shows them.
//
// PcRenderer's pixels are 32-bit words whose bytes lie in memory as R, G, B, A
// (A is always 255): SDL_PIXELFORMAT_RGBA32, and the byte order of a canvas's
// ImageData, so the window and the page copy the same pixels unchanged.
// PcColourRenderer draws the same dots as the PC's colour numbers (0-15), for
// pictures kept in a palette of their own (the GIF's).
#include <array>
#include <cstdint>
#include <vector>

#include "console/clock.hpp"
#include "console/screen.hpp"
#include "platform/core/picture/cursor_blink.hpp"
#include "platform/core/picture/pc_colours.hpp"

namespace grumwold {

inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kPictureWidth = kCols * kCellWidth;    // 720
inline constexpr int kPictureHeight = kRows * kCellHeight;  // 400

// The scan lines of a cell (0 at the top) that the cursor lights, as the VGA's
// BIOS sets them in 80 x 25 text mode: the underline on lines 13 and 14, the
// bottom line left dark; the insert mode's half block on the lower half, 8-15.
struct CursorLines {
    int first;
    int last;
};
inline constexpr CursorLines CursorScanLines(CursorShape shape) {
    return shape == CursorShape::Block ? CursorLines{8, 15} : CursorLines{13, 14};
}

// One pixel word for a colour (bytes R, G, B, 255 in memory).
constexpr std::uint32_t PixelOf(Rgb colour) {
    return 0xFF000000u | static_cast<std::uint32_t>(colour.b & 0xFF) << 16 |
           static_cast<std::uint32_t>(colour.g & 0xFF) << 8 | static_cast<std::uint32_t>(colour.r & 0xFF);
}
// The colour of a pixel word.
constexpr Rgb RgbOf(std::uint32_t pixel) {
    return {static_cast<int>(pixel & 0xFF), static_cast<int>(pixel >> 8 & 0xFF), static_cast<int>(pixel >> 16 & 0xFF)};
}

// The dot a renderer draws for a cell colour: a pixel word, or the colour
// number itself.
inline constexpr std::uint32_t DotOf(int colour, std::uint32_t /*pixel words*/) { return PixelOf(PcColourRgb(colour)); }
inline constexpr std::uint8_t DotOf(int colour, std::uint8_t /*colour numbers*/) {
    return static_cast<std::uint8_t>(colour & 15);
}

// A part of the picture in dots; empty when width or height is 0.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PictureRect&) const = default;
};

template <class Dot>
class DotRenderer {
public:
    DotRenderer();

    // Brings the picture up to date with the screen; `cursorLit` is the blink
    // phase (the cursor is drawn when the screen shows it and it is lit). Redraws
    // only the cells that changed and returns the part of the picture that
    // changed since the last call (everything on the first call; empty when
    // nothing changed).
    PictureRect render(const Screen& screen, bool cursorLit);
    // The part of row `row` (1-based) that the last render changed: the span
    // from its first changed cell to its last, in dots; empty when none did.
    // A copy row by row takes much less than the one box around changes far
    // apart.
    PictureRect changedInRow(int row) const;

    // Row after row, kPictureWidth dots each.
    const std::vector<Dot>& pixels() const { return pixels_; }
    Dot pixel(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * kPictureWidth + static_cast<std::size_t>(x)];
    }

private:
    struct CursorMark {
        bool drawn = false;
        int row = 1;
        int col = 1;
        CursorShape shape = CursorShape::Underline;
        std::uint8_t colour = 0;
        bool operator==(const CursorMark&) const = default;
    };

    // The changed cells of one row: columns [first, last], 1-based; none when last is 0.
    struct CellSpan {
        int first = kCols + 1;
        int last = 0;
    };

    void drawCell(int row, int col, const Cell& cell);
    void changed(int row, int col);
    void drawCursor(const CursorMark& cursor);

    std::vector<Dot> pixels_;
    std::array<std::array<Cell, kCols>, kRows> shown_{};
    CursorMark cursor_;
    bool drawnOnce_ = false;
    std::array<CellSpan, kRows> changedRows_{};
};

extern template class DotRenderer<std::uint32_t>;
extern template class DotRenderer<std::uint8_t>;
using PcRenderer = DotRenderer<std::uint32_t>;
using PcColourRenderer = DotRenderer<std::uint8_t>;

}  // namespace grumwold
