#pragma once
// A file made whole or not at all: written beside its place (FILE.part) and
// put there once every byte is on the disk, never over a file that exists
// unless asked.
#include <string>
#include <string_view>

namespace grumwold {

// Writes `bytes` to `path`; over a file already there only with `force`. A
// device or a pipe (standard output) is written to as it is.
// Nothing, or why it could not be made ("cannot write OUT: reason").
std::string WriteWholeFile(const std::string& path, std::string_view bytes, bool force);

}  // namespace grumwold
