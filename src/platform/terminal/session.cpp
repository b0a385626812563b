#include "platform/terminal/session.hpp"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/terminal/signals.hpp"
#include "platform/terminal/terminfo.hpp"

namespace grumwold {

void EnsureStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free number is this one, as the ones below are open.
        const int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) ::close(opened);
    }
}

void WriteAll(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            if (PendingEndSignal()) return;  // ending: a terminal that does not read must not hold us
            continue;
        }
        if (n <= 0) return;  // the terminal has gone away; nothing more to do
        done += static_cast<std::size_t>(n);
    }
}

std::pair<int, int> TerminalSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {0, 0};
    return {size.ws_row, size.ws_col};
}

TerminalSession::TerminalSession() {
    if (tcgetattr(STDIN_FILENO, &saved_) == 0) modesSaved_ = true;
    wakeFd_ = InstallSignalHandlers();
    captureStderr();
    enter_ = Capability("smcup") + Capability("smkx");
    // Without a full-screen mode to leave, the last picture clears the
    // level's away itself.
    if (Capability("smcup").empty()) clearBeforeLastWords_ = Capability("clear");
    // Some terminals bring back the cursor state of before the full-screen
    // mode on leaving it, which was hidden: it is shown once more after.
    leave_ = Capability("sgr0") + Capability("Se") + Capability("rmkx") + Capability("rmcup") + Capability("cnorm");
    // What a crash, or an end signal the game cannot honour in time, writes.
    SetFatalRestore(saved_, leave_ + "\r\n", capturedStderr_, realStderr_);
    enter();
}

TerminalSession::~TerminalSession() {
    finish(std::string());
    restoreStderr();
}

void TerminalSession::enter() {
    if (modesSaved_) {
        // As a PC keyboard: every key as it is typed, Ctrl+C and Ctrl+Z
        // included, nothing echoed, no flow control, output untouched.
        termios raw = saved_;
        raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
        raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
        raw.c_cflag |= CS8;
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    WriteAll(STDOUT_FILENO, enter_);
    active_ = true;
}

void TerminalSession::leave(bool discardPending, const std::string& first) {
    if (!active_) return;
    active_ = false;
    // A terminal that has stopped reading holds a full buffer of pictures it
    // will never need: they go, so that the leaving bytes always fit.
    if (discardPending) tcflush(STDOUT_FILENO, TCOFLUSH);
    // From the bottom line, where a terminal without a full-screen mode goes
    // on below the picture.
    const int rows = TerminalSize().first;
    WriteAll(STDOUT_FILENO, first + (rows > 0 ? Capability("cup", rows - 1, 0) : std::string()) + leave_);
    if (modesSaved_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
}

void TerminalSession::stopForJobControl() {
    leave(false);
    StopForJobControl();
    TakeContinued();
    enter();
}

void TerminalSession::retake() {
    // Whoever had the terminal meanwhile may have changed its modes.
    active_ = false;
    enter();
}

void TerminalSession::finish(const std::string& lastWords, const std::string& first) {
    if (finished_) return;
    finished_ = true;
    leave(true, first);
    ClearFatalRestore();
    WriteAll(STDOUT_FILENO, lastWords.empty() ? lastWords : clearBeforeLastWords_ + lastWords);
}

void TerminalSession::captureStderr() {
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

void TerminalSession::restoreStderr() {
    if (realStderr_ < 0) return;
    std::fflush(stderr);
    dup2(realStderr_, STDERR_FILENO);
    ::close(realStderr_);
    realStderr_ = -1;
    if (capturedStderr_ >= 0) ::close(capturedStderr_);
    capturedStderr_ = -1;
}

}  // namespace grumwold
