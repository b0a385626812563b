#include "platform/terminal/signals.hpp"

#include <atomic>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace grumwold {

namespace {

volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t continued = 0;
int wakeRead = -1, wakeWrite = -1;

// Filled before the fatal handler can need it; read only by that handler.
struct FatalRestore {
    std::atomic<bool> armed{false};
    termios modes{};
    char reset[512] = {};
    std::size_t resetLength = 0;
    int capturedErr = -1;
    int realErr = -1;
};
FatalRestore fatal;

alignas(16) char alternateStack[64 * 1024];

void Wake() {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(wakeWrite, &byte, 1);
    errno = saved;
}

void OnEndSignal(int sig) {
    if (endSignal == 0) endSignal = sig;
    Wake();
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

void WriteAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, data, length);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

void OnFatalSignal(int sig) {
    if (fatal.armed.load()) {
        tcsetattr(STDIN_FILENO, TCSANOW, &fatal.modes);
        WriteAll(STDOUT_FILENO, fatal.reset, fatal.resetLength);
        // What went to standard error before the crash is the best clue to it.
        if (fatal.capturedErr >= 0 && fatal.realErr >= 0) {
            char buffer[4096];
            lseek(fatal.capturedErr, 0, SEEK_SET);
            ssize_t n;
            while ((n = read(fatal.capturedErr, buffer, sizeof buffer)) > 0) {
                WriteAll(fatal.realErr, buffer, static_cast<std::size_t>(n));
            }
        }
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

void Handle(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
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

    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) Handle(sig, OnEndSignal, SA_RESTART);
    Handle(SIGWINCH, OnResize, SA_RESTART);
    Handle(SIGTSTP, OnStop, SA_RESTART);
    Handle(SIGCONT, OnContinue, SA_RESTART);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) Handle(sig, OnFatalSignal, SA_ONSTACK | SA_RESETHAND | SA_NODEFER);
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
    Handle(SIGTSTP, SIG_DFL, 0);
    raise(SIGTSTP);
    Handle(SIGTSTP, OnStop, SA_RESTART);
}

void DrainWakeups() {
    char buffer[64];
    while (read(wakeRead, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace grumwold
