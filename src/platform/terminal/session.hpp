#pragma once
// Taking the terminal and giving it back: its modes (raw while the game runs),
// the full-screen mode and keypad mode, the signals, job control, and
// standard error (captured while the game owns the screen).
#include <string>
#include <string_view>
#include <utility>

#include <termios.h>

namespace grumwold {

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that
// nothing the game opens later (the signal pipe, the capture of standard
// error) is given one of their numbers and then mistaken for them.
void EnsureStandardDescriptors();

// Writes all of text unless the descriptor fails (the terminal has gone away).
void WriteAll(int fd, std::string_view text);

// The terminal's size as rows and columns, or (0, 0) when it cannot say.
std::pair<int, int> TerminalSize();

class TerminalSession {
public:
    // Takes the terminal: signal handlers, standard error captured, raw modes,
    // the full-screen mode. The terminal's description must be set up.
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // The read end of the signal wake-up pipe.
    int wakeFd() const { return wakeFd_; }

    // Hands the terminal to the shell as it was, stops as SIGTSTP would, and
    // takes it again once continued; the screen must then be drawn afresh.
    void stopForJobControl();
    // After a stop by a signal that cannot be caught: the modes set again.
    void retake();

    // Gives the terminal back for good: `first` (what gives the title back),
    // the modes, the normal screen and cursor, then `lastWords` (the last
    // picture) on it. Safe to call more than once.
    void finish(const std::string& lastWords, const std::string& first = {});
    // Standard error back on the terminal (after finish, once nothing that
    // was captured has more to say). Safe to call more than once.
    void restoreStderr();

private:
    void enter();  // raw modes, full-screen and keypad mode
    // The terminal's own modes and screen again, after `first`;
    // `discardPending`: the output the terminal has not read yet is dropped
    // before (so that what gives it back is never dropped with it).
    void leave(bool discardPending, const std::string& first = {});
    void captureStderr();

    termios saved_{};
    bool modesSaved_ = false;
    int wakeFd_ = -1;
    std::string enter_;                 // full-screen mode, keypad mode
    std::string leave_;                 // attributes, cursor shape, keypad, normal screen, cursor shown
    std::string clearBeforeLastWords_;  // a terminal without a full-screen mode: its clear
    int realStderr_ = -1;               // the terminal's standard error while ours is captured
    int capturedStderr_ = -1;
    bool active_ = false;
    bool finished_ = false;
};

}  // namespace grumwold
