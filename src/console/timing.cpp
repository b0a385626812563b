#include "console/timing.hpp"

#include <cmath>
#include <limits>

#include "console/console.hpp"
#include "console/costs.hpp"

namespace grumwold {

std::uint64_t DelayPasses(int count, Real multiplier) {
    // The limit is taken once, in single precision, like the counter compares it.
    const float limit = static_cast<float>(count) * multiplier;
    if (!(limit > 1.0f)) return 1;                        // zero, negative, tiny, or not a number: one pass
    constexpr float kMaxCount = 18446744073709551615.0f;  // 2^64, as a float
    if (limit >= kMaxCount) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(std::ceil(limit));
}

namespace {
void Passes(std::uint64_t passes) {
    Spend(SaturatingMul(passes, kPassMicros));
    Sync();
}
}  // namespace

void Wait(std::uint64_t count) { Passes(count); }

void FixedPause(std::uint64_t count) { Passes(count); }

void Delay(int count, Real multiplier) { Passes(DelayPasses(count, multiplier)); }

}  // namespace grumwold
