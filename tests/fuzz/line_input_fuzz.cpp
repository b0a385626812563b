// Arbitrary keys into the line input, and arbitrary lines into its conversions:
// no crash, no hang, never a line longer than 255 characters.
//
// Input: a byte of options (text or number, "? ", paste), the start row and
// column, then keys: byte 0 and the next byte make a key without a character (a
// scan code), every other byte is a character key.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/console.hpp"
#include "console/line_edit.hpp"
#include "console/line_input.hpp"
#include "console/screen.hpp"
#include "platform/headless/headless_host.hpp"

namespace {

using namespace grumwold;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "line input fuzz: %s\n", what);
        std::abort();
    }
}

std::vector<KeyText> KeysOf(const std::uint8_t* data, std::size_t size) {
    std::vector<KeyText> keys;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size) {
            keys.push_back(ScanKey(data[++i]));
        } else {
            keys.push_back(CharKey(data[i]));
        }
    }
    return keys;
}

// The editing rules alone: the invariants after every key.
void CheckEditing(const std::vector<KeyText>& keys) {
    LineEdit edit;
    for (const KeyText& key : keys) {
        const EditOutcome outcome = ApplyEditKey(edit, key);
        Check(edit.line.size() <= kMaxLineLength, "line longer than 255 characters");
        Check(edit.pos <= edit.line.size(), "editing position past the end of the line");
        if (outcome == EditOutcome::Enter || outcome == EditOutcome::Break || outcome == EditOutcome::BreakHere)
            edit = LineEdit{};
    }
}

// The conversions of a line; an accepted number agrees with the C library's
// reading of the same decimal text.
void CheckConversions(const Text& line) {
    if (const std::optional<Text> answer = ConvertTextAnswer(line)) {
        Check(answer->size() <= line.size(), "text answer longer than its line");
    }
    const NumberAnswer number = ConvertNumberAnswer(line);
    if (number.refusal != NumberRefusal::None) return;
    Check(std::isfinite(number.value), "accepted number is not finite");
    std::string decimal;
    for (char c : line) {
        if (c == ' ' || c == '\t') continue;
        decimal.push_back(c == 'd' || c == 'D' ? 'e' : c);
    }
    if (decimal.empty()) {
        Check(number.value == 0, "empty answer is not 0");
        return;
    }
    char* end = nullptr;
    const float reference = std::strtof(decimal.c_str(), &end);
    Check(end == decimal.c_str() + decimal.size(), "accepted a number the C library does not read whole");
    Check(reference == number.value, "number differs from the C library's");
}

// The whole line input on the headless host, with an Esc and an Enter after the
// keys (an empty line is accepted by both inputs) so that the run always ends.
void CheckLineInput(std::uint8_t options, int row, int col, const std::vector<KeyText>& keys) {
    const bool number = options & 1;
    const bool questionMark = options & 2;
    const bool paste = options & 4;
    HeadlessHost host;
    host.setDeadline(24ull * 3600 * 1000 * 1000);
    std::size_t next = 0;
    bool ended = false;
    host.setPlayer([&](const Screen& screen, Micros, KeyQueue& queue) {
        if (screen.cursorVisible) {
            Check(screen.cursorRow >= 1 && screen.cursorRow <= kRows, "cursor row off the screen");
            Check(screen.cursorCol >= 1 && screen.cursorCol <= kCols, "cursor column off the screen");
        }
        while (queue.empty() || (paste && !queue.full())) {
            if (next < keys.size()) {
                queue.push(keys[next++]);
            } else {
                queue.push(ended ? CharKey(kEnterCode) : CharKey(kEscCode));
                ended = !ended;
                if (!paste) break;
            }
        }
    });
    const HeadlessRun run = RunOnHeadless(host, [&] {
        OpenScreen();
        ClearScreen();
        SetCursor(row, col);
        const Text prompt = options & 8 ? Text("Enter multiplier (1=286/386): ") : Text("Sound (Y/N)");
        if (number) {
            Check(std::isfinite(InputNumber(prompt, questionMark)), "InputNumber gave a number that is not finite");
        } else {
            Check(InputText(prompt, questionMark).size() <= kMaxLineLength, "answer longer than 255 characters");
        }
    });
    Check(run.finished, "line input did not end");
    Check(run.status == 0, "run ended with a status other than 0");
    const Screen& screen = TheConsole().screen;
    Check(screen.cursorRow >= 1 && screen.cursorRow <= kRows, "cursor row off the screen");
    Check(screen.cursorCol >= 1 && screen.cursorCol <= kCols + 1, "cursor column off the screen");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckConversions(Text(reinterpret_cast<const char*>(data), size));
    if (size < 3) return 0;
    const std::vector<KeyText> keys = KeysOf(data + 3, size - 3);
    CheckEditing(keys);
    CheckLineInput(data[0], data[1] % kRows + 1, data[2] % kCols + 1, keys);
    return 0;
}
