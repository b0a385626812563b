#include "platform/terminal/terminal_host.hpp"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <curses.h>

#include "platform/terminal/glyphs.hpp"
#include "platform/terminal/palette.hpp"
#include "platform/terminal/signals.hpp"
#include "platform/terminal/terminfo.hpp"

namespace grumwold {

namespace {

// The pair of the black background, and of PC colour c: c + 1.
constexpr short kBlackPair = 17;

termios savedModes;
bool modesSaved = false;

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal has gone away; nothing more to do
        done += static_cast<std::size_t>(n);
    }
}

// Two cells that show nothing look the same whatever their codes and colours.
bool LooksTheSame(const Cell& a, const Cell& b) { return a == b || (!CellShows(a) && !CellShows(b)); }

Micros ToMicros(std::chrono::steady_clock::duration d) {
    return static_cast<Micros>(std::max<long long>(0, std::chrono::duration_cast<std::chrono::microseconds>(d).count()));
}

// Keys the terminal description names, for terminals whose sequences differ
// from the common ones.
void AddTerminfoKeys(KeyDecoder& decoder) {
    struct Named {
        const char* name;
        int scanCode;
    };
    static constexpr Named kKeys[] = {
        {"kcuu1", scan::kUp},         {"kcud1", scan::kDown},       {"kcub1", scan::kLeft},
        {"kcuf1", scan::kRight},      {"khome", scan::kHome},       {"kend", scan::kEnd},
        {"kpp", scan::kPageUp},       {"knp", scan::kPageDown},     {"kich1", scan::kInsert},
        {"kdch1", scan::kDelete},     {"kLFT5", scan::kCtrlLeft},   {"kRIT5", scan::kCtrlRight},
        {"kEND5", scan::kCtrlEnd},    {"kHOM5", scan::kCtrlHome},   {"kPRV5", scan::kCtrlPageUp},
        {"kNXT5", scan::kCtrlPageDown},
    };
    for (const Named& key : kKeys) decoder.addSequence(Capability(key.name), ScanKey(key.scanCode));
    for (int n = 1; n <= 12; ++n) {
        const std::string name = "kf" + std::to_string(n);
        const int code = n <= 10 ? scan::kF1 + n - 1 : (n == 11 ? scan::kF11 : scan::kF12);
        decoder.addSequence(Capability(name.c_str()), ScanKey(code));
    }
}

bool LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

TerminalHost::TerminalHost(Clock::time_point start)
    : pacer_([start] { return ToMicros(Clock::now() - start); }, [this](Micros until) { return waitAndHandle(until); }),
      decoder_(true) {
    std::setlocale(LC_ALL, "");
    unicode_ = LocaleIsUtf8();
    decoder_ = KeyDecoder(unicode_);

    if (tcgetattr(STDIN_FILENO, &savedModes) == 0) modesSaved = true;
    // Ours before curses starts, so that it installs none of its own.
    wakeFd_ = InstallSignalHandlers();
    captureStderr();

    if (newterm(nullptr, stdout, stdin) == nullptr) {
        restoreStderr();
        throw std::runtime_error("the terminal could not be set up");
    }
    active_ = true;
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);  // the key sequences terminfo names are those of keypad mode
    typeahead(-1);         // never cut an update short because keys are waiting
    set_escdelay(25);
    curs_set(0);
    leaveok(stdscr, TRUE);

    colours_ = 0;
    if (has_colors() && start_color() == OK) colours_ = COLORS;
    // Every cell has a pair of its own; the default pair is only what curses
    // returns to after each update, and as the terminal's own it costs the least.
    if (colours_ >= 8) use_default_colors();
    if (colours_ >= 8) {
        const short black = static_cast<short>(BlackFor(colours_));
        for (int c = 0; c < 16; ++c) {
            init_pair(static_cast<short>(c + 1), static_cast<short>(MapPcColour(c, colours_).colour), black);
        }
        init_pair(kBlackPair, black, black);
        bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(kBlackPair));
    }

    glyphs_.resize(256);
    for (int code = 0; code < 256; ++code) {
        wchar_t glyph = static_cast<wchar_t>(DisplayGlyph(code, unicode_));
        // A glyph the terminal would draw in more or less than one cell would
        // shift the rest of its row.
        if (unicode_ && wcwidth(glyph) != 1) glyph = static_cast<wchar_t>(AsciiLookalike(code));
        glyphs_[static_cast<std::size_t>(code)] = std::wstring(1, glyph);
    }

    AddTerminfoKeys(decoder_);

    const std::string shape = Capability("Ss");
    cursorShapes_ = !shape.empty();
    cursorShapeReset_ = Capability("Se");
    cursorNormal_ = Capability("cnorm");
    keypadOn_ = Capability("smkx");

    // The last picture's colours, straight from the terminal's description.
    const std::string bold = Capability("bold");
    pictureStyle_.reset = Capability("sgr0");
    pictureStyle_.unicode = unicode_;
    for (int c = 0; c < 16; ++c) {
        const TerminalColour colour = MapPcColour(c, colours_);
        std::string& style = pictureStyle_.colour[static_cast<std::size_t>(c)];
        if (colour.bold) style += bold;
        if (colours_ >= 8) style += Capability("setaf", colour.colour) + Capability("setab", BlackFor(colours_));
    }

    // The reset a crash writes: attributes, cursor shape, keypad, the normal
    // screen, and the cursor shown on it.
    const std::string reset = Capability("sgr0") + cursorShapeReset_ + Capability("rmkx") + Capability("rmcup") +
                              "\r\n" + cursorNormal_;
    SetFatalRestore(savedModes, reset, capturedStderr_, realStderr_);

    tones_ = ToneForwarder(MakeToneOutput());
    getmaxyx(stdscr, rows_, cols_);
    erase();
}

TerminalHost::~TerminalHost() { finish(); }

void TerminalHost::checkSignals() {
    if (const int sig = PendingEndSignal()) throw RunEnd{128 + sig};
}

void TerminalHost::waitUntil(Micros t, const Screen& screen, KeyQueue& keys) {
    latest_ = &screen;
    keys_ = &keys;
    checkSignals();
    // A game polling in a tight loop syncs thousands of times a second; the
    // terminal is looked at once a millisecond, and whenever the host sleeps.
    if (pacer_.inputDue()) readInput(keys);
    handleResize();
    if (tooSmall()) pauseWhileTooSmall(keys);

    switch (pacer_.step(t)) {
    case Pacer::Step::Sleep: {
        // With nothing new to show and no tone to keep in step, sleeping a
        // little past t changes nothing the player notices and saves most
        // wake-ups of a game waiting for a key.
        const bool shown = present(screen);
        pacer_.sleep(t, !shown && t >= tones_.soundsUntil());
        break;
    }
    case Pacer::Step::Present:
        present(screen);
        break;
    case Pacer::Step::Go:
        break;
    }
}

void TerminalHost::waitForKey(Micros t, const Screen& screen, KeyQueue& keys) {
    latest_ = &screen;
    keys_ = &keys;
    checkSignals();
    if (pacer_.inputDue()) readInput(keys);
    handleResize();
    if (tooSmall()) pauseWhileTooSmall(keys);
    // The game does nothing but wait for a key: with the picture as shown, no
    // key to hand out, no tone still to sound and real time in step, the host
    // sleeps until something comes, and the time asleep is not counted.
    const bool shown = present(screen);
    if (!shown && keys.empty() && t >= tones_.soundsUntil() && !pacer_.ahead(t)) {
        pacer_.block();
        return;
    }
    waitUntil(t, screen, keys);
}

void TerminalHost::readInput(KeyQueue& keys) {
    pacer_.inputRead();
    char buffer[4096];
    for (;;) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&fd, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        if (!(fd.revents & POLLIN) && (fd.revents & (POLLHUP | POLLERR | POLLNVAL))) throw RunEnd{128 + SIGHUP};
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // End of input or a dead terminal: the run is over, not a reason to spin.
        if (n <= 0) throw RunEnd{128 + SIGHUP};
        keyArrived_ = true;
        decoded_.clear();
        decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), realNow(), decoded_);
        for (const KeyText& key : decoded_) keys.push(key);
    }
    // Nothing more is waiting: an Esc that has stood alone long enough is a key.
    decoded_.clear();
    decoder_.idle(realNow(), decoded_);
    for (const KeyText& key : decoded_) keys.push(key);
}

void TerminalHost::handleResize() {
    handleJobControl();
    if (!TakeResize()) return;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    getmaxyx(stdscr, rows_, cols_);
    repaint_ = true;
    shownCursor_.reset();
}

void TerminalHost::handleJobControl() {
    if (TakeStopRequest()) {
        // Stopped from outside (there is no key for it in raw mode): the
        // terminal goes back to the shell as it was, and the game stands
        // still until it is continued.
        pacer_.pause();
        def_prog_mode();
        endwin();
        WriteAll(STDOUT_FILENO, cursorShapeReset_ + cursorNormal_);
        StopForJobControl();
        pacer_.resume();
        TakeContinued();
        reset_prog_mode();
        // curses puts back the modes but not the keypad's.
        WriteAll(STDOUT_FILENO, keypadOn_);
        repaint_ = true;
        shownCursor_.reset();
        TakeResize();
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
            resizeterm(size.ws_row, size.ws_col);
        }
        getmaxyx(stdscr, rows_, cols_);
    }
    if (TakeContinued()) {
        // Stopped by a signal that cannot be caught: whoever had the terminal
        // meanwhile may have changed its modes and picture.
        reset_prog_mode();
        WriteAll(STDOUT_FILENO, keypadOn_);
        repaint_ = true;
        shownCursor_.reset();
    }
}

bool TerminalHost::tooSmall() const { return rows_ < kRows || cols_ < kCols; }

void TerminalHost::pauseWhileTooSmall(KeyQueue& keys) {
    // The game stands still: the time spent here is not counted.
    pacer_.pause();
    while (tooSmall()) {
        showNotice();
        const Events events = waitForEvents(kNever);
        if (events.wake) DrainWakeups();
        checkSignals();
        if (events.input) readInput(keys);
        handleResize();
    }
    pacer_.resume();
    noticeShown_ = false;
    repaint_ = true;
}

void TerminalHost::showNotice() {
    if (noticeShown_ && !repaint_) return;
    erase();
    curs_set(0);
    const std::string notice[] = {
        "Grumwold needs an 80x25 terminal",
        "This one is " + std::to_string(cols_) + "x" + std::to_string(rows_),
    };
    const int top = std::max(0, (rows_ - 2) / 2);
    for (int i = 0; i < 2 && top + i < rows_; ++i) {
        const std::string& text = notice[i];
        const int width = std::min<int>(static_cast<int>(text.size()), cols_);
        attrset(colours_ >= 8 ? COLOR_PAIR(8) : A_NORMAL);  // light grey
        mvaddnstr(top + i, std::max(0, (cols_ - width) / 2), text.c_str(), width);
    }
    attrset(A_NORMAL);
    refresh();
    noticeShown_ = true;
    repaint_ = true;  // the grid must be drawn afresh once there is room
    shownCursor_.reset();
}

bool TerminalHost::waitAndHandle(Micros until) {
    keyArrived_ = false;
    const Events events = waitForEvents(std::min(until, decoder_.deadline()));
    if (events.wake) DrainWakeups();
    checkSignals();
    if (events.input || decoder_.pending()) readInput(*keys_);
    handleResize();
    if (tooSmall()) {
        pauseWhileTooSmall(*keys_);
        present(*latest_);
    } else if (repaint_) {
        present(*latest_);
    }
    return keyArrived_;
}

TerminalHost::Events TerminalHost::waitForEvents(Micros realTarget) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const Micros now = realNow();
    // A wait without end lasts until something comes; long timed waits wake
    // once a second.
    const Micros wait = realTarget > now ? std::min<Micros>(realTarget - now, 1'000'000) : 0;
    timespec timeout{static_cast<time_t>(wait / 1'000'000), static_cast<long>(wait % 1'000'000) * 1000};
    Events events;
    if (ppoll(fds, 2, realTarget == kNever ? nullptr : &timeout, nullptr) > 0) {
        events.input = fds[0].revents != 0;
        events.wake = fds[1].revents != 0;
    }
    return events;
}

bool TerminalHost::present(const Screen& screen) {
    if (tooSmall()) return false;
    const int top = (rows_ - kRows) / 2;
    const int left = (cols_ - kCols) / 2;
    bool changed = false;
    if (repaint_) {
        erase();
        clearok(curscr, TRUE);
        changed = true;
    }
    Pen pen{colours_ >= 8 ? kBlackPair : short{0}, A_NORMAL};
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) {
            const Cell& cell = screen.at(row, col);
            if (!repaint_ && LooksTheSame(cell, shown_.at(row, col))) continue;
            drawCell(top + row - 1, left + col - 1, cell, pen);
            shown_.at(row, col) = cell;
            changed = true;
        }
    }
    repaint_ = false;

    Cursor cursor;
    cursor.visible = screen.cursorVisible;
    if (cursor.visible) {
        cursor.shape = screen.cursorShape;
        cursor.row = top + std::clamp(screen.cursorRow, 1, kRows) - 1;
        cursor.col = left + std::clamp(screen.cursorCol, 1, kCols) - 1;  // column 81: the row is full
    }
    if (!shownCursor_ || !(*shownCursor_ == cursor)) {
        showCursor(cursor);
        changed = true;
    }
    if (changed) refresh();
    if (!pendingShape_.empty()) {
        WriteAll(STDOUT_FILENO, pendingShape_);
        pendingShape_.clear();
    }
    return changed;
}

void TerminalHost::drawCell(int y, int x, const Cell& cell, Pen& pen) {
    // A blank shows only the black background whatever its colour, so it is
    // drawn with the colour of the cell drawn before it: curses sends changed
    // cells in this same order, and erasing an actor then costs no colour
    // change on the wire.
    if (CellShows(cell)) {
        const int colour = cell.colour & 15;
        pen.pair = colours_ >= 8 ? static_cast<short>(colour + 1) : 0;
        pen.attrs = MapPcColour(colour, colours_).bold ? A_BOLD : A_NORMAL;
    }
    const wchar_t* glyph = CellShows(cell) ? glyphs_[cell.code].c_str() : L" ";
    cchar_t out{};
    setcchar(&out, glyph, static_cast<attr_t>(pen.attrs), pen.pair, nullptr);
    mvadd_wch(y, x, &out);
}

void TerminalHost::showCursor(const Cursor& cursor) {
    // After a repaint the terminal's cursor may be in any state; curses only
    // sends a change, so make it one.
    if (!shownCursor_) curs_set(cursor.visible ? 0 : 1);
    if (!cursor.visible) {
        leaveok(stdscr, TRUE);
        curs_set(0);
    } else {
        leaveok(stdscr, FALSE);
        move(cursor.row, cursor.col);
        if (cursorShapes_) {
            // Blinking, as on the PC: underline, or a block in insert mode.
            // Sent straight to the terminal once curses has flushed its update.
            pendingShape_ = Capability("Ss", cursor.shape == CursorShape::Block ? 1 : 3);
            curs_set(1);
        } else {
            curs_set(cursor.shape == CursorShape::Block ? 2 : 1);
        }
    }
    shownCursor_ = cursor;
}

void TerminalHost::tone(int hz, Micros start, Micros length) {
    tones_.tone(hz, start, length, pacer_.virtualNow());
}

void TerminalHost::beep() {
    if (active_) ::beep();
}

void TerminalHost::close(const Screen& screen) {
    closed_ = screen;
    finish();
}

void TerminalHost::finish() {
    if (finished_) return;
    finished_ = true;
    const Screen picture = closed_ ? *closed_ : (latest_ ? *latest_ : Screen{});
    if (active_) {
        curs_set(1);
        endwin();
        active_ = false;
    }
    if (modesSaved) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
    ClearFatalRestore();
    std::fflush(stdout);
    // Some terminals bring back the cursor state of before the alternate
    // screen on leaving it, which was hidden; show it once more on the normal one.
    WriteAll(STDOUT_FILENO, cursorShapeReset_ + cursorNormal_ + LastPictureText(picture, pictureStyle_));
    const std::string notice = tones_.finish();  // the sound system may still have things to say to stderr
    restoreStderr();
    if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
}

void TerminalHost::captureStderr() {
    // The sound libraries write to standard error on their own; on the game's
    // screen that would be garbage. It goes to a file in memory instead, which
    // a crash replays on the real standard error.
    realStderr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    capturedStderr_ = memfd_create("grumwold-stderr", MFD_CLOEXEC);
    if (realStderr_ < 0 || capturedStderr_ < 0 || dup2(capturedStderr_, STDERR_FILENO) < 0) {
        if (capturedStderr_ >= 0) ::close(capturedStderr_);
        capturedStderr_ = -1;
    }
}

void TerminalHost::restoreStderr() {
    if (realStderr_ < 0) return;
    std::fflush(stderr);
    dup2(realStderr_, STDERR_FILENO);
    ::close(realStderr_);
    realStderr_ = -1;
    if (capturedStderr_ >= 0) ::close(capturedStderr_);
    capturedStderr_ = -1;
}

}  // namespace grumwold
