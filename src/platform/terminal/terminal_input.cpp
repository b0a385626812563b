/*
 * Turns bytes from standard input into the game's keys. The constructor teaches the decoder the
 * sequences the terminal's description names, so that description must be set up first. After
 * that, read() drains what is waiting into the decoder, which appends finished keys to the
 * caller's list, and ends by letting idle() settle an Esc that stands alone. A terminal that has
 * gone away ends the run by a thrown RunEnd.
 */
#include "platform/terminal/terminal_input.hpp"

#include <cerrno>
#include <csignal>
#include <string>

#include <poll.h>
#include <unistd.h>

#include "console/host.hpp"
#include "platform/core/pacing/run_signals.hpp"
#include "platform/terminal/terminfo.hpp"

namespace grumwold {

namespace {

// Keys the terminal description names, for terminals whose sequences differ
// from the common ones.
void AddTerminfoKeys(KeyDecoder& decoder) {
    struct Named {
        const char* name;
        int scanCode;
    };
    static constexpr Named kKeys[] = {
        {"kcuu1", scan::kUp},           {"kcud1", scan::kDown},     {"kcub1", scan::kLeft},
        {"kcuf1", scan::kRight},        {"khome", scan::kHome},     {"kend", scan::kEnd},
        {"kpp", scan::kPageUp},         {"knp", scan::kPageDown},   {"kich1", scan::kInsert},
        {"kdch1", scan::kDelete},       {"kLFT5", scan::kCtrlLeft}, {"kRIT5", scan::kCtrlRight},
        {"kEND5", scan::kCtrlEnd},      {"kHOM5", scan::kCtrlHome}, {"kPRV5", scan::kCtrlPageUp},
        {"kNXT5", scan::kCtrlPageDown},
    };
    for (const Named& key : kKeys) decoder.addSequence(Capability(key.name), ScanKey(key.scanCode));
    for (int n = 1; n <= 12; ++n) {
        const std::string name = "kf" + std::to_string(n);
        // F1 to F10 have consecutive scan codes, so n = 10 gives kF1 + 9; F11 and F12 lie outside
        // that run and are named singly.
        const int code = n <= 10 ? scan::kF1 + n - 1 : (n == 11 ? scan::kF11 : scan::kF12);
        decoder.addSequence(Capability(name.c_str()), ScanKey(code));
    }
}

}  // namespace

TerminalInput::TerminalInput(bool unicode) : decoder_(unicode) { AddTerminfoKeys(decoder_); }

bool TerminalInput::read(std::vector<KeyText>& keys, bool ready, Micros now) {
    char buffer[4096];
    bool any = false;
    for (;;) {
        if (!ready) {
            pollfd fd{STDIN_FILENO, POLLIN, 0};
            const int n = poll(&fd, 1, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            // Hang-up counts only when nothing is left to read, so the last bytes sent are still
            // decoded.
            if (!(fd.revents & POLLIN) && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)))
                throw RunEnd{SignalExitStatus(SIGHUP)};
        }
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) break;
        // End of input or a dead terminal: the run is over, not a reason to spin.
        if (n <= 0) throw RunEnd{SignalExitStatus(SIGHUP)};
        any = true;
        decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now, keys);
        // A full buffer may have more behind it; anything less was all there was.
        if (static_cast<std::size_t>(n) < sizeof buffer) break;
        // After a read of exactly 4096 bytes nothing may be left, and a second read could block;
        // the next pass therefore polls first.
        ready = false;
    }
    idle(keys, now);
    return any;
}

void TerminalInput::idle(std::vector<KeyText>& keys, Micros now) { decoder_.idle(now, keys); }

}  // namespace grumwold
