#include "platform/web/typed_line.hpp"

#include "console/cp437.hpp"

namespace grumwold {
namespace {

std::u32string RowText(const Screen& screen, int row, int fromCol, int toCol) {
    std::u32string text;
    for (int col = fromCol; col <= toCol; ++col) text += Cp437ToUnicode(screen.at(row, col).code);
    return text;
}

std::u32string TrimmedEnd(std::u32string text) {
    while (!text.empty() && text.back() == U' ') text.pop_back();
    return text;
}

std::string Utf8(const std::u32string& text) {
    std::string out;
    for (const char32_t ch : text) out += Utf8Encode(ch);
    return out;
}

int CursorColOnRow(const Screen& screen) { return screen.cursorCol > kCols ? kCols + 1 : screen.cursorCol; }

}  // namespace

void TypedLineReader::begin(const Screen& screen) {
    const int cursorCol = CursorColOnRow(screen);
    const std::u32string before = RowText(screen, screen.cursorRow, 1, cursorCol - 1);
    const std::size_t first = before.find_first_not_of(U' ');
    prompt_ = first == std::u32string::npos ? std::u32string() : TrimmedEnd(before.substr(first));
    answerOffset_ = cursorCol - 1 - (first == std::u32string::npos ? 0 : static_cast<int>(first));
    line_ = TypedLine{Utf8(prompt_), std::string(), 0};
}

const TypedLine& TypedLineReader::read(const Screen& screen) {
    const std::u32string row = RowText(screen, screen.cursorRow, 1, kCols);
    // A prompt printed again stands on a later row, so on the cursor's row
    // the first is the one answered (an answer may repeat it).
    const int cursorCol = CursorColOnRow(screen);
    const std::size_t at = prompt_.empty() ? 0 : row.find(prompt_);
    if (at == std::u32string::npos) return line_;
    const int answerCol = static_cast<int>(at) + answerOffset_ + 1;
    if (answerCol > cursorCol) return line_;
    // Blanks typed before the cursor are the answer's; those after it are the row's.
    std::u32string answer = TrimmedEnd(RowText(screen, screen.cursorRow, answerCol, kCols));
    line_.caret = cursorCol - answerCol;
    if (static_cast<int>(answer.size()) < line_.caret) answer.resize(static_cast<std::size_t>(line_.caret), U' ');
    line_.answer = Utf8(answer);
    return line_;
}

}  // namespace grumwold
