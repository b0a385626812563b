// Line input: the conversions, the editing keys, the line on the screen, the
// refusal with "Redo from start" and the break at a prompt.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "console/console.hpp"
#include "console/line_input.hpp"
#include "console/screen.hpp"
#include "platform/headless/golden.hpp"
#include "platform/headless/headless_host.hpp"

namespace grumwold {
namespace {

const KeyText kEnter = CharKey(kEnterCode), kBackspace = CharKey(kBackspaceCode), kTab = CharKey(kTabCode),
              kEsc = CharKey(kEscCode), kCtrlC = CharKey(kCtrlCCode), kCtrlBreak = CtrlBreakKey();
const KeyText kLeft = ScanKey(scan::kLeft), kRight = ScanKey(scan::kRight), kHome = ScanKey(scan::kHome),
              kEnd = ScanKey(scan::kEnd), kIns = ScanKey(scan::kInsert), kDel = ScanKey(scan::kDelete),
              kCtrlLeft = ScanKey(scan::kCtrlLeft), kCtrlRight = ScanKey(scan::kCtrlRight),
              kCtrlEnd = ScanKey(scan::kCtrlEnd);

// A key script: a scan key is one key, any other text is one key per character.
std::vector<KeyText> Keys(std::initializer_list<KeyText> parts) {
    std::vector<KeyText> keys;
    for (const KeyText& part : parts) {
        if (IsScanKey(part)) {
            keys.push_back(part);
        } else {
            for (char c : part) keys.push_back(KeyText(1, c));
        }
    }
    return keys;
}

std::string Trimmed(const Screen& screen, int row) {
    std::string s = RowText(screen, row);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// ---- Conversions ------------------------------------------------------------

TEST(ConvertNumberAnswer, ReadsDecimalNumbersAndRefusesTheRest) {
    struct Case {
        const char* line;
        NumberRefusal refusal;
        Real value;
    };
    const Case cases[] = {
        {"", NumberRefusal::None, 0},
        {"    ", NumberRefusal::None, 0},
        {" 2.5 ", NumberRefusal::None, 2.5f},
        {"-3", NumberRefusal::None, -3},
        {"+7", NumberRefusal::None, 7},
        {"1 5", NumberRefusal::None, 15},
        {"\t1\t.\t5 ", NumberRefusal::None, 1.5f},
        {"- 3", NumberRefusal::None, -3},
        {".5", NumberRefusal::None, 0.5f},
        {"5.", NumberRefusal::None, 5},
        {"1E3", NumberRefusal::None, 1000},
        {"1d3", NumberRefusal::None, 1000},
        {"25e-1", NumberRefusal::None, 2.5f},
        {"1e38", NumberRefusal::None, 1e38f},
        {"0e999999", NumberRefusal::None, 0},
        {"1e-999999", NumberRefusal::None, 0},  // too small for a float is 0
        {"abc", NumberRefusal::Unreadable, 0},
        {"3x", NumberRefusal::Unreadable, 0},
        {"1,5", NumberRefusal::Unreadable, 0},
        {".", NumberRefusal::Unreadable, 0},
        {"-", NumberRefusal::Unreadable, 0},
        {"1e", NumberRefusal::Unreadable, 0},
        {"1e+", NumberRefusal::Unreadable, 0},
        {"1.2.3", NumberRefusal::Unreadable, 0},
        {"--1", NumberRefusal::Unreadable, 0},
        {"&H10", NumberRefusal::Unreadable, 0},  // no hexadecimal or octal forms
        {"&O17", NumberRefusal::Unreadable, 0},
        {"5!", NumberRefusal::Unreadable, 0},  // no type marks
        {"5#", NumberRefusal::Unreadable, 0},
        {"1e39", NumberRefusal::Overflow, 0},
        {"-1e39", NumberRefusal::Overflow, 0},
        {"3.5e38", NumberRefusal::Overflow, 0},
        {"1e999999", NumberRefusal::Overflow, 0},
        {"1e99999999999999999999999999", NumberRefusal::Overflow, 0},
        {"0.0000000001e999999", NumberRefusal::Overflow, 0},
    };
    for (const Case& c : cases) {
        const NumberAnswer answer = ConvertNumberAnswer(c.line);
        EXPECT_EQ(answer.refusal, c.refusal) << '"' << c.line << '"';
        if (c.refusal == NumberRefusal::None) {
            EXPECT_EQ(answer.value, c.value) << '"' << c.line << '"';
        }
    }
    // Forty digits are more than a float holds.
    EXPECT_EQ(ConvertNumberAnswer(std::string(40, '9')).refusal, NumberRefusal::Overflow);
    EXPECT_EQ(ConvertNumberAnswer(std::string(38, '9')).value, 1e38f);
    EXPECT_EQ(ConvertNumberAnswer("0." + std::string(250, '0') + "1e250").value, 0.1f);
}

TEST(ConvertTextAnswer, TakesOneAnswerUpToACommaOrInQuotes) {
    struct Case {
        const char* line;
        bool accepted;
        const char* answer;
    };
    const Case cases[] = {
        // clang-format off
        {"", true, ""},
        {"  y  ", true, "y"},
        {"\t y", true, "y"},
        {"yes", true, "yes"},
        {"Y", true, "Y"},
        {"a b ", true, "a b"},
        {"y\t", true, "y\t"},  // only blanks are dropped at the end
        {"\"y\"", true, "y"},
        {"  \" y \"  ", true, " y "},
        {"\"a,b\"", true, "a,b"},
        {"\"open", true, "open"},
        {"\"\"", true, ""},
        {"Y,N", false, ""},
        {",", false, ""},
        {"y ,", false, ""},
        {"\"y\" x", false, ""},
        {"\"y\",", false, ""},
        {"a\"b", true, "a\"b"},  // a quote inside the text is just a character
        // clang-format on
    };
    for (const Case& c : cases) {
        const std::optional<Text> answer = ConvertTextAnswer(c.line);
        EXPECT_EQ(answer.has_value(), c.accepted) << '"' << c.line << '"';
        if (c.accepted && answer) {
            EXPECT_EQ(*answer, c.answer) << '"' << c.line << '"';
        }
    }
}

// ---- On the screen ----------------------------------------------------------

// Types a key script into a run on the headless host: one key each time the line
// waits for one (or, for a paste, as many as the queue holds), and keeps the
// screen as it was each time a key was about to be typed.
class LineInputTest : public ::testing::Test {
protected:
    void SetUp() override { start({}); }

    // A fresh host that will type the keys.
    void start(std::vector<KeyText> keys) {
        host = HeadlessHost();
        script = std::move(keys);
        next = 0;
        seen.clear();
        host.setPlayer([this](const Screen& screen, Micros, KeyQueue& queue) {
            while (next < script.size() && (queue.empty() || (paste && !queue.full()))) {
                if (queue.empty()) seen.push_back(screen);
                queue.push(script[next++]);
            }
        });
    }

    // Runs the body on a cleared screen with the cursor at (row, col).
    HeadlessRun run(int row, int col, const std::function<void()>& body) {
        return RunOnHeadless(host, [&] {
            OpenScreen();
            ClearScreen();
            SetCursor(row, col);
            body();
        });
    }

    const Screen& screen() { return TheConsole().screen; }

    HeadlessHost host;
    std::vector<KeyText> script;
    std::size_t next = 0;
    bool paste = false;
    std::vector<Screen> seen;
};

TEST_F(LineInputTest, EditingKeys) {
    const KeyText kUp = ScanKey(scan::kUp), kDown = ScanKey(scan::kDown), kPgUp = ScanKey(scan::kPageUp),
                  kPgDn = ScanKey(scan::kPageDown), kAltQ = ScanKey(16), kAlt1 = ScanKey(scan::kAlt1),
                  kCtrlHome = ScanKey(scan::kCtrlHome), kUnknown = ScanKey(200), kF1 = ScanKey(scan::kF1),
                  kF10 = ScanKey(scan::kF10), kF11 = ScanKey(scan::kF11), kF12 = ScanKey(scan::kF12);
    struct Case {
        std::vector<KeyText> keys;
        std::string line;
        std::size_t pos;
        bool insert;
        int beeps;
    };
    const std::vector<Case> cases = {
        {Keys({"abc"}), "abc", 3, false, 0},
        // Overwrite replaces, insert pushes the rest right.
        {Keys({"abc", kLeft, kLeft, "X"}), "aXc", 2, false, 0},
        {Keys({"abc", kLeft, kLeft, kIns, "X"}), "aXbc", 2, true, 0},
        {Keys({"abc", kIns, kIns}), "abc", 3, false, 0},
        // Backspace and Delete.
        {Keys({"abc", kBackspace}), "ab", 2, false, 0},
        {Keys({"abc", kLeft, kBackspace}), "ac", 1, false, 0},
        {Keys({"abc", kHome, kBackspace}), "bc", 0, false, 0},
        {Keys({kBackspace}), "", 0, false, 0},
        {Keys({"abc", kHome, kDel}), "bc", 0, false, 0},
        {Keys({"abc", kLeft, kDel}), "ab", 2, false, 0},
        {Keys({"abc", kDel}), "abc", 3, false, 0},
        // Moving.
        {Keys({"abc", kRight}), "abc ", 4, false, 0},
        {Keys({"ab", kRight, kRight, "c"}), "ab  c", 5, false, 0},
        {Keys({"abc", kHome, kRight}), "abc", 1, false, 0},
        {Keys({"abc", kLeft, kLeft, kLeft, kLeft}), "abc", 0, false, 0},
        {Keys({"abc", kHome, kEnd}), "abc", 3, false, 0},
        // Words are runs of letters and digits.
        {Keys({"ab cd ef", kCtrlLeft}), "ab cd ef", 6, false, 0},
        {Keys({"ab cd ef", kCtrlLeft, kCtrlLeft}), "ab cd ef", 3, false, 0},
        {Keys({"ab cd ef", kCtrlLeft, kCtrlLeft, kCtrlLeft, kCtrlLeft}), "ab cd ef", 0, false, 0},
        {Keys({"ab cd ef", kLeft, kCtrlLeft}), "ab cd ef", 6, false, 0},
        {Keys({"  ab", kHome, kRight, kCtrlLeft}), "  ab", 1, false, 0},
        {Keys({"x1,y2-z3", kHome, kCtrlRight}), "x1,y2-z3", 3, false, 0},
        {Keys({"x1,y2-z3", kHome, kCtrlRight, kCtrlRight}), "x1,y2-z3", 6, false, 0},
        {Keys({"ab cd  ", kHome, kCtrlRight, kCtrlRight}), "ab cd  ", 3, false, 0},
        // Deleting to the end, clearing.
        {Keys({"abcdef", kLeft, kLeft, kLeft, kCtrlEnd}), "abc", 3, false, 0},
        {Keys({"abc", kEsc}), "", 0, false, 0},
        {Keys({"abc", kEsc, "x"}), "x", 1, false, 0},
        // Tab: blanks up to the next multiple of 8.
        {Keys({kTab}), "        ", 8, false, 0},
        {Keys({"abc", kTab}), "abc     ", 8, false, 0},
        {Keys({"abcdefgh", kTab}), "abcdefgh        ", 16, false, 0},
        {Keys({"abcdefghij", kHome, kTab}), "        ij", 8, false, 0},
        {Keys({"abcdefghij", kHome, kRight, kRight, kRight, kTab}), "abc     ij", 8, false, 0},
        {Keys({"ab", kHome, kIns, kTab}), "        ab", 8, true, 0},
        // Which keys end insert mode: the moving keys, Ctrl+End and Esc do...
        {Keys({"abc", kLeft, kIns, kLeft, "X"}), "aXc", 2, false, 0},
        {Keys({"abc", kLeft, kLeft, kIns, kRight, "X"}), "abX", 3, false, 0},
        {Keys({"abc", kIns, kHome, "X"}), "Xbc", 1, false, 0},
        {Keys({"abc", kIns, kEnd}), "abc", 3, false, 0},
        {Keys({"ab cd", kIns, kCtrlLeft, "X"}), "ab Xd", 4, false, 0},
        {Keys({"ab cd", kHome, kIns, kCtrlRight, "X"}), "ab Xd", 4, false, 0},
        {Keys({"abcd", kLeft, kIns, kCtrlEnd}), "abc", 3, false, 0},
        {Keys({"abc", kIns, kEsc}), "", 0, false, 0},
        // ... Backspace, Delete and Tab do not.
        {Keys({"abcd", kLeft, kLeft, kIns, kBackspace, "X"}), "aXcd", 2, true, 0},
        {Keys({"abcd", kHome, kIns, kDel, "X"}), "Xbcd", 1, true, 0},
        {Keys({"ab", kHome, kIns, kTab, "X"}), "        Xab", 9, true, 0},
        // Control characters without an editing meaning are characters.
        {Keys({CharKey(1), CharKey(7), CharKey(0), CharKey(127), CharKey(255)}),
         std::string{'\1', '\7', '\0', '\x7f', '\xff'}, 5, false, 0},
        // Function keys are ignored; keys without a character or an effect beep.
        {Keys({"ab", kF1, kF10, kF11, kF12}), "ab", 2, false, 0},
        {Keys({"ab", kIns, kUp, kDown, kPgUp, kPgDn, kAltQ, kAlt1, kCtrlHome, kUnknown}), "ab", 2, true, 8},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << c.line);
        // Esc empties the line before the Enter, so that any line is accepted.
        std::vector<KeyText> keys = c.keys;
        keys.push_back(kEsc);
        keys.push_back(kEnter);
        start(keys);
        const HeadlessRun result = run(5, 1, [] { InputText("> ", false); });
        ASSERT_TRUE(result.finished);
        ASSERT_EQ(seen.size(), script.size());
        const Screen& before = seen[c.keys.size()];  // waiting for the next key
        for (std::size_t k = 0; k < c.line.size(); ++k) {
            EXPECT_EQ(before.at(5, 3 + static_cast<int>(k)).code, static_cast<unsigned char>(c.line[k])) << k;
        }
        for (int col = 3 + static_cast<int>(c.line.size()); col <= 20; ++col) {
            EXPECT_EQ(before.at(5, col).code, kBlank) << "column " << col << " left behind";
        }
        EXPECT_EQ(before.cursorRow, 5);
        EXPECT_EQ(before.cursorCol, 3 + static_cast<int>(c.pos));
        EXPECT_TRUE(before.cursorVisible);
        EXPECT_EQ(before.cursorShape, c.insert ? CursorShape::Block : CursorShape::Underline);
        EXPECT_EQ(host.beeps(), c.beeps);
    }
}

TEST_F(LineInputTest, TypedCharactersTakeTheColourInForce) {
    script = Keys({"ab", kEnter});
    run(3, 1, [] {
        SetColor(14);
        InputText("Name", true);
    });
    EXPECT_EQ(Trimmed(screen(), 3), "Name? ab");
    for (int col = 1; col <= 8; ++col) EXPECT_EQ(screen().at(3, col).colour, 14) << col;
    EXPECT_EQ(screen().cursorRow, 4);
    EXPECT_EQ(screen().cursorCol, 1);
}

TEST_F(LineInputTest, CursorShownOnlyWhileTheLineWaits) {
    script = Keys({"ab", kIns, "c", kIns, kEnter});
    const std::vector<CursorShape> shapes = {CursorShape::Underline, CursorShape::Underline, CursorShape::Underline,
                                             CursorShape::Block,     CursorShape::Block,     CursorShape::Underline};
    const std::vector<int> cols = {3, 4, 5, 5, 6, 6};
    Text answer;
    run(7, 1, [&] { answer = InputText("> ", false); });
    ASSERT_EQ(seen.size(), shapes.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(seen[i].cursorVisible) << i;
        EXPECT_EQ(seen[i].cursorShape, shapes[i]) << i;
        EXPECT_EQ(seen[i].cursorRow, 7) << i;
        EXPECT_EQ(seen[i].cursorCol, cols[i]) << i;
    }
    EXPECT_EQ(answer, "abc");
    EXPECT_FALSE(screen().cursorVisible);
}

TEST_F(LineInputTest, PromptThatDoesNotFitCarriesOnAtTheNextRow) {
    script = Keys({"y", kEnter});
    Text answer;
    run(3, 75, [&] { answer = InputText("Sound (Y/N)", true); });
    EXPECT_EQ(RowText(screen(), 3).substr(74), "Sound ");
    EXPECT_EQ(Trimmed(screen(), 4), "(Y/N)? y");
    EXPECT_EQ(answer, "y");
    EXPECT_EQ(screen().cursorRow, 5);
    EXPECT_EQ(screen().cursorCol, 1);
}

// The 255-character limit. The line opens with a quote so that the answer keeps
// every character after it, trailing blanks included.
TEST_F(LineInputTest, KeysThatWouldMakeTheLineLongerThan255Beep) {
    const std::vector<KeyText> full = Keys({"\"" + std::string(254, 'a')});
    const std::vector<KeyText> sevenBack(7, kBackspace), eightBack(8, kBackspace);
    struct Case {
        std::vector<KeyText> more;
        std::string answer;
        int beeps;
    };
    const std::vector<Case> cases = {
        {Keys({"b"}), std::string(254, 'a'), 1},
        {Keys({kRight}), std::string(254, 'a'), 1},
        {Keys({kHome, kIns, "b"}), std::string(254, 'a'), 1},
        {Keys({kHome, kRight, "b"}), "b" + std::string(253, 'a'), 0},  // overwriting keeps the length
        {sevenBack, std::string(247, 'a'), 0},
    };
    std::vector<Case> all = cases;
    // At position 248 a Tab would give 8 blanks, 256 characters; at 247 just one.
    all.push_back({sevenBack, std::string(247, 'a'), 1});
    all.back().more.push_back(kTab);
    all.push_back({eightBack, std::string(246, 'a') + " ", 0});
    all.back().more.push_back(kTab);
    for (const Case& c : all) {
        SCOPED_TRACE(testing::Message() << c.more.size() << " more keys, " << c.beeps << " beeps");
        std::vector<KeyText> keys = full;
        keys.insert(keys.end(), c.more.begin(), c.more.end());
        keys.push_back(kEnter);
        start(keys);
        Text answer;
        ASSERT_TRUE(run(1, 1, [&] { answer = InputText("", false); }).finished);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(host.beeps(), c.beeps);
    }
}

TEST_F(LineInputTest, PasteOfThousandsKeepsTheFirst255) {
    paste = true;
    script = Keys({std::string(3000, 'q'), kEnter});
    Text answer;
    const HeadlessRun result = run(1, 1, [&] { answer = InputText("", false); });
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(answer, std::string(255, 'q'));
    EXPECT_EQ(host.beeps(), 3000 - 255);
}

// The line on the screen: wrapping, scrolling, blanking.
TEST_F(LineInputTest, LongLineWrapsPastColumn80AndShorteningBlanksIt) {
    std::vector<KeyText> keys = Keys({std::string(100, 'w')});
    script = keys;
    for (int i = 0; i < 30; ++i) script.push_back(kBackspace);
    script.push_back(kEnter);
    run(10, 1, [] { InputText("Name", false); });
    const Screen& wrapped = seen[100];  // after the 100th character
    EXPECT_EQ(RowText(wrapped, 10), "Name" + std::string(76, 'w'));
    EXPECT_EQ(Trimmed(wrapped, 11), std::string(24, 'w'));
    EXPECT_EQ(wrapped.cursorRow, 11);
    EXPECT_EQ(wrapped.cursorCol, 25);
    EXPECT_EQ(Trimmed(screen(), 10), "Name" + std::string(70, 'w'));
    EXPECT_EQ(Trimmed(screen(), 11), "");
    EXPECT_EQ(screen().cursorRow, 11);  // the line ended on row 10
    EXPECT_EQ(screen().cursorCol, 1);
}

TEST_F(LineInputTest, LineRunningPastRow24ScrollsAndKeepsRow25) {
    script = Keys({std::string(200, 'w'), kEnter});
    run(23, 1, [] {
        SetCursor(25, 1);
        PrintText("bottom");
        SetCursor(1, 1);
        PrintText("top");
        SetCursor(23, 1);
        InputText("Name", false);
    });
    // 76 characters on the prompt's row, 80 on the next, 44 on a third: rows 23
    // and 24 are not enough, so rows 1-24 scroll once while the line is typed...
    const Screen& typed = seen[200];
    EXPECT_EQ(RowText(typed, 22), "Name" + std::string(76, 'w'));
    EXPECT_EQ(RowText(typed, 23), std::string(80, 'w'));
    EXPECT_EQ(Trimmed(typed, 24), std::string(44, 'w'));
    EXPECT_EQ(Trimmed(typed, 25), "bottom");
    EXPECT_EQ(Trimmed(typed, 1), "");
    EXPECT_EQ(typed.cursorRow, 24);
    EXPECT_EQ(typed.cursorCol, 45);
    // ... and once more for the line end.
    EXPECT_EQ(RowText(screen(), 21), "Name" + std::string(76, 'w'));
    EXPECT_EQ(Trimmed(screen(), 23), std::string(44, 'w'));
    EXPECT_EQ(Trimmed(screen(), 24), "");
    EXPECT_EQ(Trimmed(screen(), 25), "bottom");
    EXPECT_EQ(screen().cursorRow, 24);
    EXPECT_EQ(screen().cursorCol, 1);
}

TEST_F(LineInputTest, CursorAtTheEndOfAFullRowStandsOnTheNextRow) {
    // The prompt and 76 characters fill row 24: the editing position is column 1
    // of a new row, so the screen scrolls to show it; the line end then makes no
    // second scroll.
    script = Keys({std::string(76, 'w'), kEnter});
    run(24, 1, [] { InputText("Name", false); });
    EXPECT_EQ(seen.back().cursorRow, 24);
    EXPECT_EQ(seen.back().cursorCol, 1);
    EXPECT_EQ(RowText(screen(), 23), "Name" + std::string(76, 'w'));
    EXPECT_EQ(screen().cursorRow, 24);
    EXPECT_EQ(screen().cursorCol, 1);
}

TEST_F(LineInputTest, AcceptedAnswerOnRow24Scrolls) {
    script = Keys({"y", kEnter});
    Text answer;
    run(24, 1, [&] { answer = InputText("Sound (Y/N)", true); });
    EXPECT_EQ(answer, "y");
    EXPECT_EQ(Trimmed(screen(), 23), "Sound (Y/N)? y");
    EXPECT_EQ(Trimmed(screen(), 24), "");
    EXPECT_EQ(screen().cursorRow, 24);
    EXPECT_EQ(screen().cursorCol, 1);
}

// A refused answer on row r: r+1 empty, the messages below, the prompt again.
TEST_F(LineInputTest, RedoFromStartRows) {
    const Text prompt = "Enter multiplier (1=286/386): ";
    struct Case {
        int row;            // where the prompt is printed
        const char* typed;  // the refused answer
        bool overflow;
        int answerRow;  // where the refused answer stands when the prompt is back
    };
    const Case cases[] = {
        {16, "abc", false, 16}, {16, "1e999999", true, 16}, {5, "3x", false, 5},    {21, "1,5", false, 21},
        {22, "abc", false, 21}, {23, "abc", false, 21},     {24, "abc", false, 21}, {20, "1e39", true, 20},
        {21, "1e39", true, 20}, {24, "1e39", true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ": " << c.typed);
        start(Keys({c.typed, kEnter, "2", kEnter}));
        Real answer = 0;
        run(c.row, 1, [&] { answer = InputNumber(prompt, false); });
        EXPECT_EQ(answer, 2);
        // As it stands when the second answer waits for its Enter.
        const Screen& s = seen.back();
        const int r = c.answerRow;
        EXPECT_EQ(Trimmed(s, r), prompt + c.typed);
        EXPECT_EQ(Trimmed(s, r + 1), "");
        int row = r + 2;
        if (c.overflow) {
            EXPECT_EQ(Trimmed(s, row++), "Overflow");
        }
        EXPECT_EQ(Trimmed(s, row++), "Redo from start");
        EXPECT_EQ(Trimmed(s, row), prompt + "2");
        EXPECT_EQ(screen().cursorRow, std::min(row + 1, 24));
        EXPECT_EQ(screen().cursorCol, 1);
    }
}

TEST_F(LineInputTest, TextAnswerRefusedUntilReadable) {
    script = Keys({"Y,N", kEnter, "\"y,n\" x", kEnter, " \"y\" ", kEnter});
    Text answer;
    run(5, 1, [&] { answer = InputText("Sound (Y/N)", true); });
    EXPECT_EQ(answer, "y");
    const std::vector<std::string> rows = {"Sound (Y/N)? Y,N",       "", "Redo from start",
                                           "Sound (Y/N)? \"y,n\" x", "", "Redo from start",
                                           "Sound (Y/N)?  \"y\""};
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Trimmed(screen(), 5 + static_cast<int>(i)), rows[i]);
    EXPECT_EQ(screen().cursorRow, 12);
}

// Ctrl+C or Ctrl+Break while the line waits ends the run.
TEST_F(LineInputTest, BreakEndsTheRunWithStatus0) {
    struct Case {
        std::vector<KeyText> keys;  // before the break
        int row;                    // where the prompt starts
        std::vector<std::pair<int, std::string>> rows;
        int cursorRow;
        KeyText breakKey = kCtrlC;
    };
    const std::vector<Case> cases = {
        {Keys({"ab"}), 5, {{5, "Sound (Y/N)? ab*Break*"}, {6, "Hit any key to return to system"}, {7, ""}}, 7},
        // Ctrl+C: behind the typed text, not at the editing position.
        {Keys({"abc", kLeft, kLeft}), 5, {{5, "Sound (Y/N)? abc*Break*"}}, 7},
        // Right behind it even when that is the end of the row.
        {Keys({std::string(64, 'z')}),
         5,
         {{5, "Sound (Y/N)? " + std::string(64, 'z') + "*Br"}, {6, "eak*"}, {7, "Hit any key to return to system"}},
         8},
        {Keys({}), 24, {{22, "Sound (Y/N)? *Break*"}, {23, "Hit any key to return to system"}, {24, ""}}, 24},
        // Ctrl+Break: at the editing position, over the text behind it.
        {Keys({"ab"}), 5, {{5, "Sound (Y/N)? ab*Break*"}, {6, "Hit any key to return to system"}}, 7, kCtrlBreak},
        {Keys({"abc", kLeft, kLeft}), 5, {{5, "Sound (Y/N)? a*Break*"}}, 7, kCtrlBreak},
        {Keys({"abcdefghij", kHome}),
         5,
         {{5, "Sound (Y/N)? *Break*hij"}, {6, "Hit any key to return to system"}},
         7,
         kCtrlBreak},
        // A position on the line's second row.
        {Keys({std::string(70, 'z'), kLeft, kLeft}),
         5,
         {{5, "Sound (Y/N)? " + std::string(67, 'z')}, {6, "z*Break*"}, {7, "Hit any key to return to system"}},
         8,
         kCtrlBreak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case at row " << c.row << " with " << c.keys.size() << " keys");
        start({});
        script = c.keys;
        script.push_back(c.breakKey);
        // Keys typed right behind Ctrl+C are thrown away with the queue; only a
        // key typed later, at 10 s, ends the wait.
        const Micros later = 10'000'000;
        host.setPlayer([this](const Screen&, Micros, KeyQueue& keys) {
            if (next < script.size() && keys.empty()) {
                keys.push(script[next++]);
                if (next == script.size()) {
                    keys.push(CharKey('x'));
                    keys.push(CharKey('y'));
                }
            }
        });
        host.typeAt(later, "k", true);
        bool returned = false;
        const HeadlessRun result = run(c.row, 1, [&] {
            InputText("Sound (Y/N)", true);
            returned = true;
        });
        EXPECT_FALSE(returned);
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.status, 0);
        EXPECT_GE(result.endedAt, later);
        ASSERT_TRUE(host.closed());
        const Screen& last = host.closedScreen();
        for (const auto& [row, text] : c.rows) EXPECT_EQ(Trimmed(last, row), text) << "row " << row;
        EXPECT_EQ(last.cursorRow, c.cursorRow);
        EXPECT_EQ(last.cursorCol, 1);
        EXPECT_TRUE(TheConsole().keys.empty());
    }
}

TEST_F(LineInputTest, BreakPausesAboutHalfASecondBeforeItsKey) {
    script = Keys({kCtrlC, "k"});
    std::vector<Micros> typedAt;
    host.setPlayer([&typedAt, this](const Screen&, Micros now, KeyQueue& keys) {
        if (next < script.size() && keys.empty()) {
            typedAt.push_back(now);
            keys.push(script[next++]);
        }
    });
    EXPECT_TRUE(run(5, 1, [] { InputText("?", false); }).finished);
    // The second key is typed at the first poll after the pause.
    ASSERT_EQ(typedAt.size(), 2u);
    EXPECT_GE(typedAt[1] - typedAt[0], 400'000u);
    EXPECT_LE(typedAt[1] - typedAt[0], 700'000u);
}

}  // namespace
}  // namespace grumwold
