#include "platform/audio/tone_player.hpp"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/audio/sdl_tone_output.hpp"
#include "platform/audio/tone_link.hpp"

namespace grumwold {

namespace {

void Say(PlayerMessage::Kind kind, std::uint64_t handled) {
    const PlayerMessage message{kind, handled};
    while (send(STDIN_FILENO, &message, sizeof message, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

}  // namespace

bool IsTonePlayerCall(int argc, char** argv) {
    if (argc != 2 || argv[0] == nullptr || std::strcmp(argv[0], kTonePlayerName) != 0) return false;
    struct stat input {};
    return fstat(STDIN_FILENO, &input) == 0 && S_ISSOCK(input.st_mode);
}

int RunTonePlayer(int, char** argv) {
    // Named as itself in top and ps, not after the program file it was
    // started from (/proc/self/exe: "exe").
    prctl(PR_SET_NAME, kTonePlayerName);
    // It ends with its starter, even while held up in the sound system; a
    // starter already gone leaves nobody to play for.
    const long starter = std::strtol(argv[1], nullptr, 10);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != starter) return 0;
    // Stopped and continued with its starter's job, but the signals that end
    // the job are the starter's to honour: it lets the player go as it ends.
    // They came blocked, so one sent meanwhile is dropped here, not obeyed.
    for (const int end : kJobEndSignals) std::signal(end, SIG_IGN);
    const sigset_t jobEnd = JobEndSignals();
    sigprocmask(SIG_UNBLOCK, &jobEnd, nullptr);

    std::atomic<std::uint64_t> handled{0};
    SdlToneOutput output;
    output.whenRested(
        [&handled](bool audible) { Say(audible ? PlayerMessage::kRested : PlayerMessage::kSilent, handled.load()); });
    bool said = false;
    bool saidAudible = false;
    for (;;) {
        ToneMessage tone;
        const ssize_t n = recv(STDIN_FILENO, &tone, sizeof tone, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the starter let go, or is gone
        if (static_cast<std::size_t>(n) != sizeof tone) continue;
        if (tone.hz == kSilenceTones) {
            output.silence();
            handled.fetch_add(1);
            continue;
        }
        // Placed as at the moment it was sent, plus its time on the way.
        const std::int64_t onTheWay = MonotonicNanoseconds() - tone.sentAt;
        const Micros now = SaturatingAdd(tone.now, onTheWay > 0 ? static_cast<Micros>(onTheWay / 1000) : 0);
        output.tone(tone.hz, tone.start, tone.length, now);
        handled.fetch_add(1);
        const bool audible = output.audible();
        if (!said || audible != saidAudible) {
            Say(audible ? PlayerMessage::kAudible : PlayerMessage::kSilent, handled.load());
            said = true;
            saidAudible = audible;
        }
    }
    return 0;  // the device is closed and SDL2 let go on the way out
}

}  // namespace grumwold
