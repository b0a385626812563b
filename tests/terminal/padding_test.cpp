#include "platform/terminal/padding.hpp"

#include <gtest/gtest.h>

namespace grumwold {
namespace {

TEST(Padding, DelaysAreRemovedAndLookAlikesKept) {
    struct Case {
        const char* capability;
        const char* written;
    };
    // The padding forms of terminfo(5): "$<" a number (with a decimal point
    // perhaps), "*" (per line affected) and "/" (mandatory), then ">".
    const Case cases[] = {
        {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},  // vt100 sgr0
        {"\x1b[1m$<2>", "\x1b[1m"},        // vt100 bold
        {"$<5>\x1b[H", "\x1b[H"},
        {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},  // vt100 clear
        {"a$<1.5*/>b$<3/>c$<20*>d", "abcd"},
        {"\x1b[m", "\x1b[m"},
        {"$<>", "$<>"},  // no number
        {"$<x>", "$<x>"},
        {"$<2", "$<2"},  // never closed
        {"$<2**>", "$<2**>"},
        {"$<.5>", "$<.5>"},  // no digit before the point
        {"$2>", "$2>"},
        {"$$<2>", "$"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithoutPadding(c.capability), c.written) << "capability " << c.capability;
    }
}

}  // namespace
}  // namespace grumwold
