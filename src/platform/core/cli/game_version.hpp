#pragma once
// The game's version, as --version and a recording's first line give it.

namespace grumwold {

const char* GameVersion();

}  // namespace grumwold
