/*
 * Gives callers GRUMWOLD_VERSION through a function, sparing them the macro.
 */
#include "platform/core/cli/game_version.hpp"

namespace grumwold {

const char* GameVersion() { return GRUMWOLD_VERSION; }

}  // namespace grumwold
