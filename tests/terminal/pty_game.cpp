/*
 * Runs the game executable in a child process on a fresh pseudo-terminal, while the test plays the
 * terminal from the master side. The constructor forks, and the child either execs the game or,
 * for a job, becomes a session leader that forks the game and sends its pid back through a pipe.
 * After that the kill and the /proc lookups go to pid_, but waits go to child_, since only a
 * direct child can be waited for. Output is taken from the terminal only inside readUntil, so a
 * test that does not read lets the terminal fill.
 */
#include "terminal/pty_game.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <thread>

namespace grumwold::terminal_test {

namespace {

using Clock = std::chrono::steady_clock;

// In the session's leader, on the terminal: starts the game as a shell starts
// a job, tells its process through `told`, waits for it, and ends as it did.
[[noreturn]] void RunAsAJob(int told) {
    const pid_t game = fork();
    if (game == 0) {
        setpgid(0, 0);
        // Not yet in the foreground, it may still make itself so.
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(STDIN_FILENO, getpid());
        // An ignored signal stays ignored across exec, so without this the game would start with
        // SIGTTOU ignored.
        signal(SIGTTOU, SIG_DFL);
        execl(GRUMWOLD_EXECUTABLE, "grumwold", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (game < 0) _exit(127);
    // Both processes set the group, so it exists whichever runs first; once the game has exec'd
    // this call fails, but by then the group is set.
    setpgid(game, game);
    [[maybe_unused]] const ssize_t n = write(told, &game, sizeof game);
    close(told);
    int status = 0;
    // Without WUNTRACED a stopped game does not end this wait; only its exit or death does.
    while (waitpid(game, &status, 0) < 0) {
        if (errno != EINTR) _exit(127);
    }
    if (WIFSIGNALED(status)) {
        // Dying of the same signal passes it on: a game killed by SIGTERM gives the test a status
        // that says SIGTERM, not an exit code.
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

}  // namespace

PtyGame::PtyGame(const PtyOptions& options) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.cols);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
    int gamePid[2] = {-1, -1};  // from the session's leader, the game it started
    if (options.asAJob && pipe2(gamePid, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    child_ = pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        // The child must lead a session without a terminal before TIOCSCTTY can make the slave its
        // controlling terminal.
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, 0);
        dup2(slave_, 1);
        dup2(slave_, 2);
        if (slave_ > 2) close(slave_);
        close(master_);
        if (options.closeStderr) close(2);
        setenv("TERM", options.term.c_str(), 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("COLORTERM");
        // putenv keeps the pointer itself, which stays valid until the exec; coming last, these
        // entries can override TERM and the locale set above.
        for (const std::string& entry : options.environment) putenv(const_cast<char*>(entry.c_str()));
        if (options.asAJob) RunAsAJob(gamePid[1]);
        std::vector<char*> argv{const_cast<char*>("grumwold")};
        for (const std::string& argument : options.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(GRUMWOLD_EXECUTABLE, argv.data());
        _exit(127);
    }
    if (options.asAJob) {
        close(gamePid[1]);
        pid_t game = -1;
        // If the leader ends without writing, the last write end closes and the read returns 0
        // instead of blocking; that needs this process's own write end closed first.
        const bool told = read(gamePid[0], &game, sizeof game) == static_cast<ssize_t>(sizeof game);
        close(gamePid[0]);
        if (!told) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
            throw std::runtime_error("the game was not started");
        }
        pid_ = game;
    }
}

PtyGame::~PtyGame() {
    if (!reaped_ && child_ > 0) {
        // For a job this ends the leader too: it sees the game's SIGKILL and raises it on itself,
        // so the wait below returns.
        kill(pid_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    close(master_);
    close(slave_);
}

void PtyGame::type(const std::string& keys) {
    [[maybe_unused]] const ssize_t n = write(master_, keys.data(), keys.size());
}

bool PtyGame::readUntil(const std::string& text, Seconds deadline, std::size_t from) {
    const auto until = Clock::now() + deadline;
    for (;;) {
        // The whole output is searched again after each read, so a text split over two reads is
        // found. An empty text does not match, which is how readToEnd runs on to the end.
        if (!text.empty() && output_.find(text, from) != std::string::npos) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{master_, POLLIN, 0};
        // The wait is cut to 100 ms so that the game's exit is noticed soon, not only at the
        // deadline.
        if (poll(&fd, 1, static_cast<int>(std::min<long long>(left, 100))) <= 0) {
            // The slave kept open here means no hang-up: a game that has ended
            // is seen by its exit.
            if (reaped()) {
                // Output written just before the exit may have arrived after the first poll; it is
                // still read before giving up.
                if (poll(&fd, 1, 0) <= 0) return false;
            }
            continue;
        }
        char buffer[65536];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(n));
    }
}

void PtyGame::readToEnd(Seconds deadline) { readUntil("", deadline); }

void PtyGame::resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &size);
}

bool PtyGame::waitUntilBlockedInWrite(Seconds deadline, const std::function<void()>& meanwhile) {
    const auto until = Clock::now() + deadline;
    const std::string path = "/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/syscall";
    while (Clock::now() < until) {
        std::ifstream file(path);
        long number = -1;
        // The first field is the system call's number while the thread is blocked in one; for a
        // running thread it is a word, and the extraction fails.
        if (file >> number && number == SYS_write) return true;
        if (meanwhile) meanwhile();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // between looks
    }
    return false;
}

bool PtyGame::reaped() {
    // The status can be collected only once, so later calls answer from reaped_ and status_.
    if (!reaped_ && waitpid(child_, &status_, WNOHANG) == child_) reaped_ = true;
    return reaped_;
}

int PtyGame::waitForEnd(Seconds deadline) {
    const auto until = Clock::now() + deadline;
    for (;;) {
        if (reaped()) return status_;
        if (Clock::now() >= until) return -1;
        // Keep nothing from the terminal: whoever reads is the caller's choice.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // between looks
    }
}

bool PtyGame::modes(termios& out) const { return tcgetattr(slave_, &out) == 0; }

double PtyGame::cpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/schedstat");
    unsigned long long ns = 0;
    // The first field is time on the CPU in nanoseconds: 2500000000 gives 2.5. If the file cannot
    // be read the result is 0.
    stat >> ns;
    return static_cast<double>(ns) / 1e9;
}

}  // namespace grumwold::terminal_test
