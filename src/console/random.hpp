#pragma once
// The game's one random source: a 24-bit linear congruential generator that starts
// from the same state in every run and is never reseeded.
#include <cstdint>

namespace grumwold {

inline constexpr std::uint32_t kRandomStartState = 327680;  // 5 x 65,536

// Advances the state one step and returns it divided by 2^24: 0 <= x < 1.
float NextRandom();

}  // namespace grumwold
