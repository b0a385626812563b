#include "platform/terminal/terminal_host.hpp"

#include "platform/core/pacing/slow_motion.hpp"
#include "platform/core/pacing/tone_forwarder.hpp"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include "platform/audio/tone_output.hpp"
#include "platform/core/pacing/run_signals.hpp"
#include "platform/core/pacing/tone_forwarder.hpp"
#include "platform/terminal/signals.hpp"

namespace grumwold {

namespace {

Micros ToMicros(std::chrono::steady_clock::duration d) {
    return static_cast<Micros>(
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::microseconds>(d).count()));
}

// The locale and the terminal's description, before anything asks either;
// whether the terminal takes UTF-8.
bool PrepareTerminal() {
    std::setlocale(LC_ALL, "");
    if (!SetUpTerminal()) throw std::runtime_error("the terminal could not be set up");
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

TerminalHost::TerminalHost(Clock::time_point start, std::string program)
    : PacedHost([start] { return ToMicros(Clock::now() - start); }),
      program_(std::move(program)),
      unicode_(PrepareTerminal()),
      screen_(unicode_),
      input_(unicode_) {
    startSound(MakeSpawnedToneOutput());
    const auto [rows, cols] = TerminalSize();
    screen_.resize(rows, cols);
}

TerminalHost::~TerminalHost() { finish(); }

void TerminalHost::checkSignals() {
    if (const int sig = PendingEndSignal()) throw RunEnd{SignalExitStatus(sig)};
}

void TerminalHost::takeNews() {
    checkSignals();
    // A game polling in a tight loop syncs thousands of times a second; the
    // terminal is looked at once a millisecond, and whenever the host sleeps.
    if (inputDueNow()) readInput(false);
    handleResize();
    if (screen_.tooSmall()) pauseWhileTooSmall();
}

void TerminalHost::readInput(bool ready) {
    pacer().inputRead();
    if (input_.read(decoded_, ready, realNow())) inputArrived();
    queueDecoded();
}

void TerminalHost::queueDecoded() {
    const std::vector<std::size_t>& shifted = input_.shifted();
    for (std::size_t i = 0; i < decoded_.size(); ++i) {
        pushKey(decoded_[i], std::find(shifted.begin(), shifted.end(), i) != shifted.end());
    }
    decoded_.clear();
    input_.clearShifted();
}

void TerminalHost::handleResize() {
    handleJobControl();
    if (!TakeResize()) return;
    const auto [rows, cols] = TerminalSize();
    if (rows > 0) screen_.resize(rows, cols);
}

void TerminalHost::handleJobControl() {
    if (TakeStopRequest()) {
        // Stopped from outside (there is no key for it in raw mode): the
        // terminal goes back to the shell as it was, and the game stands
        // still until it is continued.
        // A tone player is stopped with it: sent to the game alone, the stop
        // would leave it playing on.
        pacer().pause();
        soundStopping();
        session_.stopForJobControl();
        soundContinued();
        pacer().resume();
        TakeResize();
        const auto [rows, cols] = TerminalSize();
        if (rows > 0) screen_.resize(rows, cols);
        screen_.invalidate();
    }
    if (TakeContinued()) {
        // Stopped by a signal that cannot be caught: whoever had the terminal
        // meanwhile may have changed its modes and picture.
        session_.retake();
        screen_.invalidate();
    }
}

void TerminalHost::pauseWhileTooSmall() {
    // The game stands still: the time spent here is not counted.
    pacer().pause();
    while (screen_.tooSmall()) {
        if (!noticeShown_) {
            WriteAll(STDOUT_FILENO, screen_.notice());
            noticeShown_ = true;
        }
        const Events events = waitForEvents(kNever);
        if (events.wake) DrainWakeups();
        checkSignals();
        if (events.input) readInput(true);
        const int rows = screen_.rows(), cols = screen_.cols();
        handleResize();
        if (screen_.rows() != rows || screen_.cols() != cols) noticeShown_ = false;
    }
    pacer().resume();
    noticeShown_ = false;
}

void TerminalHost::waitAndTake(Micros until) {
    const Events events = waitForEvents(std::min(until, input_.deadline()));
    if (events.wake) DrainWakeups();
    checkSignals();
    if (events.input) {
        readInput(true);
    } else {
        // The wait has just said nothing is waiting: no need to ask again soon.
        pacer().inputRead();
        if (input_.pending()) {
            input_.idle(decoded_, realNow());
            queueDecoded();
        }
    }
    handleResize();
    if (screen_.tooSmall()) pauseWhileTooSmall();
    showLatest();  // a resize or a stop needs a new picture; otherwise nothing is sent
}

TerminalHost::Events TerminalHost::waitForEvents(Micros realTarget) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {session_.wakeFd(), POLLIN, 0}};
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

bool TerminalHost::show(const Screen& screen) {
    if (screen_.tooSmall()) return false;
    const std::string picture = screen_.picture(screen);
    if (picture.empty()) return false;
    WriteAll(STDOUT_FILENO, picture);
    return true;
}

void TerminalHost::beep() { WriteAll(STDOUT_FILENO, screen_.bell()); }

void TerminalHost::tell(const std::string& line) {
    told_.clear();
    for (const char c : line) {
        // Nothing in a title may end it early or reach the terminal raw.
        told_ += static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F ? c : '?';
    }
    showTitle();
}

void TerminalHost::replaying() {
    replaying_ = true;
    showTitle();
}

void TerminalHost::showStatus(const std::string& status) {
    // The code page has no multiplication sign.
    std::string text = status;
    for (std::size_t at; (at = text.find("\xC3\x97")) != std::string::npos;) text.replace(at, 2, "x");
    std::string bytes;
    const Screen blank{};
    if (screen_.setRowBelow(text, latest() ? *latest() : blank, bytes)) {
        if (!bytes.empty()) WriteAll(STDOUT_FILENO, bytes);
        if (status_.empty()) return;
        text.clear();
    }
    if (text == status_) return;
    status_ = text;
    if (text.empty()) replaying_ = false;  // taken over: the run is the player's
    showTitle();
}

void TerminalHost::soundWentSilent() {
    silent_ = true;
    showTitle();
}

void TerminalHost::showTitle() {
    if (finished_) return;
    std::string title = program_;
    if (replaying_) title += status_.empty() ? " - a replay: any key ends it" : " - " + status_;
    if (const std::string slow = playing() ? SlowMotionTitle(pace()) : std::string(); !slow.empty())
        title += " - " + slow + " (F7, F8)";
    if (silent_) title += " - " + SilentSoundTitle();
    if (!told_.empty()) title += " - " + told_;
    const TitleBytes bytes = TerminalTitle(title);
    if (bytes.set.empty()) return;
    // A title stack is pushed once: what is given back is the title before the game's.
    std::string set = bytes.set;
    if (!restoreTitle_.empty() && set.rfind("\033[22;2t", 0) == 0) set.erase(0, 7);
    WriteAll(STDOUT_FILENO, set);
    // Given back however the game ends, a signal's grace run out too.
    if (restoreTitle_ != bytes.restore) SetFatalTitleRestore(bytes.restore);
    restoreTitle_ = bytes.restore;
}

void TerminalHost::closed(const Screen&) { finish(); }

void TerminalHost::finish() {
    if (finished_) return;
    finished_ = true;
    // The title goes back with the terminal's modes and screen, after the
    // pictures it has not read are dropped.
    const Screen picture = latest() ? *latest() : Screen{};
    session_.finish(LastPictureText(picture, screen_.lastPictureStyle()), restoreTitle_);
    SetFatalTitleRestore("");                  // given back
    const std::string notice = finishSound();  // the sound system may still have things to say to stderr
    session_.restoreStderr();
    if (!notice.empty()) std::fprintf(stderr, "%s: %s\n", program_.c_str(), notice.c_str());
}

}  // namespace grumwold
