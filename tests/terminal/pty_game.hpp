#pragma once
// The game on a pseudo-terminal of its own, for the faults a terminal
// emulator cannot show: output nobody reads, descriptors closed at start,
// signals sent from outside.
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace grumwold::terminal_test {

struct PtyOptions {
    std::string term = "xterm-256color";
    bool closeStderr = false;  // started as with 2>&-
    int rows = 25, cols = 80;
    std::vector<std::string> environment = {};  // "NAME=value" entries set for the game
    std::vector<std::string> arguments = {};    // the game's command line after its name
    // Started as a shell starts a job: in a process group of its own, in the
    // foreground, under the session's leader, which waits for it. Only then
    // does a stop signal stop it (a group that is the whole session, as the
    // game's is otherwise, is never stopped by one).
    bool asAJob = false;
};

class PtyGame {
public:
    using Seconds = std::chrono::duration<double>;

    explicit PtyGame(const PtyOptions& options);
    ~PtyGame();  // kills the game if it still runs
    PtyGame(const PtyGame&) = delete;
    PtyGame& operator=(const PtyGame&) = delete;

    pid_t pid() const { return pid_; }
    // Everything read from the terminal so far.
    const std::string& output() const { return output_; }
    void type(const std::string& keys);

    // Reads until the text appears after `from`, the game closes the terminal,
    // or the deadline passes; whether the text appeared.
    bool readUntil(const std::string& text, Seconds deadline, std::size_t from = 0);
    // Reads until the game has closed its side of the terminal (or the deadline passes).
    void readToEnd(Seconds deadline);

    // Waits, without reading its output, until the game's main thread is
    // blocked in a write; whether it came to that before the deadline.
    // `meanwhile` is called between looks (to make the game write more).
    bool waitUntilBlockedInWrite(Seconds deadline, const std::function<void()>& meanwhile = {});
    // Changes the terminal's size (the game is told by SIGWINCH).
    void resize(int rows, int cols);
    // Waits for the game to end; its wait status, or -1 if it was still
    // running at the deadline.
    int waitForEnd(Seconds deadline);
    // The terminal's modes as the game left them.
    bool modes(termios& out) const;
    // CPU time the game has used so far, in seconds.
    double cpuSeconds() const;

private:
    bool reaped();  // whether the game has ended (its status then kept)

    pid_t pid_ = -1;    // the game
    pid_t child_ = -1;  // the process this one waits for: the game, or the leader it runs under
    int status_ = 0;
    int master_ = -1;
    int slave_ = -1;  // kept open so that the terminal's modes can be read after the end
    bool reaped_ = false;
    std::string output_;
};

}  // namespace grumwold::terminal_test
