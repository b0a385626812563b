// The game played in a real terminal: tmux runs it, send-keys types, and the
// pane is read back cell by cell with its colours.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/terminal/palette.hpp"
#include "terminal/tmux_session.hpp"

namespace grumwold::terminal_test {
namespace {

using namespace std::chrono_literals;

// Generous: the machine running the tests may be busy.
constexpr auto kTitle = 60s;  // the title alone takes about nine seconds
constexpr auto kStep = 30s;

const char32_t kBlock = U'\u2588';

enum class Colours { K256, K8 };

// The game in a pane: with a UTF-8 locale, the given TERM, its process id in
// a file; then the shell that ran it prints its exit status, the terminal's
// modes and END, and waits for a line so that the pane (and its cursor) stays.
std::string GameCommand(const std::string& term) {
    return "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=" + term + " sh -c 'echo $$ > @DIR@/pid; exec " +
           std::string(GRUMWOLD_EXECUTABLE) + "'; echo \"EXIT:$?\"; stty -a; echo END; read line";
}

// Waits for the shell's END after the game; the pane's lines, history included.
std::optional<std::vector<std::string>> LinesAfterTheRun(TmuxSession& tmux, TmuxSession::Seconds deadline) {
    const auto ended = tmux.waitFor(
        [](const Pane& pane) {
            for (int row = 1; row <= static_cast<int>(pane.rows.size()); ++row) {
                if (pane.line(row) == "END") return true;
            }
            return false;
        },
        deadline, true);
    if (!ended) return std::nullopt;
    std::vector<std::string> lines;
    for (int row = 1; row <= static_cast<int>(ended->rows.size()); ++row) lines.push_back(ended->line(row));
    return lines;
}

// The PC colour a cell shows in: for 256 colours the PC colour nearest to
// the palette entry tmux reports, for 8 the ANSI colour with bold as the
// bright half; -1 for anything else.
int PcColourOf(const PaneCell& cell, Colours colours) {
    if (colours == Colours::K256) {
        if (cell.fg < 16 || cell.fg > 255) return -1;
        const Rgb shown = Xterm256Rgb(cell.fg);
        int best = 0, bestDistance = 1 << 30;
        for (int pc = 0; pc < 16; ++pc) {
            const Rgb want = kPcPalette[static_cast<std::size_t>(pc)];
            const int d = (want.r - shown.r) * (want.r - shown.r) + (want.g - shown.g) * (want.g - shown.g) +
                          (want.b - shown.b) * (want.b - shown.b);
            if (d < bestDistance) best = pc, bestDistance = d;
        }
        return best;
    }
    // ANSI black, red, green, yellow, blue, magenta, cyan, white as PC colours.
    static constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (cell.fg < 0 || cell.fg > 7) return -1;
    return kAnsiToPc[cell.fg] + (cell.bold ? 8 : 0);
}

bool BlackBehind(const PaneCell& cell, Colours colours) { return cell.bg == (colours == Colours::K256 ? 16 : 0); }

// The code points of a UTF-8 text, one a cell.
std::u32string Cells(const std::string& text) {
    const Pane parsed = ParseCapture(text);
    std::u32string out;
    for (const PaneCell& cell : parsed.rows.at(0)) out += cell.ch;
    return out;
}

// Whether the text stands at (row, col), every visible character of it in the colour.
bool TextIn(const Pane& pane, int row, int col, const std::string& text, int colour, Colours colours = Colours::K256) {
    const std::u32string cells = Cells(text);
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const PaneCell cell = pane.at(row, col + i);
        if (cell.ch != cells[static_cast<std::size_t>(i)]) return false;
        if (cell.ch != U' ' && PcColourOf(cell, colours) != colour) return false;
    }
    return true;
}

bool Blank(const Pane& pane, int row, int fromCol, int toCol) {
    for (int col = fromCol; col <= toCol; ++col) {
        if (pane.at(row, col).ch != U' ') return false;
    }
    return true;
}

// Every visible character of the grid stands on black.
void ExpectBlackBackground(const Pane& pane, Colours colours) {
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            const PaneCell cell = pane.at(row, col);
            if (cell.ch != U' ') {
                EXPECT_TRUE(BlackBehind(cell, colours)) << "cell (" << row << ", " << col << ")";
            }
        }
    }
}

struct Cursor {
    bool visible = false;
    int row = 0, col = 0;
};

Cursor CursorOf(TmuxSession& tmux) {
    std::istringstream reply(
        tmux.tmux({"display-message", "-p", "-t", "game", "#{cursor_flag} #{cursor_x} #{cursor_y}"}));
    Cursor cursor;
    int flag = 0, x = 0, y = 0;
    reply >> flag >> x >> y;
    cursor.visible = flag == 1;
    cursor.col = x + 1;
    cursor.row = y + 1;
    return cursor;
}

// The index of the first line that is exactly the text, or -1.
int FindLine(const std::vector<std::string>& lines, const std::string& text) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == text) return static_cast<int>(i);
    }
    return -1;
}

// Whether stty -a printed the mode as on (not with a "-" in front).
bool ModeOn(const std::vector<std::string>& lines, const std::string& mode) {
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            if (word == mode) return true;
        }
    }
    return false;
}

// Waits for a condition on the screen; a failure shows the last screen seen.
std::optional<Pane> WaitFor(TmuxSession& tmux, const std::function<bool(const Pane&)>& condition,
                            TmuxSession::Seconds deadline, const char* what) {
    Pane last;
    auto pane = tmux.waitFor(condition, deadline, false, &last);
    if (!pane) ADD_FAILURE() << "never on screen: " << what << "\n" << last.dump();
    return pane;
}

bool AtStartScreen(const Pane& pane) { return pane.text(14, 30, 20) == "Press SPACE to start"; }

void ExpectTerminalBackInNormalModes(const std::vector<std::string>& lines) {
    EXPECT_TRUE(ModeOn(lines, "icanon")) << "stty -a shows no icanon";
    EXPECT_TRUE(ModeOn(lines, "echo")) << "stty -a shows no echo";
}

TEST(PlayInTerminal, TitleMenuEditedPromptsAndStartScreenInTheirColours) {
    TmuxSession tmux(80, 25, GameCommand("tmux-256color"));

    // The title's last picture, under the menu.
    auto menu = WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(11) == "Please Select:"; }, kTitle,
        "pane.line(11) == \"Please Select:\"");
    ASSERT_TRUE(menu);
    const Pane& title = *menu;
    EXPECT_TRUE(TextIn(title, 1, 25, "Quillfen Present...", 11)) << title.dump();
    for (int row = 5; row <= 9; ++row) {
        int blocks = 0;
        for (int col = 15; col <= 60; ++col) {
            const PaneCell cell = title.at(row, col);
            if (cell.ch == U' ') continue;
            EXPECT_EQ(cell.ch, kBlock) << "logo row " << row << " column " << col;
            EXPECT_EQ(PcColourOf(cell, Colours::K256), 9) << "logo row " << row << " column " << col;
            ++blocks;
        }
        EXPECT_GT(blocks, 0) << "logo row " << row << " is empty";
        EXPECT_TRUE(Blank(title, row, 1, 14) && Blank(title, row, 61, 80)) << "logo row " << row;
    }
    for (int row = 16; row <= 22; ++row) EXPECT_TRUE(Blank(title, row, 1, 80)) << "row " << row;
    EXPECT_TRUE(TextIn(title, 25, 10, "════════ Grumwold Demo: ", 15)) << title.dump();
    EXPECT_TRUE(TextIn(title, 25, 61, "════════ V. 0.09", 15)) << title.dump();
    EXPECT_TRUE(TextIn(title, 12, 1, "                 1. 8086/8088/186", 15));
    ExpectBlackBackground(title, Colours::K256);
    EXPECT_FALSE(CursorOf(tmux).visible) << "the cursor shows outside line input";

    // The multiplier, edited: "1 9", Home, Ctrl+Right to the "9", Insert,
    // "0" in front of it, Delete takes the "9".
    tmux.keys({"3"});
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.text(16, 1, 30) == "Enter multiplier (1=286/386): "; }, kStep,
        "pane.text(16, 1, 30) == \"Enter multiplier (1=286/386): \""));
    const Cursor atPrompt = CursorOf(tmux);
    EXPECT_TRUE(atPrompt.visible);
    EXPECT_EQ(atPrompt.row, 16);
    EXPECT_EQ(atPrompt.col, 31);
    tmux.type("1 9");
    tmux.keys({"Home", "C-Right", "Insert"});
    tmux.type("0");
    tmux.keys({"Delete"});
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(16) == "Enter multiplier (1=286/386): 1 0"; }, kStep,
        "pane.line(16) == \"Enter multiplier (1=286/386): 1 0\""));
    tmux.keys({"Enter"});

    // The sound answer, edited the same way: "yes no" becomes "yes xo".
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(11) == "Sound (Y/N)?" && Blank(pane, 16, 1, 80); }, kStep,
        "pane.line(11) == \"Sound (Y/N)?\" && Blank(pane, 16, 1, 80)"));
    tmux.type("yes no");
    tmux.keys({"Home", "C-Right", "Insert"});
    tmux.type("x");
    tmux.keys({"Delete"});
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(11) == "Sound (Y/N)? yes xo"; }, kStep,
        "pane.line(11) == \"Sound (Y/N)? yes xo\""));
    tmux.keys({"Enter"});

    // The start screen, in its colours, over what the title and prompts left.
    auto start = WaitFor(
        tmux, [&](const Pane& pane) { return AtStartScreen(pane); }, kStep, "AtStartScreen(pane)");
    ASSERT_TRUE(start);
    EXPECT_TRUE(TextIn(*start, 11, 1, "Sound (Y/N)? yes xo", 15));
    EXPECT_TRUE(TextIn(*start, 12, 35, "Grumwold", 15));
    EXPECT_TRUE(TextIn(*start, 14, 30, "Press SPACE to start", 14));
    EXPECT_TRUE(TextIn(*start, 15, 30, "Press P for password", 13));
    EXPECT_TRUE(TextIn(*start, 17, 21, "For instructions read 'VUB.TXT' (Text)", 12));
    EXPECT_TRUE(TextIn(*start, 1, 25, "Quillfen Present...", 11));
    ExpectBlackBackground(*start, Colours::K256);
    EXPECT_FALSE(CursorOf(tmux).visible);
}

TEST(PlayInTerminal, PasswordLeadsToTheFirstFrameOfLevel2) {
    TmuxSession tmux(80, 25, GameCommand("tmux-256color"));
    // Typed during the title: the keys wait in the queue. A large multiplier
    // holds the first frame of level 2 on the screen for many seconds.
    tmux.type("3");
    tmux.type("1000");
    tmux.keys({"Enter"});
    tmux.type("n");
    tmux.keys({"Enter"});
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return AtStartScreen(pane); }, kTitle, "AtStartScreen(pane)"));
    tmux.type("p");
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(18) == "Your password is...?"; }, kStep,
        "pane.line(18) == \"Your password is...?\""));
    tmux.type("GLOP");
    tmux.keys({"Enter"});
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(23) == "LEVEL 2" && pane.line(22) == "LEVEL 2"; }, kStep,
        "pane.line(23) == \"LEVEL 2\" && pane.line(22) == \"LEVEL 2\""));
    tmux.type(" ");
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(1) == "LEVEL 2: THE SEWERS" && pane.line(5) == "B =BILL"; },
        kStep, "pane.line(1) == \"LEVEL 2: THE SEWERS\" && pane.line(5) == \"B =BILL\""));
    tmux.type(" ");

    auto frame = WaitFor(
        tmux, [&](const Pane& pane) { return pane.text(3, 1, 14) == "BILL'S ENERGY:" && pane.at(14, 48).ch == U'O'; },
        kStep, "pane.text(3, 1, 14) == \"BILL'S ENERGY:\" && pane.at(14, 48).ch == U'O'");
    ASSERT_TRUE(frame);
    const std::string bar = "███";
    EXPECT_TRUE(TextIn(*frame, 1, 1, "LIVES:" + bar, 12)) << frame->dump();
    EXPECT_TRUE(TextIn(*frame, 2, 1, "ENERGY:" + bar, 15)) << frame->dump();
    EXPECT_TRUE(TextIn(*frame, 3, 1, "BILL'S ENERGY:" + bar, 14)) << frame->dump();
    EXPECT_TRUE(TextIn(*frame, 14, 4, "X", 13));
    EXPECT_TRUE(TextIn(*frame, 14, 48, "O", 7));
    for (int col = 1; col <= 79; ++col) {
        EXPECT_EQ(frame->at(15, col).ch, kBlock) << "floor column " << col;
        EXPECT_EQ(PcColourOf(frame->at(15, col), Colours::K256), col >= 3 && col <= 5 ? 4 : 3)
            << "floor column " << col;
    }
    EXPECT_TRUE(Blank(*frame, 15, 80, 80));
    for (int row = 1; row <= 11; ++row) EXPECT_TRUE(TextIn(*frame, row, 47, bar, 7)) << "the white column, row " << row;
    ExpectBlackBackground(*frame, Colours::K256);
}

TEST(PlayInTerminal, Level2LostWithoutAJumpEndsWithWhoopsAndASaneTerminal) {
    TmuxSession tmux(80, 25, GameCommand("tmux-256color"));
    tmux.type("1");  // the fastest pace
    tmux.type("n");
    tmux.keys({"Enter"});
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return AtStartScreen(pane); }, kTitle, "AtStartScreen(pane)"));
    tmux.type("p");
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(18) == "Your password is...?"; }, kStep,
        "pane.line(18) == \"Your password is...?\""));
    tmux.type("glop");
    tmux.keys({"Enter"});
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(23) == "LEVEL 2"; }, kStep, "pane.line(23) == \"LEVEL 2\""));
    tmux.type(" ");
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(5) == "B =BILL"; }, kStep, "pane.line(5) == \"B =BILL\""));
    tmux.type(" ");
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.text(1, 1, 6) == "LIVES:"; }, kStep,
        "pane.text(1, 1, 6) == \"LIVES:\""));

    // Nine rocks take the three lives; the game ends by itself.
    const auto ended = LinesAfterTheRun(tmux, 120s);
    ASSERT_TRUE(ended) << tmux.capture(true).dump();
    const std::vector<std::string>& lines = *ended;
    const int whoops = FindLine(lines, "WHOOPS!");
    ASSERT_GE(whoops, 0) << tmux.capture(true).dump();
    // The picture stays, and the shell's output begins on the line below it.
    ASSERT_LT(whoops + 1, static_cast<int>(lines.size()));
    EXPECT_EQ(lines[static_cast<std::size_t>(whoops + 1)], "EXIT:0");
    const Pane after = tmux.capture(true);
    EXPECT_TRUE(TextIn(after, whoops + 1, 1, "WHOOPS!", 7)) << "in the colour in force when Bill is absent";
    ExpectTerminalBackInNormalModes(lines);
    EXPECT_TRUE(CursorOf(tmux).visible);
}

TEST(PlayInTerminal, SigtermAtTheStartScreenRestoresTheTerminalAndKeepsThePicture) {
    TmuxSession tmux(80, 25, GameCommand("tmux-256color"));
    tmux.type("1");
    tmux.type("n");
    tmux.keys({"Enter"});
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return AtStartScreen(pane); }, kTitle, "AtStartScreen(pane)"));

    int pid = 0;
    std::ifstream(tmux.directory() + "/pid") >> pid;
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const auto ended = LinesAfterTheRun(tmux, kStep);
    ASSERT_TRUE(ended) << tmux.capture(true).dump();
    const std::vector<std::string>& lines = *ended;
    EXPECT_GE(FindLine(lines, "EXIT:" + std::to_string(128 + SIGTERM)), 0) << tmux.capture(true).dump();
    const Pane after = tmux.capture(true);
    bool pictureKept = false;
    for (int row = 1; row <= static_cast<int>(after.rows.size()); ++row) {
        if (TextIn(after, row, 30, "Press SPACE to start", 14)) pictureKept = true;
    }
    EXPECT_TRUE(pictureKept) << after.dump();
    ExpectTerminalBackInNormalModes(lines);
    EXPECT_TRUE(CursorOf(tmux).visible);
}

TEST(PlayInTerminal, CtrlCAtAPromptEndsTheRunWithStatusZero) {
    TmuxSession tmux(80, 25, GameCommand("tmux-256color"));
    tmux.type("1");
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(11) == "Sound (Y/N)?"; }, kTitle,
        "pane.line(11) == \"Sound (Y/N)?\""));
    tmux.type("ye");
    tmux.keys({"C-c"});
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(12) == "Hit any key to return to system"; }, kStep,
        "pane.line(12) == \"Hit any key to return to system\""));
    EXPECT_EQ(tmux.capture().line(11), "Sound (Y/N)? ye*Break*");
    tmux.type("x");

    const auto ended = LinesAfterTheRun(tmux, kStep);
    ASSERT_TRUE(ended) << tmux.capture(true).dump();
    const std::vector<std::string>& lines = *ended;
    const int hit = FindLine(lines, "Hit any key to return to system");
    ASSERT_GE(hit, 0) << tmux.capture(true).dump();
    EXPECT_GE(FindLine(lines, "EXIT:0"), hit);
    ExpectTerminalBackInNormalModes(lines);
    EXPECT_TRUE(CursorOf(tmux).visible);
}

TEST(PlayInTerminal, ATooSmallTerminalShowsANoticeAndTheGameGoesOnOnceLargeEnough) {
    TmuxSession tmux(70, 20, GameCommand("tmux-256color"));
    auto notice = WaitFor(
        tmux,
        [&](const Pane& pane) {
            return [&] {
                for (int row = 1; row <= 20; ++row) {
                    const std::string line = pane.line(row);
                    if (line.find("80x25") != std::string::npos) {
                        return pane.line(row + 1).find("70x20") != std::string::npos;
                    }
                }
                return false;
            }();
        },
        kStep, "(see the test)");
    ASSERT_TRUE(notice);

    tmux.resize(80, 25);
    // The title resumes where it stood: its maker's line is still climbing
    // from the bottom when the grid comes back.
    auto resumed = WaitFor(
        tmux,
        [&](const Pane& pane) {
            return [&] {
                for (int row = 1; row <= 23; ++row) {
                    if (pane.text(row, 25, 19) == "Quillfen Present...") return true;
                }
                return false;
            }();
        },
        kStep, "(see the test)");
    ASSERT_TRUE(resumed);
    int makerRow = 0;
    for (int row = 1; row <= 23; ++row) {
        if (resumed->text(row, 25, 19) == "Quillfen Present...") makerRow = row;
    }
    EXPECT_GE(makerRow, 10) << "the title ran on while the terminal was too small\n" << resumed->dump();
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(11) == "Please Select:"; }, kTitle,
        "pane.line(11) == \"Please Select:\""));
}

TEST(PlayInTerminal, EightColoursShowTheBrightHalfInBold) {
    TmuxSession tmux(80, 25, GameCommand("screen"));
    tmux.type("1");
    tmux.type("n");
    tmux.keys({"Enter"});
    auto start = WaitFor(
        tmux, [&](const Pane& pane) { return AtStartScreen(pane); }, kTitle, "AtStartScreen(pane)");
    ASSERT_TRUE(start);
    EXPECT_TRUE(TextIn(*start, 14, 30, "Press SPACE to start", 14, Colours::K8));
    EXPECT_TRUE(TextIn(*start, 15, 30, "Press P for password", 13, Colours::K8));
    EXPECT_TRUE(TextIn(*start, 17, 21, "For instructions read 'VUB.TXT' (Text)", 12, Colours::K8));
    EXPECT_TRUE(TextIn(*start, 12, 35, "Grumwold", 15, Colours::K8));
    EXPECT_TRUE(TextIn(*start, 1, 25, "Quillfen Present...", 11, Colours::K8));
    EXPECT_TRUE(start->at(14, 30).bold);
    bool logo = false;
    for (int col = 15; col <= 60; ++col) {
        const PaneCell cell = start->at(5, col);
        if (cell.ch == U' ') continue;
        logo = true;
        EXPECT_EQ(cell.ch, kBlock);
        EXPECT_EQ(PcColourOf(cell, Colours::K8), 9) << "logo column " << col;
    }
    EXPECT_TRUE(logo);
    ExpectBlackBackground(*start, Colours::K8);
}

// The flags of the pane's modes that tmux reports by name.
int PaneFlag(TmuxSession& tmux, const std::string& name) {
    return std::atoi(tmux.tmux({"display-message", "-p", "-t", "game", "#{" + name + "}"}).c_str());
}

// The process the pane's shell started last.
int ChildOfThePane(TmuxSession& tmux) {
    const std::string shell = tmux.tmux({"display-message", "-p", "-t", "game", "#{pane_pid}"});
    const int pid = std::atoi(shell.c_str());
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    int child = 0, last = 0;
    while (children >> child) last = child;
    return last;
}

TEST(PlayInTerminal, StoppedByJobControlAndBroughtBackTheKeypadModeIsOnAgain) {
    TmuxSession tmux(80, 25,
                     "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color PS1='$ ' bash --norc --noprofile -i");
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(1) == "$"; }, kStep, "the shell's prompt"));
    tmux.type(std::string(GRUMWOLD_EXECUTABLE) + "\n");
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(11) == "Please Select:"; }, kTitle, "the menu"));
    EXPECT_EQ(PaneFlag(tmux, "keypad_cursor_flag"), 1) << "keypad mode off from the start";
    const int game = ChildOfThePane(tmux);
    ASSERT_GT(game, 0);

    ASSERT_EQ(kill(game, SIGTSTP), 0);
    ASSERT_TRUE(WaitFor(
        tmux,
        [&](const Pane& pane) {
            for (int row = 1; row <= 25; ++row) {
                if (pane.line(row).find("Stopped") != std::string::npos) return true;
            }
            return false;
        },
        kStep, "the shell saying the game stopped"));
    EXPECT_EQ(PaneFlag(tmux, "keypad_cursor_flag"), 0) << "the shell was given the keypad mode of the game";
    EXPECT_EQ(PaneFlag(tmux, "alternate_on"), 0);

    tmux.type("fg\n");
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(11) == "Please Select:" && pane.line(12).size() > 10; },
        kStep, "the menu again"));
    EXPECT_EQ(PaneFlag(tmux, "alternate_on"), 1);
    EXPECT_EQ(PaneFlag(tmux, "keypad_cursor_flag"), 1) << "keypad mode not switched back on";
    tmux.keys({"1"});
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return pane.line(11) == "Sound (Y/N)?"; }, kStep, "the sound prompt"));
}

TEST(PlayInTerminal, AsleepAtTheStartScreenAResizeAndAKeyWakeTheGameAtOnce) {
    // While the game only waits for a key, the host sleeps without a time
    // limit: a resize must still be seen at once (the notice, then the picture
    // back), and SPACE must still be answered.
    TmuxSession tmux(80, 25, GameCommand("tmux-256color"));
    tmux.type("1");
    tmux.type("n");
    tmux.keys({"Enter"});
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return AtStartScreen(pane); }, kTitle, "AtStartScreen(pane)"));

    tmux.resize(70, 20);
    const auto tooSmall = [](const Pane& pane) {
        for (int row = 1; row <= 20; ++row) {
            if (pane.line(row).find("80x25") != std::string::npos) return true;
        }
        return false;
    };
    ASSERT_TRUE(WaitFor(tmux, tooSmall, kStep, "the too-small notice"));
    tmux.resize(80, 25);
    ASSERT_TRUE(WaitFor(
        tmux, [&](const Pane& pane) { return AtStartScreen(pane); }, kStep, "AtStartScreen(pane) after the resize"));

    tmux.type(" ");
    ASSERT_TRUE(WaitFor(
        tmux,
        [&](const Pane& pane) {
            for (int row = 1; row <= 25; ++row) {
                if (pane.line(row).find("MOVING PLATFORM") != std::string::npos) return true;
            }
            return false;
        },
        kStep, "the level-1 card"));
}

}  // namespace
}  // namespace grumwold::terminal_test
