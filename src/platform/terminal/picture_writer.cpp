#include "platform/terminal/picture_writer.hpp"

#include <algorithm>

#include "platform/core/picture/cell_shows.hpp"

namespace grumwold {

namespace {

constexpr int kSolidBlock = 219;

}  // namespace

PictureWriter::PictureWriter(ColourSet colours, TerminalControls controls, std::vector<std::string> glyphs)
    : colours_(std::move(colours)), controls_(std::move(controls)), glyphs_(std::move(glyphs)) {
    glyphs_.resize(256, blank_);
}

void PictureWriter::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    top_ = std::max(0, (rows - kRows) / 2);
    left_ = std::max(0, (cols - kCols) / 2);
    invalidate();
}

void PictureWriter::invalidate() {
    valid_ = false;
    pen_.reset();
    cursorRow_ = cursorCol_ = -1;
    shownCursor_.reset();
}

PictureWriter::Look PictureWriter::lookOf(const Cell& cell) const {
    Look look;
    look.background = colours_.hasBackground(0) ? 0 : -1;
    if (!CellShows(cell)) return look;
    const int colour = cell.colour & 15;
    // A solid block drawn as a glyph leaves gaps between rows in many fonts;
    // a blank in its colour tiles in every one.
    if (cell.code == kSolidBlock && colours_.hasBackground(colour)) {
        look.background = colour;
        return look;
    }
    look.glyph = cell.code;
    look.foreground = colour;
    look.foregroundId = colours_.foregroundId[static_cast<std::size_t>(colour)];
    look.bold = colours_.bold[static_cast<std::size_t>(colour)];
    return look;
}

bool PictureWriter::penKeeps(const Look& look) const {
    if (!pen_ || pen_->background != look.background) return false;
    return look.glyph < 0 || (pen_->foreground == look.foregroundId && pen_->bold == look.bold);
}

void PictureWriter::setPen(const Look& look, std::string& out) {
    const bool text = look.glyph >= 0;
    if (!pen_ || (text && pen_->bold && !look.bold) || (look.background < 0 && pen_->background >= 0)) {
        out += colours_.reset;
        pen_ = Pen{};
    }
    if (text && look.bold && !pen_->bold) {
        out += colours_.boldOn;
        pen_->bold = true;
    }
    if (text && pen_->foreground != look.foregroundId) {
        out += colours_.foreground[static_cast<std::size_t>(look.foreground)];
        pen_->foreground = look.foregroundId;
    }
    if (look.background >= 0 && pen_->background != look.background) {
        out += colours_.background[static_cast<std::size_t>(look.background)];
        pen_->background = look.background;
    }
}

void PictureWriter::clearTerminal(std::string& out) {
    Look cleared;
    cleared.background = colours_.hasBackground(0) ? 0 : -1;
    setPen(cleared, out);  // a terminal that clears in the background in force clears in black
    out += controls_.clear;
    cursorRow_ = cursorCol_ = 0;
    if (!controls_.backColourErase) cleared.background = -1;
    front_.assign(static_cast<std::size_t>(kRows * kCols), cleared);
    valid_ = true;
}

void PictureWriter::moveTo(int row, int col, std::string& out) {
    if (row == cursorRow_ && col == cursorCol_) return;
    std::string best = controls_.moveTo ? controls_.moveTo(row, col) : std::string();
    auto consider = [&](const std::string& candidate) {
        if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) best = candidate;
    };
    if (row == cursorRow_ && cursorCol_ >= 0) {
        if (controls_.column) consider(controls_.column(col));
        if (col > cursorCol_) {
            if (controls_.right) consider(controls_.right(col - cursorCol_));
            // Writing the cells in between again, as they are, is often the shortest move.
            std::string rewrite;
            bool keeps = true;
            for (int x = cursorCol_; x < col && keeps; ++x) {
                const int gridCol = x - left_;
                const int gridRow = row - top_;
                if (gridCol < 0 || gridCol >= kCols || gridRow < 0 || gridRow >= kRows) {
                    keeps = false;
                    break;
                }
                const Look& shown = front_[static_cast<std::size_t>(gridRow * kCols + gridCol)];
                keeps = penKeeps(shown);
                rewrite += glyphOf(shown);
            }
            if (keeps) consider(rewrite);
        } else {
            const int n = cursorCol_ - col;
            if (controls_.left) consider(controls_.left(n));
            if (!controls_.left1.empty() && n <= 8) {
                std::string steps;
                for (int i = 0; i < n; ++i) steps += controls_.left1;
                consider(steps);
            }
        }
    }
    out += best;
    cursorRow_ = row;
    cursorCol_ = col;
}

void PictureWriter::draw(int row, int col, const Look& look, std::string& out) {
    moveTo(row, col, out);
    setPen(look, out);
    out += glyphOf(look);
    // After the last column the terminal's cursor waits to wrap: where it is
    // then differs between terminals.
    if (col + 1 >= cols_) {
        cursorRow_ = cursorCol_ = -1;
    } else {
        cursorCol_ = col + 1;
    }
}

std::string PictureWriter::update(const Screen& screen, bool cleared) {
    std::string out;
    if (rows_ < kRows || cols_ < kCols) return out;
    if (!valid_ || cleared) clearTerminal(out);
    for (int row = 1; row <= kRows; ++row) {
        // Terminals draw bold by striking the glyph again a dot to the right,
        // into the next cell, and take back only what lies in a cell they
        // redraw: where a bold glyph changes, its right neighbour is written
        // again after it, so that nothing of the glyph outlives it.
        bool boldWentAway = false;
        const int y = top_ + row - 1;
        for (int col = 1; col <= kCols; ++col) {
            const Look want = lookOf(screen.at(row, col));
            Look& shown = front_[static_cast<std::size_t>((row - 1) * kCols + col - 1)];
            const bool spilledOn = boldWentAway;
            boldWentAway = false;
            if (want == shown && !spilledOn) continue;
            const int x = left_ + col - 1;
            // Where the bottom right cell cannot be written without scrolling, it stays as it is.
            if (controls_.lastCellScrolls && y == rows_ - 1 && x == cols_ - 1) continue;
            boldWentAway = !(want == shown) && shown.glyph >= 0 && shown.bold;
            draw(y, x, want, out);
            shown = want;
        }
        // Beside the grid the terminal is blank.
        const int beyond = left_ + kCols;
        if (boldWentAway && beyond < cols_ && !(controls_.lastCellScrolls && y == rows_ - 1 && beyond == cols_ - 1)) {
            Look blank;
            blank.background = colours_.hasBackground(0) ? 0 : -1;
            draw(y, beyond, blank, out);
        }
    }

    const std::pair<bool, CursorShape> cursor{screen.cursorVisible, screen.cursorShape};
    if (screen.cursorVisible) {
        // Column 81 means the row is full: the cursor stays on its last cell.
        moveTo(top_ + std::clamp(screen.cursorRow, 1, kRows) - 1, left_ + std::clamp(screen.cursorCol, 1, kCols) - 1,
               out);
    }
    if (!shownCursor_ || *shownCursor_ != cursor) {
        if (!cursor.first) {
            out += controls_.hideCursor;
        } else {
            out += cursor.second == CursorShape::Block ? controls_.blockCursor : controls_.underlineCursor;
        }
        shownCursor_ = cursor;
    }
    return out;
}

std::string PictureWriter::rowBelow(const std::string& text, const Screen& screen) {
    std::string out;
    if (!hasRowBelow()) return out;
    const int y = top_ + kRows;
    for (int col = 0; col < kCols; ++col) {
        const int x = left_ + col;
        if (controls_.lastCellScrolls && y == rows_ - 1 && x == cols_ - 1) continue;
        Look look;
        const auto i = static_cast<std::size_t>(col);
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        look.background = colours_.hasBackground(0) ? 0 : -1;
        if (c > ' ' && c < 0x7F) {
            look.glyph = c;
            look.foreground = 7;
            look.foregroundId = lookOf(Cell{c, 7}).foregroundId;
        }
        draw(y, x, look, out);
    }
    if (screen.cursorVisible) {
        moveTo(top_ + std::clamp(screen.cursorRow, 1, kRows) - 1, left_ + std::clamp(screen.cursorCol, 1, kCols) - 1,
               out);
    }
    return out;
}

std::string PictureWriter::leave() {
    pen_.reset();
    return colours_.reset;
}

}  // namespace grumwold
