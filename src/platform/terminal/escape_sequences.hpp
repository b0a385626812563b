#pragma once
// The escape sequences that the common terminals (xterm, VT220, rxvt, the
// Linux console) send for keys without a character, read by their structure
// (introducer, parameters, final byte) rather than listed one by one.
#include <optional>
#include <string_view>

#include "console/keys.hpp"

namespace grumwold {

// The key of a whole sequence (ESC included); nothing for one that none of
// them sends for a key.
std::optional<KeyText> CommonSequence(std::string_view seq);

// Whether an escape sequence says Shift was held with its key.
bool SequenceHasShift(std::string_view sequence);

}  // namespace grumwold
