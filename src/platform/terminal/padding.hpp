#pragma once
// Terminal descriptions ask for delays inside their strings ("$<2>", "$<5*/>")
// for terminals of long ago; tputs turns them into waits, but a string written
// as it is would show them as text.
#include <string>
#include <string_view>

namespace grumwold {

// The string without its padding specifications; anything that only looks
// like one ("$<" without a well-formed number and ">") is kept as it is.
std::string WithoutPadding(std::string_view capability);

}  // namespace grumwold
