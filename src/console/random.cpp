#include "console/random.hpp"

#include <cstdint>

#include "console/console.hpp"

namespace grumwold {

float NextRandom() {
    std::uint32_t& state = TheConsole().randomState;
    // The product needs 48 bits before the modulo; 64-bit arithmetic keeps it exact.
    const std::uint64_t next = (std::uint64_t{state} * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    state = static_cast<std::uint32_t>(next);
    return static_cast<float>(state) / 16777216.0f;
}

}  // namespace grumwold
