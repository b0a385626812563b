#include "platform/terminal/signals.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/core/pacing/run_signals.hpp"
#include "platform/files/recording_file.hpp"

namespace grumwold {

namespace {

// How long the game has to end by itself after an end signal before the
// timer ends it: enough to print the last picture on a terminal that reads.
constexpr long kGraceMicros = 500'000;
// How long a restore after a crash may wait on a terminal that is slow to read.
constexpr int kRestoreWriteMillis = 200;

volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t continued = 0;
int wakeRead = -1, wakeWrite = -1;

// Filled before the fatal handler can need it; read only by the handlers.
struct FatalRestore {
    std::atomic<bool> armed{false};
    termios modes{};
    char reset[512] = {};
    std::size_t resetLength = 0;
    int capturedErr = -1;
    int realErr = -1;
    // The title's, apart: the game sets it later, while the handlers may run.
    char title[64] = {};
    std::atomic<std::size_t> titleLength{0};
};
FatalRestore fatal;

alignas(16) char alternateStack[64 * 1024];

void Wake() {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(wakeWrite, &byte, 1);
    errno = saved;
}

long MillisSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1'000'000;
}

// Writes as much as the terminal takes within a short time: a terminal that
// does not read must not keep a dying process alive. Async-signal-safe.
void WriteBriefly(int fd, const char* data, std::size_t length) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return;
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (length > 0) {
        const ssize_t n = write(fd, data, length);
        if (n > 0) {
            data += n;
            length -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) break;
        const long left = kRestoreWriteMillis - MillisSince(start);
        if (left <= 0) break;
        pollfd out{fd, POLLOUT, 0};
        poll(&out, 1, static_cast<int>(left));
    }
    fcntl(fd, F_SETFL, flags);  // the file is shared with the shell: leave it as it was
}

// Puts the terminal back as far as a signal handler can. Async-signal-safe.
void RestoreFromHandler() {
    if (!fatal.armed.exchange(false)) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &fatal.modes);
    // The pictures a terminal that has stopped reading still holds go, so
    // that the reset always fits.
    tcflush(STDOUT_FILENO, TCOFLUSH);
    WriteBriefly(STDOUT_FILENO, fatal.title, fatal.titleLength);
    WriteBriefly(STDOUT_FILENO, fatal.reset, fatal.resetLength);
    // What went to standard error before the crash is the best clue to it.
    if (fatal.capturedErr >= 0 && fatal.realErr >= 0) {
        char buffer[4096];
        lseek(fatal.capturedErr, 0, SEEK_SET);
        ssize_t n;
        while ((n = read(fatal.capturedErr, buffer, sizeof buffer)) > 0) {
            WriteBriefly(fatal.realErr, buffer, static_cast<std::size_t>(n));
        }
    }
}

void OnEndSignal(int sig) {
    if (endSignal == 0) {
        endSignal = sig;
        // The game ends at its next sync; if it is stuck (a write to a
        // terminal nobody reads), the timer ends it instead.
        itimerval grace{};
        grace.it_value.tv_usec = kGraceMicros;
        setitimer(ITIMER_REAL, &grace, nullptr);
    }
    Wake();
}

void OnFatalSignal(int sig) {
    RestoreFromHandler();
    RescueRecording();
    signal(sig, SIG_DFL);
    raise(sig);
}

void OnAlarm(int sig) {
    if (endSignal != 0) {
        // The grace period after an end signal is over.
        RestoreFromHandler();
        RescueRecording();
        _exit(SignalExitStatus(endSignal));
    }
    OnFatalSignal(sig);
}

void OnResize(int) {
    resized = 1;
    Wake();
}

void OnStop(int) {
    stopRequested = 1;
    Wake();
}

void OnContinue(int) {
    continued = 1;
    Wake();
}

void Handle(int sig, void (*handler)(int), unsigned flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(flags);
    sigaction(sig, &action, nullptr);
}

}  // namespace

int InstallSignalHandlers() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    wakeRead = fds[0];
    wakeWrite = fds[1];

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);

    // Without SA_RESTART, so that a wait or a write of ours in progress returns.
    for (int sig : kEndSignals) Handle(sig, OnEndSignal, 0u);
    Handle(SIGWINCH, OnResize, SA_RESTART);
    Handle(SIGTSTP, OnStop, SA_RESTART);
    Handle(SIGCONT, OnContinue, SA_RESTART);
    const unsigned fatalFlags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    for (int sig : kFatalSignals) Handle(sig, sig == SIGALRM ? OnAlarm : OnFatalSignal, fatalFlags);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Handle(sig, OnFatalSignal, fatalFlags);
    return wakeRead;
}

void SetFatalRestore(const termios& modes, const std::string& reset, int capturedErr, int realErr) {
    fatal.armed = false;
    fatal.modes = modes;
    fatal.resetLength = std::min(reset.size(), sizeof fatal.reset);
    std::memcpy(fatal.reset, reset.data(), fatal.resetLength);
    fatal.capturedErr = capturedErr;
    fatal.realErr = realErr;
    fatal.armed = true;
}

void ClearFatalRestore() { fatal.armed = false; }

void SetFatalTitleRestore(const std::string& restore) {
    fatal.titleLength = 0;
    const std::size_t length = std::min(restore.size(), sizeof fatal.title);
    std::memcpy(fatal.title, restore.data(), length);
    fatal.titleLength = length;
}

int PendingEndSignal() { return endSignal; }

bool TakeResize() {
    if (!resized) return false;
    resized = 0;
    return true;
}

bool TakeStopRequest() {
    if (!stopRequested) return false;
    stopRequested = 0;
    return true;
}

bool TakeContinued() {
    if (!continued) return false;
    continued = 0;
    return true;
}

void StopForJobControl() {
    Handle(SIGTSTP, SIG_DFL, 0u);
    raise(SIGTSTP);
    Handle(SIGTSTP, OnStop, SA_RESTART);
}

void DrainWakeups() {
    char buffer[64];
    while (read(wakeRead, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace grumwold
