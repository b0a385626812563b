#include "console/line_edit.hpp"

#include <algorithm>

#include "console/line_input.hpp"

namespace grumwold {

namespace {

bool IsWordChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Writes n copies of a character at the position, replacing or inserting; a write
// that would make the line too long is not taken at all.
EditOutcome WriteChars(LineEdit& e, std::size_t n, char c) {
    const std::size_t len = e.line.size();
    const std::size_t newLen = e.insert ? len + n : std::max(len, e.pos + n);
    if (newLen > kMaxLineLength) return EditOutcome::Beep;
    if (e.insert) {
        e.line.insert(e.pos, n, c);
    } else {
        e.line.replace(e.pos, std::min(n, len - e.pos), n, c);
    }
    e.pos += n;
    return EditOutcome::Continue;
}

// Tab stops are every 8 positions of the line: 1 to 8 blanks.
EditOutcome Tab(LineEdit& e) { return WriteChars(e, 8 - e.pos % 8, ' '); }

EditOutcome Backspace(LineEdit& e) {
    if (e.pos > 0) {
        e.line.erase(e.pos - 1, 1);
        --e.pos;
    } else if (!e.line.empty()) {
        e.line.erase(0, 1);  // at the start it takes the character under the cursor
    }
    return EditOutcome::Continue;
}

EditOutcome Right(LineEdit& e) {
    if (e.pos == e.line.size()) {
        // Moving past the end lengthens the line by a blank.
        if (e.line.size() >= kMaxLineLength) return EditOutcome::Beep;
        e.line.push_back(' ');
    }
    ++e.pos;
    e.insert = false;
    return EditOutcome::Continue;
}

// Start of the word left of the position (the current word's start when inside
// one); the position stays when no word lies to its left.
void PreviousWord(LineEdit& e) {
    std::size_t i = e.pos;
    while (i > 0 && !IsWordChar(e.line[i - 1])) --i;
    if (i == 0) return;
    while (i > 0 && IsWordChar(e.line[i - 1])) --i;
    e.pos = i;
}

// Start of the next word to the right; the position stays when there is none.
void NextWord(LineEdit& e) {
    const std::size_t len = e.line.size();
    std::size_t i = e.pos;
    while (i < len && IsWordChar(e.line[i])) ++i;
    while (i < len && !IsWordChar(e.line[i])) ++i;
    if (i < len) e.pos = i;
}

bool IsFunctionKey(int scanCode) {
    return (scanCode >= scan::kF1 && scanCode <= scan::kF10) || scanCode == scan::kF11 || scanCode == scan::kF12;
}

EditOutcome ApplyScanKey(LineEdit& e, int scanCode) {
    switch (scanCode) {
        case scan::kLeft:
            if (e.pos > 0) --e.pos;
            e.insert = false;
            return EditOutcome::Continue;
        case scan::kRight: return Right(e);
        case scan::kHome:
            e.pos = 0;
            e.insert = false;
            return EditOutcome::Continue;
        case scan::kEnd:
            e.pos = e.line.size();
            e.insert = false;
            return EditOutcome::Continue;
        case scan::kCtrlLeft:
            PreviousWord(e);
            e.insert = false;
            return EditOutcome::Continue;
        case scan::kCtrlRight:
            NextWord(e);
            e.insert = false;
            return EditOutcome::Continue;
        case scan::kCtrlEnd:
            e.line.erase(e.pos);
            e.insert = false;
            return EditOutcome::Continue;
        case scan::kDelete:
            if (e.pos < e.line.size()) e.line.erase(e.pos, 1);
            return EditOutcome::Continue;
        case scan::kInsert: e.insert = !e.insert; return EditOutcome::Continue;
        default: return IsFunctionKey(scanCode) ? EditOutcome::Continue : EditOutcome::Beep;
    }
}

}  // namespace

EditOutcome ApplyEditKey(LineEdit& e, const KeyText& key) {
    if (key == CtrlBreakKey()) return EditOutcome::BreakHere;
    if (IsScanKey(key)) return ApplyScanKey(e, ScanCodeOf(key));
    if (key.size() != 1) return EditOutcome::Beep;  // not a key the keyboard gives
    switch (CodeAt(key, 0)) {
        case kEnterCode: e.insert = false; return EditOutcome::Enter;
        case kCtrlCCode: return EditOutcome::Break;
        case kBackspaceCode: return Backspace(e);
        case kTabCode: return Tab(e);
        case kEscCode:
            e.line.clear();
            e.pos = 0;
            e.insert = false;
            return EditOutcome::Continue;
        default:
            // Any other character, control characters included, goes into the line.
            return WriteChars(e, 1, key[0]);
    }
}

}  // namespace grumwold
