#pragma once
// Virtual time of the game, in microseconds. It only moves forward and saturates
// instead of wrapping, so an absurd wait is effectively endless, never undefined.
#include <cstdint>
#include <limits>

namespace grumwold {

using Micros = std::uint64_t;

inline constexpr Micros kNever = std::numeric_limits<Micros>::max();

inline constexpr Micros SaturatingAdd(Micros a, Micros b) { return a > kNever - b ? kNever : a + b; }

inline constexpr Micros SaturatingMul(Micros a, Micros b) {
    if (a == 0 || b == 0) return 0;
    return a > kNever / b ? kNever : a * b;
}

}  // namespace grumwold
