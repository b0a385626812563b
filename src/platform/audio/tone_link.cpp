/*
 * Wraps system calls into plain values, keeping no state between calls.
 */
#include "platform/audio/tone_link.hpp"

#include <time.h>

namespace grumwold {

sigset_t JobEndSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int end : kJobEndSignals) sigaddset(&signals, end);
    return signals;
}

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened first, so the product is 64-bit: 2 s and 5 ns give 2,000,000,005.
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace grumwold
