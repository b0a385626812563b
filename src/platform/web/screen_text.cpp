#include "platform/web/screen_text.hpp"

#include <algorithm>
#include <set>
#include <string_view>

#include "console/cp437.hpp"

namespace grumwold {

namespace {

constexpr int kSolidBlock = 219;

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

bool AnyRowHas(const Screen& screen, std::string_view text) {
    for (int row = 1; row <= kRows; ++row) {
        if (RowReading(screen, row).find(text) != std::string::npos) return true;
    }
    return false;
}

bool HasLetterOrDigit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Where a level's status lines stand: level 1's under its street, level 2's
// above its sewer, left of the column of blocks that hangs over the rock.
struct StatusArea {
    int firstRow;
    int lastRow;
    int lastCol;
};
StatusArea StatusAreaOf(const std::string& stage) {
    if (stage == "Level 1") return {21, 23, kCols};
    if (stage == "Level 2") return {1, 3, 46};
    return {0, -1, 0};
}

// A row's text as far as a column, the blanks after its last character left out.
std::string RowUpTo(const Screen& screen, int row, int lastCol) {
    int last = lastCol;
    while (last > 0 && (screen.at(row, last).code == kBlank || screen.at(row, last).code == 0)) --last;
    std::string text;
    for (int col = 1; col <= last; ++col) text += Cp437ToUtf8(screen.at(row, col).code);
    return text;
}

bool IsLevel(const std::string& stage) { return stage == "Level 1" || stage == "Level 2"; }

}  // namespace

std::string RowReading(const Screen& screen, int row) { return RowUpTo(screen, row, kCols); }

std::string ScreenReading(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= kRows; ++row) {
        const std::string line = RowReading(screen, row);
        if (line.empty()) continue;
        if (!text.empty()) text += '\n';
        text += line;
    }
    if (screen.cursorVisible) {
        if (!text.empty()) text += '\n';
        text += "The cursor: row " + std::to_string(screen.cursorRow) + ", column " +
                std::to_string(std::min(screen.cursorCol, kCols)) + ".";
    }
    return text;
}

std::string StageOf(const Screen& screen) {
    const std::string top = RowReading(screen, 1);
    // The ends and the cards clear the screen first: their first line says it.
    if (AnyRowHas(screen, "Hit any key to return to system")) return "Break";
    if (StartsWith(top, "CONGRATULATIONS!")) return "Credits";
    if (top == "WHOOPS!") return "Game over";
    if (top == "ALRIGHT!") return RowReading(screen, 2) == "Press space..." ? "Level 1 won" : "Level 2 won";
    if (StartsWith(top, "Level 1: BOING CITY STREETS")) return "Level 1 card";
    if (StartsWith(top, "LEVEL 2: THE SEWERS")) return "Level 2 card";
    // The levels: by their status lines, or while the map is being drawn by
    // its first blocks (level 1's top floor bar; level 2's sewer floor).
    if (StartsWith(RowReading(screen, 21), "LIVES:") || screen.at(5, 1).code == kSolidBlock) return "Level 1";
    if (StartsWith(top, "LIVES:") || screen.at(15, 1).code == kSolidBlock) return "Level 2";
    // The start screen and its password, whose lines stand under the setup's.
    if (AnyRowHas(screen, "INCORRECT PASSWORD")) return "Password refused";
    for (int row = 1; row <= kRows; ++row) {
        if (RowReading(screen, row) == "LEVEL 2") return "Password accepted";
    }
    if (AnyRowHas(screen, "Your password is...")) return "Password";
    if (AnyRowHas(screen, "Press SPACE to start")) return "Start screen";
    if (AnyRowHas(screen, "Sound (Y/N)")) return "Sound question";
    if (AnyRowHas(screen, "Enter multiplier")) return "Multiplier question";
    if (AnyRowHas(screen, "Please Select:")) return "Speed menu";
    return "Title";
}

std::vector<PrintedLine> NewlyPrinted(const Screen& before, const Screen& now) {
    std::set<std::string> shown;
    for (int row = 1; row <= kRows; ++row) shown.insert(RowReading(before, row));
    const std::string stage = StageOf(now);
    std::vector<PrintedLine> lines;
    if (IsLevel(stage)) {
        const StatusArea status = StatusAreaOf(stage);
        for (int row = status.firstRow; row <= status.lastRow; ++row) {
            std::string text = RowUpTo(now, row, status.lastCol);
            if (text == RowUpTo(before, row, status.lastCol) || !HasLetterOrDigit(text)) continue;
            lines.push_back({row, std::move(text)});
        }
        return lines;
    }
    for (int row = 1; row <= kRows; ++row) {
        std::string text = RowReading(now, row);
        if (shown.count(text) != 0 || !HasLetterOrDigit(text)) continue;
        lines.push_back({row, std::move(text)});
    }
    return lines;
}

bool ScreenReader::take(const Screen& screen) {
    const bool first = !taken_;
    if (!first && screen.cells == last_.cells && screen.cursorVisible == last_.cursorVisible &&
        (!screen.cursorVisible || (screen.cursorRow == last_.cursorRow && screen.cursorCol == last_.cursorCol))) {
        news_.clear();
        return false;
    }
    news_ = first ? std::vector<PrintedLine>{} : NewlyPrinted(last_, screen);
    reading_ = ScreenReading(screen);
    stage_ = StageOf(screen);
    last_ = screen;
    taken_ = true;
    return true;
}

}  // namespace grumwold
