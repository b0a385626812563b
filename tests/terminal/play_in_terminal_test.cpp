// The game played in a real terminal: tmux runs it, send-keys types, and the
// pane is read back cell by cell with its colours.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/core/picture/pc_colours.hpp"
#include "platform/terminal/palette.hpp"
#include "terminal/tmux_routes.hpp"
#include "terminal/tmux_session.hpp"

namespace grumwold::terminal_test {
namespace {

using namespace std::chrono_literals;

constexpr auto kTitle = kTitleDeadline;
constexpr auto kStep = kStepDeadline;

const char32_t kBlock = U'\u2588';

// How the terminal was told its colours: palette entries of 256, ANSI
// colours of 8 with bold for the bright half, or RGB.
enum class Colours { K256, K8, Rgb };

int Distance2(const Rgb& a, const Rgb& b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// The PC colour a colour of the pane stands for: for 256 colours the PC colour
// nearest to the palette entry, for RGB the PC colour of exactly that RGB,
// for 8 the ANSI colour (with `bright` for the bright half); -1 for anything else.
int PcColourOfValue(int value, bool bright, Colours colours) {
    if (colours == Colours::Rgb) {
        if (value < 0x1000000) return -1;
        const Rgb shown{(value >> 16) & 255, (value >> 8) & 255, value & 255};
        for (int pc = 0; pc < 16; ++pc) {
            if (kPcPalette[static_cast<std::size_t>(pc)] == shown) return pc;
        }
        return -1;
    }
    if (colours == Colours::K256) {
        if (value < 16 || value > 255) return -1;
        const Rgb shown = Xterm256Rgb(value);
        int best = 0;
        for (int pc = 1; pc < 16; ++pc) {
            if (Distance2(kPcPalette[static_cast<std::size_t>(pc)], shown) <
                Distance2(kPcPalette[static_cast<std::size_t>(best)], shown)) {
                best = pc;
            }
        }
        return best;
    }
    // ANSI black, red, green, yellow, blue, magenta, cyan, white as PC colours.
    static constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (value < 0 || value > 7) return -1;
    return kAnsiToPc[value] + (bright ? 8 : 0);
}

int PcColourOf(const PaneCell& cell, Colours colours) { return PcColourOfValue(cell.fg, cell.bold, colours); }
int PcBackgroundOf(const PaneCell& cell, Colours colours) { return PcColourOfValue(cell.bg, false, colours); }

bool BlackBehind(const PaneCell& cell, Colours colours) { return PcBackgroundOf(cell, colours) == 0; }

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

// Whether the cell is a solid block of the colour drawn as a blank in it.
bool BlockAsBackground(const PaneCell& cell, int colour, Colours colours = Colours::K256) {
    return cell.ch == U' ' && PcBackgroundOf(cell, colours) == colour;
}

// Whether `count` cells from (row, col) are solid blocks of the colour, drawn as blanks in it.
bool BlocksIn(const Pane& pane, int row, int col, int count, int colour, Colours colours = Colours::K256) {
    for (int i = 0; i < count; ++i) {
        if (!BlockAsBackground(pane.at(row, col + i), colour, colours)) return false;
    }
    return true;
}

// Whether the cells show nothing: blanks on black.
bool Dark(const Pane& pane, int row, int fromCol, int toCol, Colours colours = Colours::K256) {
    for (int col = fromCol; col <= toCol; ++col) {
        const PaneCell cell = pane.at(row, col);
        if (cell.ch != U' ' || !BlackBehind(cell, colours)) return false;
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

// A flag of the pane's modes that tmux reports by name.
int PaneFlag(TmuxSession& tmux, const std::string& name) {
    return std::atoi(tmux.tmux({"display-message", "-p", "-t", "game", "#{" + name + "}"}).c_str());
}

// Waits for the shell's END after the game; the pane's lines, history included.
std::optional<std::vector<std::string>> LinesAfterTheRun(TmuxSession& tmux, TmuxSession::Seconds deadline) {
    const auto ended = tmux.waitFor(AnyLineHas("END").holds, deadline, true);
    if (!ended) return std::nullopt;
    std::vector<std::string> lines;
    for (int row = 1; row <= static_cast<int>(ended->rows.size()); ++row) lines.push_back(ended->line(row));
    return lines;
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

int GamePid(TmuxSession& tmux) {
    int pid = 0;
    std::ifstream(tmux.directory() + "/pid") >> pid;
    return pid;
}

void ExpectTerminalBackInNormalModes(const std::vector<std::string>& lines) {
    EXPECT_TRUE(ModeOn(lines, "icanon")) << "stty -a shows no icanon";
    EXPECT_TRUE(ModeOn(lines, "echo")) << "stty -a shows no echo";
}

TEST(PlayInTerminal, TitleMenuEditedPromptsAndStartScreenInTheirColours) {
    TmuxSession tmux(80, 25, GameCommand("tmux-256color"));

    // The title's last picture, under the menu.
    auto menu = WaitFor(tmux, LineIs(11, "Please Select:"), kTitle);
    ASSERT_TRUE(menu);
    const Pane& title = *menu;
    EXPECT_TRUE(TextIn(title, 1, 25, "Quillfen Present...", 11)) << title.dump();
    for (int row = 5; row <= 9; ++row) {
        int blocks = 0;
        for (int col = 15; col <= 60; ++col) {
            const PaneCell cell = title.at(row, col);
            if (BlockAsBackground(cell, 9)) {
                ++blocks;
            } else {
                EXPECT_TRUE(Dark(title, row, col, col)) << "logo row " << row << " column " << col;
            }
        }
        EXPECT_GT(blocks, 0) << "logo row " << row << " is empty";
        EXPECT_TRUE(Dark(title, row, 1, 14) && Dark(title, row, 61, 80)) << "logo row " << row;
    }
    for (int row = 16; row <= 22; ++row) EXPECT_TRUE(Dark(title, row, 1, 80)) << "row " << row;
    EXPECT_TRUE(TextIn(title, 25, 10, "════════ Grumwold Demo: ", 15)) << title.dump();
    EXPECT_TRUE(TextIn(title, 25, 61, "════════ V. 0.09", 15)) << title.dump();
    EXPECT_TRUE(TextIn(title, 12, 1, "                 1. 8086/8088/186", 15));
    ExpectBlackBackground(title, Colours::K256);
    EXPECT_FALSE(CursorOf(tmux).visible) << "the cursor shows outside line input";

    // The multiplier, edited: "1 9", Home, Ctrl+Right to the "9", Insert,
    // "0" in front of it, Delete takes the "9".
    tmux.keys({"3"});
    ASSERT_TRUE(WaitFor(tmux, TextAt(16, 1, "Enter multiplier (1=286/386): "), kStep));
    const Cursor atPrompt = CursorOf(tmux);
    EXPECT_TRUE(atPrompt.visible);
    EXPECT_EQ(atPrompt.row, 16);
    EXPECT_EQ(atPrompt.col, 31);
    tmux.type("1 9");
    tmux.keys({"Home", "C-Right", "Insert"});
    tmux.type("0");
    tmux.keys({"Delete"});
    ASSERT_TRUE(WaitFor(tmux, LineIs(16, "Enter multiplier (1=286/386): 1 0"), kStep));
    tmux.keys({"Enter"});

    // The sound answer, edited the same way: "yes no" becomes "yes xo".
    ASSERT_TRUE(WaitFor(tmux, AllOf({LineIs(11, "Sound (Y/N)?"), LineIs(16, "")}), kStep));
    tmux.type("yes no");
    tmux.keys({"Home", "C-Right", "Insert"});
    tmux.type("x");
    tmux.keys({"Delete"});
    ASSERT_TRUE(WaitFor(tmux, LineIs(11, "Sound (Y/N)? yes xo"), kStep));
    tmux.keys({"Enter"});

    // The start screen, in its colours, over what the title and prompts left.
    auto start = WaitFor(tmux, StartScreen(), kStep);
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

TEST(PlayInTerminal, WithDirectColourTheStartScreenIsInThePcsExactColours) {
    TmuxSession tmux(80, 25, GameCommand("tmux-256color", "COLORTERM=truecolor"));
    auto start = ToStartScreen(tmux);
    ASSERT_TRUE(start);
    const Pane& pane = *start;
    // Each text in the exact RGB of its PC colour, on the PC's black.
    EXPECT_TRUE(TextIn(pane, 12, 35, "Grumwold", 15, Colours::Rgb)) << pane.dump();
    EXPECT_TRUE(TextIn(pane, 14, 30, "Press SPACE to start", 14, Colours::Rgb));
    EXPECT_TRUE(TextIn(pane, 15, 30, "Press P for password", 13, Colours::Rgb));
    EXPECT_TRUE(TextIn(pane, 17, 21, "For instructions read 'VUB.TXT' (Text)", 12, Colours::Rgb));
    EXPECT_TRUE(TextIn(pane, 1, 25, "Quillfen Present...", 11, Colours::Rgb));
    EXPECT_EQ(pane.at(14, 30).fg, 0x1000000 + 0xFFFF55) << "yellow is #FFFF55";
    int logo = 0;
    for (int col = 15; col <= 60; ++col) logo += BlockAsBackground(pane.at(5, col), 9, Colours::Rgb);
    EXPECT_GT(logo, 0) << "the logo's blocks in #5555FF";
    ExpectBlackBackground(pane, Colours::Rgb);
}

TEST(PlayInTerminal, PasswordLeadsToTheFirstFrameOfLevel2WithItsBlocksAsColouredBlanks) {
    TmuxSession tmux(80, 25, GameCommand("tmux-256color"));
    // A large multiplier holds the first frame of level 2 on the screen for many seconds.
    auto frame = ToLevel2(tmux, "31000");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(TextIn(*frame, 1, 1, "LIVES:", 12) && BlocksIn(*frame, 1, 7, 3, 12)) << frame->dump();
    EXPECT_TRUE(TextIn(*frame, 2, 1, "ENERGY:", 15) && BlocksIn(*frame, 2, 8, 3, 15)) << frame->dump();
    EXPECT_TRUE(TextIn(*frame, 3, 1, "BILL'S ENERGY:", 14) && BlocksIn(*frame, 3, 15, 3, 14)) << frame->dump();
    EXPECT_TRUE(TextIn(*frame, 14, 4, "X", 13));
    EXPECT_TRUE(TextIn(*frame, 14, 48, "O", 7));
    for (int col = 1; col <= 79; ++col) {
        EXPECT_TRUE(BlockAsBackground(frame->at(15, col), col >= 3 && col <= 5 ? 4 : 3)) << "floor column " << col;
    }
    EXPECT_TRUE(Dark(*frame, 15, 80, 80));
    for (int row = 1; row <= 11; ++row) EXPECT_TRUE(BlocksIn(*frame, row, 47, 3, 7)) << "the white column, row " << row;
    ExpectBlackBackground(*frame, Colours::K256);
}

TEST(PlayInTerminal, Level2LostWithoutAJumpEndsWithWhoopsAndASaneTerminal) {
    TmuxSession tmux(80, 25, GameCommand("tmux-256color"));
    ASSERT_TRUE(ToLevel2(tmux));  // at the fastest pace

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
    ASSERT_TRUE(ToStartScreen(tmux));

    const int pid = GamePid(tmux);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const auto ended = LinesAfterTheRun(tmux, kStep);
    ASSERT_TRUE(ended) << tmux.capture(true).dump();
    const std::vector<std::string>& lines = *ended;
    EXPECT_GE(FindLine(lines, "EXIT:" + std::to_string(128 + SIGTERM)), 0) << tmux.capture(true).dump();
    const Pane after = tmux.capture(true);
    int pictureRow = 0;
    for (int row = 1; row <= static_cast<int>(after.rows.size()); ++row) {
        if (TextIn(after, row, 30, "Press SPACE to start", 14)) pictureRow = row;
    }
    ASSERT_GT(pictureRow, 0) << after.dump();
    // The logo in the last picture: blanks in its colour as well.
    int logo = 0;
    for (int col = 15; col <= 60; ++col) logo += BlockAsBackground(after.at(pictureRow - 9, col), 9);
    EXPECT_GT(logo, 0) << after.dump();
    ExpectTerminalBackInNormalModes(lines);
    EXPECT_TRUE(CursorOf(tmux).visible);
}

TEST(PlayInTerminal, CtrlCAtAPromptEndsTheRunWithStatusZero) {
    TmuxSession tmux(80, 25, GameCommand("tmux-256color"));
    ASSERT_TRUE(WaitFor(tmux, AnyLineHas("Quillfen Present..."), kTitle));
    tmux.type("1");
    ASSERT_TRUE(WaitFor(tmux, LineIs(11, "Sound (Y/N)?"), kTitle));
    tmux.type("ye");
    tmux.keys({"C-c"});
    ASSERT_TRUE(WaitFor(tmux, LineIs(12, "Hit any key to return to system"), kStep));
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
    Shows notice = AnyLineHas("This one is 70x20");
    ASSERT_TRUE(WaitFor(tmux, AllOf({AnyLineHas("Grumwold needs an 80x25 terminal"), notice}), kStep));

    tmux.resize(80, 25);
    // The title resumes where it stood: its maker's line is still climbing
    // from the bottom when the grid comes back.
    auto resumed = WaitFor(tmux, AnyLineHas("Quillfen Present..."), kStep);
    ASSERT_TRUE(resumed);
    int makerRow = 0;
    for (int row = 1; row <= 23; ++row) {
        if (resumed->text(row, 25, 19) == "Quillfen Present...") makerRow = row;
    }
    EXPECT_GE(makerRow, 10) << "the title ran on while the terminal was too small\n" << resumed->dump();
    ASSERT_TRUE(WaitFor(tmux, LineIs(11, "Please Select:"), kTitle));
}

TEST(PlayInTerminal, EightColoursShowTheBrightHalfInBold) {
    TmuxSession tmux(80, 25, GameCommand("screen"));
    auto start = ToStartScreen(tmux);
    ASSERT_TRUE(start);
    EXPECT_TRUE(TextIn(*start, 14, 30, "Press SPACE to start", 14, Colours::K8));
    EXPECT_TRUE(TextIn(*start, 15, 30, "Press P for password", 13, Colours::K8));
    EXPECT_TRUE(TextIn(*start, 17, 21, "For instructions read 'VUB.TXT' (Text)", 12, Colours::K8));
    EXPECT_TRUE(TextIn(*start, 12, 35, "Grumwold", 15, Colours::K8));
    EXPECT_TRUE(TextIn(*start, 1, 25, "Quillfen Present...", 11, Colours::K8));
    EXPECT_TRUE(start->at(14, 30).bold);
    // Light blue is no background on eight colours: the logo keeps its glyph.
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

TEST(PlayInTerminal, WhatATerminalDrewOutsideTheCellsIsGoneOnceTheGameClears) {
    // A larger pane: the grid is centred, with a margin around it.
    TmuxSession tmux(90, 27, GameCommand("tmux-256color"));
    ASSERT_TRUE(WaitFor(tmux, AnyLineHas("Quillfen Present..."), kTitle));
    tmux.type("1n");  // typed during the title: the keys wait in the queue
    tmux.keys({"Enter"});
    ASSERT_TRUE(WaitFor(tmux, TextAt(15, 35, "Press SPACE to start"), kTitle));
    // Stray marks straight on the terminal, in the margin and in a cell the
    // game shows as blank, as a terminal's overdrawn glyph would leave them.
    const std::string tty = tmux.tmux({"display-message", "-p", "-t", "game", "#{pane_tty}"});
    const int fd = open(tty.substr(0, tty.find('\n')).c_str(), O_WRONLY | O_NOCTTY);
    ASSERT_GE(fd, 0) << tty;
    const std::string stray = "\x1b[1;1HSTRAY\x1b[27;84HMARK\x1b[20;40HDOT";
    ASSERT_EQ(write(fd, stray.data(), stray.size()), static_cast<ssize_t>(stray.size()));
    close(fd);
    ASSERT_TRUE(WaitFor(tmux, AllOf({TextAt(1, 1, "STRAY"), TextAt(27, 84, "MARK"), TextAt(20, 40, "DOT")}), kStep));

    // SPACE: the card of level 1, on a cleared screen.
    tmux.type(" ");
    auto card = WaitFor(tmux, AnyLineHas("= MOVING PLATFORM"), kStep);
    ASSERT_TRUE(card);
    EXPECT_TRUE(Blank(*card, 1, 1, 90)) << card->dump();
    EXPECT_TRUE(Blank(*card, 27, 1, 90)) << card->dump();
    EXPECT_TRUE(Blank(*card, 20, 1, 90)) << card->dump();
}

TEST(PlayInTerminal, StoppedByJobControlAndBroughtBackTheKeypadModeIsOnAgain) {
    TmuxSession tmux(80, 25, "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color PS1='$ ' bash --norc --noprofile -i");
    ASSERT_TRUE(WaitFor(tmux, LineIs(1, "$"), kStep));
    tmux.type("sh -c 'echo $$ > " + tmux.directory() + "/pid; exec " + std::string(GRUMWOLD_EXECUTABLE) + "'\n");
    ASSERT_TRUE(WaitFor(tmux, LineIs(11, "Please Select:"), kTitle));
    EXPECT_EQ(PaneFlag(tmux, "keypad_cursor_flag"), 1) << "keypad mode off from the start";
    const int game = GamePid(tmux);
    ASSERT_GT(game, 0);

    ASSERT_EQ(kill(game, SIGTSTP), 0);
    ASSERT_TRUE(WaitFor(tmux, AnyLineHas("Stopped"), kStep));
    EXPECT_EQ(PaneFlag(tmux, "keypad_cursor_flag"), 0) << "the shell was given the keypad mode of the game";
    EXPECT_EQ(PaneFlag(tmux, "alternate_on"), 0);

    tmux.type("fg\n");
    ASSERT_TRUE(WaitFor(tmux, AllOf({LineIs(11, "Please Select:"), TextAt(12, 18, "1. 8086/8088/186")}), kStep));
    EXPECT_EQ(PaneFlag(tmux, "alternate_on"), 1);
    EXPECT_EQ(PaneFlag(tmux, "keypad_cursor_flag"), 1) << "keypad mode not switched back on";
    tmux.keys({"1"});
    ASSERT_TRUE(WaitFor(tmux, LineIs(11, "Sound (Y/N)?"), kStep));
}

TEST(PlayInTerminal, AsleepAtTheStartScreenAResizeAndAKeyWakeTheGameAtOnce) {
    // While the game only waits for a key, the host sleeps without a time
    // limit: a resize must still be seen at once (the notice, then the picture
    // back), and SPACE must still be answered.
    TmuxSession tmux(80, 25, GameCommand("tmux-256color"));
    ASSERT_TRUE(ToStartScreen(tmux));

    tmux.resize(70, 20);
    ASSERT_TRUE(WaitFor(tmux, AnyLineHas("80x25"), kStep));
    tmux.resize(80, 25);
    ASSERT_TRUE(WaitFor(tmux, StartScreen(), kStep));

    tmux.type(" ");
    ASSERT_TRUE(WaitFor(tmux, AnyLineHas("MOVING PLATFORM"), kStep));
}

}  // namespace
}  // namespace grumwold::terminal_test
