// InputText and InputNumber: the prompt, the line edited on the screen, the
// conversion of the accepted line and "Redo from start" for a refused one.
#include "console/line_input.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/console.hpp"
#include "console/costs.hpp"
#include "console/line_edit.hpp"
#include "console/screen.hpp"
#include "console/timing.hpp"

namespace grumwold {

namespace {

// About half a second before the break waits for its key.
constexpr std::uint64_t kBreakPausePasses = 500000 / kPassMicros;

// Where the line stands on the screen. Character i of the line sits at offset
// startCol - 1 + i from column 1 of the prompt's row, rows of 80 cells each. The
// rows are kept as the screen row of each, because a scroll moves those in the
// scrolling area up but never row 25.
struct LineView {
    int startCol = 1;       // 1-81: right behind the prompt
    std::vector<int> rows;  // rows[0] is the prompt's row; 0 once scrolled off the top
};

std::size_t RowIndexOf(const LineView& view, std::size_t i) {
    return (static_cast<std::size_t>(view.startCol) - 1 + i) / kCols;
}

int ColumnOf(const LineView& view, std::size_t i) {
    return static_cast<int>((static_cast<std::size_t>(view.startCol) - 1 + i) % kCols) + 1;
}

// Gives the line the rows it reaches, each by the line-end rule: the next row down,
// or a scroll of rows 1-24 when the line stands at the bottom.
void ReachRow(LineView& view, std::size_t index) {
    Screen& screen = TheConsole().screen;
    while (view.rows.size() <= index) {
        const int last = view.rows.back();
        if (last < kScrollBottom) {
            view.rows.push_back(last + 1);
            continue;
        }
        screen.cursorRow = last;
        NewLine();
        for (int& row : view.rows) {
            if (row >= 1 && row <= kScrollBottom) --row;
        }
        view.rows.push_back(screen.cursorRow);
    }
}

// Shows the edited line from the first character that changed; cells the line no
// longer covers become blanks.
void Redraw(LineView& view, const Text& before, const Text& after) {
    std::size_t first = 0;
    while (first < before.size() && first < after.size() && before[first] == after[first]) ++first;
    const std::size_t end = std::max(before.size(), after.size());
    if (first >= end) return;
    Screen& screen = TheConsole().screen;
    for (std::size_t i = first; i < end; ++i) {
        ReachRow(view, RowIndexOf(view, i));
        const int row = view.rows[RowIndexOf(view, i)];
        if (row < 1) continue;
        Cell& cell = screen.at(row, ColumnOf(view, i));
        cell = i < after.size()
                   ? Cell{static_cast<std::uint8_t>(CodeAt(after, i)), static_cast<std::uint8_t>(screen.colour)}
                   : Cell{};
    }
    Spend(SaturatingAdd(kPrintMicros, SaturatingMul(kPrintCharMicros, end - first)));
}

// The cursor at the editing position, shown while the line waits for a key.
void ShowCursor(LineView& view, const LineEdit& edit) {
    ReachRow(view, RowIndexOf(view, edit.pos));
    Screen& screen = TheConsole().screen;
    screen.cursorRow = std::max(view.rows[RowIndexOf(view, edit.pos)], 1);
    screen.cursorCol = ColumnOf(view, edit.pos);
    screen.cursorShape = edit.insert ? CursorShape::Block : CursorShape::Underline;
    screen.cursorVisible = true;
}

// Puts the console's cursor right behind the first `length` characters of the
// line (column 81 when they fill their row), where later writing continues.
void CursorToLineEnd(const LineView& view, std::size_t length) {
    Screen& screen = TheConsole().screen;
    if (length == 0) {
        screen.cursorRow = std::max(view.rows[0], 1);
        screen.cursorCol = view.startCol;
        return;
    }
    screen.cursorRow = std::max(view.rows[RowIndexOf(view, length - 1)], 1);
    screen.cursorCol = ColumnOf(view, length - 1) + 1;
}

// Written character by character: the prompt carries on at column 1 of the next
// row instead of moving to a new row first when it does not fit.
void PutText(const Text& text) {
    for (std::size_t i = 0; i < text.size(); ++i) PutChar(CodeAt(text, i));
    Spend(SaturatingAdd(kPrintMicros, SaturatingMul(kPrintCharMicros, text.size())));
}

// The break at a prompt ends the run; "*Break*" is written from character
// `at` of the line on (the end of the line for Ctrl+C, the editing position for
// Ctrl+Break).
[[noreturn]] void BreakAtPrompt(const LineView& view, std::size_t at) {
    TheConsole().keys.clear();
    CursorToLineEnd(view, at);
    PutText("*Break*");
    NewLine();
    PrintText("Hit any key to return to system");
    FixedPause(kBreakPausePasses);
    WaitForKey();
    NewLine();
    CloseScreen();
    throw RunEnd{0};
}

// One reading of a line: the prompt, then a line edited until Enter; the cursor
// ends at column 1 of the row below the line.
Text ReadLine(const Text& prompt, bool questionMark) {
    PutText(questionMark ? prompt + "? " : prompt);
    Screen& screen = TheConsole().screen;
    LineView view;
    view.startCol = screen.cursorCol;
    view.rows.push_back(screen.cursorRow);
    LineEdit edit;
    for (;;) {
        ShowCursor(view, edit);
        const KeyText key = WaitForKey();
        screen.cursorVisible = false;
        screen.cursorShape = CursorShape::Underline;
        const Text before = edit.line;
        switch (ApplyEditKey(edit, key)) {
            case EditOutcome::Continue: Redraw(view, before, edit.line); break;
            case EditOutcome::Beep: Beep(); break;
            case EditOutcome::Enter:
                CursorToLineEnd(view, edit.line.size());
                NewLine();
                return edit.line;
            case EditOutcome::Break: BreakAtPrompt(view, edit.line.size());
            case EditOutcome::BreakHere: BreakAtPrompt(view, edit.pos);
        }
    }
}

// A refused answer: it stays on the screen, an empty row under it, then the
// messages, and the prompt comes again.
void RefuseLine(bool overflow) {
    NewLine();
    if (overflow) PrintLine("Overflow");
    PrintLine("Redo from start");
}

}  // namespace

Text InputText(const Text& prompt, bool questionMark) {
    for (;;) {
        const Text line = ReadLine(prompt, questionMark);
        if (std::optional<Text> answer = ConvertTextAnswer(line)) return *answer;
        RefuseLine(false);
    }
}

Real InputNumber(const Text& prompt, bool questionMark) {
    for (;;) {
        const Text line = ReadLine(prompt, questionMark);
        const NumberAnswer answer = ConvertNumberAnswer(line);
        if (answer.refusal == NumberRefusal::None) return answer.value;
        RefuseLine(answer.refusal == NumberRefusal::Overflow);
    }
}

}  // namespace grumwold
