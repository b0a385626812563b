/*
 * Keeps a dot picture in step with the text screen by redrawing as little as it can. Each render
 * compares the screen with the cells drawn last time, repaints those that differ, then moves,
 * removes or restores the cursor on top. Every repainted cell is noted twice, in one box for the
 * returned rectangle and in a span per row, which changedInRow reads until the next render resets
 * it.
 */
#include "platform/core/picture/pc_renderer.hpp"

#include <algorithm>
#include <bit>

#include "platform/core/picture/pc_font.hpp"

namespace grumwold {

// PixelOf puts red in the lowest byte, which comes first in memory only on a little-endian
// machine.
static_assert(std::endian::native == std::endian::little, "pixel words are laid out for a little-endian machine");

namespace {

// The font holds all nine dot columns of a cell, the VGA's ninth included.
static_assert(kGlyphWidth == kCellWidth && kGlyphHeight == kCellHeight);

template <class Dot>
Dot ColourDot(int colour) {
    // The empty Dot only picks the overload of DotOf; its value is not used.
    return DotOf(colour, Dot{});
}

// Rows of cells [top, bottom] and columns [left, right], 1-based, grown to hold more.
struct CellBox {
    // The limits start inside out, so the first add sets all four; bottom stays 0 while nothing
    // was added.
    int top = kRows + 1, bottom = 0, left = kCols + 1, right = 0;
    void add(int row, int col) {
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        left = std::min(left, col);
        right = std::max(right, col);
    }
    PictureRect inDots() const {
        if (bottom == 0) return {};
        // Rows 2 to 3 in column 5 give x 36, y 16, width 9, height 32.
        return {(left - 1) * kCellWidth, (top - 1) * kCellHeight, (right - left + 1) * kCellWidth,
                (bottom - top + 1) * kCellHeight};
    }
};

}  // namespace

template <class Dot>
DotRenderer<Dot>::DotRenderer()
    : pixels_(static_cast<std::size_t>(kPictureWidth) * kPictureHeight, ColourDot<Dot>(0)) {}

template <class Dot>
void DotRenderer<Dot>::drawCell(int row, int col, const Cell& cell) {
    const Glyph& glyph = kPcFont[cell.code];
    const Dot ink = ColourDot<Dot>(cell.colour);
    const Dot paper = ColourDot<Dot>(0);
    // Row 2, column 3 starts at dot 16 * 720 + 18 = 11538.
    Dot* line = pixels_.data() + static_cast<std::size_t>((row - 1) * kCellHeight) * kPictureWidth +
                static_cast<std::size_t>((col - 1) * kCellWidth);
    for (int y = 0; y < kCellHeight; ++y, line += kPictureWidth) {
        const unsigned bits = glyph[static_cast<std::size_t>(y)];
        // Bit 8 is the leftmost dot: x = 0 tests 0x100 and x = 8 tests 0x001.
        for (int x = 0; x < kGlyphWidth; ++x) line[x] = (bits & (0x100u >> x)) ? ink : paper;
    }
}

template <class Dot>
void DotRenderer<Dot>::drawCursor(const CursorMark& cursor) {
    if (!cursor.drawn) return;
    const CursorLines lines = CursorScanLines(cursor.shape);
    const Dot ink = ColourDot<Dot>(cursor.colour);
    for (int y = lines.first; y <= lines.last; ++y) {
        Dot* line = pixels_.data() + static_cast<std::size_t>((cursor.row - 1) * kCellHeight + y) * kPictureWidth +
                    static_cast<std::size_t>((cursor.col - 1) * kCellWidth);
        std::fill(line, line + kCellWidth, ink);
    }
}

template <class Dot>
void DotRenderer<Dot>::changed(int row, int col) {
    CellSpan& span = changedRows_[static_cast<std::size_t>(row - 1)];
    span.first = std::min(span.first, col);
    span.last = std::max(span.last, col);
}

template <class Dot>
PictureRect DotRenderer<Dot>::changedInRow(int row) const {
    if (row < 1 || row > kRows) return {};
    const CellSpan& span = changedRows_[static_cast<std::size_t>(row - 1)];
    if (span.last == 0) return {};
    return {(span.first - 1) * kCellWidth, (row - 1) * kCellHeight, (span.last - span.first + 1) * kCellWidth,
            kCellHeight};
}

template <class Dot>
PictureRect DotRenderer<Dot>::render(const Screen& screen, bool cursorLit) {
    // Column 81 (the row is full) shows the cursor on column 80. It takes the
    // colour in force, which is the colour the next typed character will have.
    CursorMark cursor;
    // A cursor not drawn keeps the default fields, so moving it while hidden or dark compares
    // equal and changes nothing.
    cursor.drawn = screen.cursorVisible && cursorLit;
    if (cursor.drawn) {
        cursor.row = std::clamp(screen.cursorRow, 1, kRows);
        cursor.col = std::clamp(screen.cursorCol, 1, kCols);
        cursor.shape = screen.cursorShape;
        cursor.colour = static_cast<std::uint8_t>(screen.colour & 15);
    }

    changedRows_.fill(CellSpan{});
    CellBox box;
    const auto mark = [&](int row, int col) {
        box.add(row, col);
        changed(row, col);
    };
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col) {
            const Cell& cell = screen.at(row, col);
            Cell& shown = shown_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
            // Before the first drawing shown_ holds cells that were never painted, so a match
            // there must not skip the cell.
            if (drawnOnce_ && cell == shown) continue;
            shown = cell;
            drawCell(row, col, cell);
            mark(row, col);
        }
    // This comes after the cell loop, since a cell repainted there would wipe a cursor drawn
    // earlier.
    if (cursor != cursor_) {
        // Take the old cursor off by redrawing its cell, then draw the new one.
        if (cursor_.drawn) {
            drawCell(cursor_.row, cursor_.col, screen.at(cursor_.row, cursor_.col));
            mark(cursor_.row, cursor_.col);
        }
        if (cursor.drawn) mark(cursor.row, cursor.col);
        cursor_ = cursor;
    }
    // A redrawn cell under the cursor lost it: draw it again.
    if (cursor_.drawn && box.bottom != 0) drawCursor(cursor_);
    drawnOnce_ = true;
    return box.inDots();
}

// The member bodies are in this file, so another dot type needs its own line here, besides an
// overload of DotOf.
template class DotRenderer<std::uint32_t>;
template class DotRenderer<std::uint8_t>;

}  // namespace grumwold
