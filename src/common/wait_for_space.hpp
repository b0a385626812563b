#pragma once
#include "console/key_queue.hpp"

namespace grumwold {

// A wait for the player: one key per poll, no delay, every key but SPACE dropped.
inline void WaitForSpace() {
    while (PollKey() != " ") {
    }
}

}  // namespace grumwold
