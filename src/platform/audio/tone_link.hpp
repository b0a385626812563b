#pragma once
// What a program and the tone player it starts say to each other over their
// socket (a Unix socket of packets, one message to a packet): the tones one
// way, the state of the device the other. Both ends are the same build, so a
// message goes as it lies in memory.
#include <signal.h>

#include <cstdint>

#include "console/clock.hpp"

namespace grumwold {

// The player's name in the list of processes; a program started under this
// name, with a socket as its standard input, is the player.
inline constexpr const char* kTonePlayerName = "grumwold-tones";

// A message of this "hz" drops the tones sent before it.
inline constexpr std::int32_t kSilenceTones = -1;

struct ToneMessage {
    std::int32_t hz = 0;
    Micros start = 0;
    Micros length = 0;
    Micros now = 0;           // the virtual time of the moment it was sent
    std::int64_t sentAt = 0;  // that moment on the monotonic clock, in nanoseconds
};

struct PlayerMessage {
    enum Kind : std::int32_t {
        kAudible,  // the device plays
        kSilent,   // no device could be opened, or it stopped: the tones go unheard
        kRested,   // the device was let go after a silence: the player may end
    };
    Kind kind = kAudible;
    std::uint64_t handled = 0;  // tones the player had taken when it said so
};

// The signals that end the job (interrupt, quit, hang-up, terminate): the
// starter's to honour, never the player's. The player is started with them
// blocked, and ignores them before it lets them in, so that one sent to the
// job while the player is still starting up does not end it.
inline constexpr int kJobEndSignals[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};
// The same, as a set.
sigset_t JobEndSignals();

// The monotonic clock in nanoseconds, as both ends read it.
std::int64_t MonotonicNanoseconds();

}  // namespace grumwold
