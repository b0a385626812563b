/*
 * Runs a program on the far side of a pseudo-terminal and gathers its output in one growing
 * buffer, noting when each piece was read. Nothing is gathered between calls, so readUntil without
 * text doubles as a timed wait that keeps the terminal drained.
 */
#include "support/pty_game.hpp"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace grumwold::bench {

PtyGame::PtyGame(const std::string& program, const std::vector<std::string>& environment) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    // Taken before the fork, so times counted from it include fork and exec.
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        // putenv keeps the pointer itself; the strings last in the child's copy of memory until
        // exec.
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid_ < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
}

PtyGame::~PtyGame() { stop(); }

void PtyGame::take(const char* bytes, std::size_t n) {
    output_.append(bytes, n);
    arrivals_.push_back({Clock::now(), output_.size()});
}

bool PtyGame::readUntil(const std::string& text, Seconds wait, std::size_t from) {
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(wait);
    for (;;) {
        // Searching again from `from` finds text split across two reads, and text already there
        // returns before the deadline is looked at.
        if (!text.empty() && output_.find(text, from) != std::string::npos) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return text.empty();
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[65536];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        // Linux fails this read once the program's side is closed, which ends even a wait without
        // text early.
        if (n <= 0) return false;
        take(buffer, static_cast<std::size_t>(n));
    }
}

void PtyGame::type(const std::string& keys) {
    [[maybe_unused]] const ssize_t n = write(master_, keys.data(), keys.size());
}

double PtyGame::keyAnswerMs(const std::string& key, Seconds settle) {
    readUntil("", settle);  // nothing more is on its way
    const auto typed = Clock::now();
    type(key);
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, 10'000) <= 0) return -1;
    // Timed when poll reports bytes, before they are read and stored.
    const double answer = std::chrono::duration<double, std::milli>(Clock::now() - typed).count();
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) take(buffer, static_cast<std::size_t>(n));
    return answer;
}

void PtyGame::stop() {
    // Lets the destructor follow an explicit stop().
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    readUntil("", Seconds(0.3));  // the bytes that give the terminal back
    waitpid(pid_, nullptr, 0);
    close(master_);
    pid_ = -1;
    master_ = -1;
}

}  // namespace grumwold::bench
