#include "platform/web/screen_text.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string_view>

#include "console/cp437.hpp"

namespace grumwold {

namespace {

constexpr int kSolidBlock = 219;

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

bool HasLetterOrDigit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Each code's UTF-8, made once: a picture is read many times a second.
const std::string& Utf8Of(int code) {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> made;
        for (int c = 0; c < 256; ++c) made[static_cast<std::size_t>(c)] = Cp437ToUtf8(c);
        return made;
    }();
    return table[static_cast<std::size_t>(code & 0xFF)];
}

// A row's text as far as a column, the blanks after its last character left out.
std::string RowUpTo(const Screen& screen, int row, int lastCol) {
    int last = lastCol;
    while (last > 0 && (screen.at(row, last).code == kBlank || screen.at(row, last).code == 0)) --last;
    std::string text;
    text.reserve(static_cast<std::size_t>(last) * 3);
    for (int col = 1; col <= last; ++col) text += Utf8Of(screen.at(row, col).code);
    return text;
}

// Every row's text, read once for all that is made of one picture.
using Rows = std::array<std::string, kRows>;
Rows RowsOf(const Screen& screen) {
    Rows rows;
    for (int row = 1; row <= kRows; ++row) rows[static_cast<std::size_t>(row - 1)] = RowReading(screen, row);
    return rows;
}
const std::string& Row(const Rows& rows, int row) { return rows[static_cast<std::size_t>(row - 1)]; }

bool AnyRowHas(const Rows& rows, std::string_view text) {
    return std::any_of(rows.begin(), rows.end(),
                       [text](const std::string& row) { return row.find(text) != std::string::npos; });
}

std::string StageOfRows(const Screen& screen, const Rows& rows) {
    const std::string& top = Row(rows, 1);
    // The ends and the cards clear the screen first: their first line says it.
    if (AnyRowHas(rows, "Hit any key to return to system")) return "Break";
    if (StartsWith(top, "CONGRATULATIONS!")) return "Credits";
    if (top == "WHOOPS!") return "Game over";
    if (top == "ALRIGHT!") return Row(rows, 2) == "Press space..." ? "Level 1 won" : "Level 2 won";
    if (StartsWith(top, "Level 1: BOING CITY STREETS")) return "Level 1 card";
    if (StartsWith(top, "LEVEL 2: THE SEWERS")) return "Level 2 card";
    // The levels: by their status lines, or while the map is being drawn by
    // its first blocks (level 1's top floor bar; level 2's sewer floor).
    if (StartsWith(Row(rows, 21), "LIVES:") || screen.at(5, 1).code == kSolidBlock) return "Level 1";
    if (StartsWith(top, "LIVES:") || screen.at(15, 1).code == kSolidBlock) return "Level 2";
    // The start screen and its password, whose lines stand under the setup's.
    if (AnyRowHas(rows, "INCORRECT PASSWORD")) return "Password refused";
    if (std::find(rows.begin(), rows.end(), "LEVEL 2") != rows.end()) return "Password accepted";
    if (AnyRowHas(rows, "Your password is...")) return "Password";
    if (AnyRowHas(rows, "Press SPACE to start")) return "Start screen";
    if (AnyRowHas(rows, "Sound (Y/N)")) return "Sound question";
    if (AnyRowHas(rows, "Enter multiplier")) return "Multiplier question";
    if (AnyRowHas(rows, "Please Select:")) return "Speed menu";
    return "Title";
}

// Where a level's status lines stand: level 1's under its street, level 2's
// above its sewer, left of the column of blocks that hangs over the rock.
struct StatusArea {
    int firstRow;
    int lastRow;
    int lastCol;
};
std::optional<StatusArea> StatusAreaOf(const std::string& stage) {
    if (stage == "Level 1") return StatusArea{21, 23, kCols};
    if (stage == "Level 2") return StatusArea{1, 3, 46};
    return std::nullopt;
}

std::vector<PrintedLine> NewlyPrintedRows(const Screen& before, const Rows& rowsBefore, const Screen& now,
                                          const Rows& rowsNow, const std::string& stage) {
    std::vector<PrintedLine> lines;
    if (const std::optional<StatusArea> status = StatusAreaOf(stage)) {
        // In a level only its status lines, each against itself.
        for (int row = status->firstRow; row <= status->lastRow; ++row) {
            std::string text = RowUpTo(now, row, status->lastCol);
            if (text == RowUpTo(before, row, status->lastCol) || !HasLetterOrDigit(text)) continue;
            lines.push_back({row, std::move(text)});
        }
        return lines;
    }
    const std::set<std::string> shown(rowsBefore.begin(), rowsBefore.end());
    for (int row = 1; row <= kRows; ++row) {
        const std::string& text = Row(rowsNow, row);
        if (shown.count(text) != 0 || !HasLetterOrDigit(text)) continue;
        lines.push_back({row, text});
    }
    return lines;
}

std::string ReadingOfRows(const Screen& screen, const Rows& rows) {
    std::string text;
    for (const std::string& line : rows) {
        if (line.empty()) continue;
        if (!text.empty()) text += '\n';
        text += line;
    }
    const std::string cursor = CursorLine(screen);
    if (!cursor.empty()) {
        if (!text.empty()) text += '\n';
        text += cursor;
    }
    return text;
}

}  // namespace

std::string RowReading(const Screen& screen, int row) { return RowUpTo(screen, row, kCols); }

std::string ScreenReading(const Screen& screen) { return ReadingOfRows(screen, RowsOf(screen)); }

std::string CursorLine(const Screen& screen) {
    if (!screen.cursorVisible) return {};
    // The block cursor of insert mode is a shape alone on the picture: said here.
    return "The cursor: row " + std::to_string(screen.cursorRow) + ", column " +
           std::to_string(std::min(screen.cursorCol, kCols)) +
           (screen.cursorShape == CursorShape::Block ? ", inserting." : ".");
}

std::string StageLabelOf(const Screen& screen) { return StageOfRows(screen, RowsOf(screen)); }

std::vector<PrintedLine> NewlyPrinted(const Screen& before, const Screen& now) {
    const Rows rowsNow = RowsOf(now);
    return NewlyPrintedRows(before, RowsOf(before), now, rowsNow, StageOfRows(now, rowsNow));
}

bool ScreenReader::take(const Screen& screen) {
    const bool first = !taken_;
    changed_.clear();
    news_.clear();
    for (int row = 1; row <= kRows; ++row) {
        const auto at = static_cast<std::size_t>(row - 1);
        if (!first && screen.cells[at] == last_.cells[at]) continue;
        std::string text = RowReading(screen, row);
        if (first || text != rows_[at]) changed_.push_back({row, std::move(text)});
    }
    std::string cursor = CursorLine(screen);
    if (!first && changed_.empty() && cursor == cursorLine_) return false;
    cursorLine_ = std::move(cursor);
    if (first || !changed_.empty()) {
        Rows now = rows_;
        for (const PrintedLine& line : changed_) now[static_cast<std::size_t>(line.row - 1)] = line.text;
        stage_ = StageOfRows(screen, now);
        if (!first) news_ = NewlyPrintedRows(last_, rows_, screen, now, stage_);
        rows_ = std::move(now);
    }
    last_ = screen;
    taken_ = true;
    return true;
}

std::string ScreenReader::reading() const { return ReadingOfRows(last_, rows_); }

}  // namespace grumwold
