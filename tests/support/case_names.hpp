#pragma once
// Pieces of the names of parameterised cases, which GoogleTest allows to hold
// letters, digits and underscores alone: a number as "2p5" or "minus1".
#include <sstream>
#include <string>

namespace grumwold::test {

inline std::string NumberInName(double value) {
    std::ostringstream text;
    text << (value < 0 ? -value : value);
    std::string name = value < 0 ? "minus" : "";
    for (char c : text.str()) name += c == '.' ? 'p' : c;
    return name;
}

}  // namespace grumwold::test
