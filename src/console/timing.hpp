#pragma once
// The busy waits. They count passes, and each pass costs the same virtual time;
// nothing here loops or sleeps for real.
#include <cstdint>

#include "console/real.hpp"

namespace grumwold {

// Passes that Delay makes: the smallest whole k >= 1 not below float(n) * multiplier,
// saturating for limits beyond what 64 bits count.
std::uint64_t DelayPasses(int count, Real multiplier);

// Wait: exactly count passes, unscaled (count > 0).
void Wait(std::uint64_t count);
// A fixed counted pause written in place in a sequence; the same counting as Wait.
void FixedPause(std::uint64_t count);
// Delay: DelayPasses(count, multiplier) passes.
void Delay(int count, Real multiplier);

}  // namespace grumwold
