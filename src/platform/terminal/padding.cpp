#include "platform/terminal/padding.hpp"

namespace grumwold {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the padding specification at the start of text, or 0: "$<",
// digits with at most one decimal point (at least one digit before it), then
// "*" and "/" at most once each, and ">".
std::size_t PaddingLength(std::string_view text) {
    if (text.size() < 4 || text[0] != '$' || text[1] != '<') return 0;
    std::size_t i = 2;
    const std::size_t digitsStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == digitsStart) return 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
    }
    bool star = false, slash = false;
    for (; i < text.size(); ++i) {
        if (text[i] == '*' && !star) {
            star = true;
        } else if (text[i] == '/' && !slash) {
            slash = true;
        } else {
            break;
        }
    }
    return i < text.size() && text[i] == '>' ? i + 1 : 0;
}

}  // namespace

std::string WithoutPadding(std::string_view capability) {
    std::string out;
    out.reserve(capability.size());
    for (std::size_t i = 0; i < capability.size();) {
        if (const std::size_t n = PaddingLength(capability.substr(i))) {
            i += n;
        } else {
            out += capability[i++];
        }
    }
    return out;
}

}  // namespace grumwold
