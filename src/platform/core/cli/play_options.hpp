#pragma once
// The options of a run that is played, not replayed: the player's keys for
// jump and stand, and slow motion.
#include <string>

#include "platform/core/cli/command_line.hpp"

namespace grumwold {

struct PlayOptions {
    std::string jumpKeys;   // --jump-key KEYS: the keys that jump, in place of SPACE (and a pad's A)
    std::string standKeys;  // --stand-key KEYS: the keys that stand still, in place of s (and a pad's X)
    std::string slow;       // --slow PACE: the run starts in slow motion
};

// Adds --jump-key, --stand-key and --slow, each read as it is given (a key
// that is not a key, a pace that is not one of slow motion's: refused), and
// the rules across them: no key for both moves, no slow motion for a replay.
void AddPlayOptions(CommandLine& line, PlayOptions& play, const RunOptions& run);

}  // namespace grumwold
