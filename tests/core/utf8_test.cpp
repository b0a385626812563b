// The one UTF-8 reader of the key readers: Unicode's well-formed byte
// sequences (its table of them) taken, everything else refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/keys/utf8.hpp"

namespace grumwold {
namespace {

// Checks UTF-8 reading along two paths: DecodeUtf8 over a whole string and Utf8Decoder fed byte by
// byte. Each row of the table goes through both and must give the same characters, while the flag
// for well-formed input comes from the whole-string call alone. Bad bytes are left out and reading
// goes on, so a row can yield characters and still count as malformed. The last test steps one
// decoder by hand through its results and a reset.
struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string characters;  // what is read
    bool wellFormed;
};

class Utf8Reading : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Reading, WholeAndByteByByte) {
    const Utf8Case& c = GetParam();
    // Starts as the opposite of the expected answer, so a DecodeUtf8 that never set the flag would
    // fail here.
    bool wellFormed = !c.wellFormed;
    EXPECT_EQ(DecodeUtf8(c.bytes, &wellFormed), c.characters);
    EXPECT_EQ(wellFormed, c.wellFormed);

    // Fed one byte at a time, the decoder reads the same.
    Utf8Decoder decoder;
    std::u32string read;
    for (const char b : c.bytes) {
        // Each byte is fed once, so a byte that cuts a sequence short must itself be read in the
        // same call: in E2 82 41 the 41 has to come back as the character A.
        if (decoder.feed(static_cast<std::uint8_t>(b)) == Utf8Decoder::Result::Character) read += decoder.character();
    }
    EXPECT_EQ(read, c.characters);
}

// Some literals are split because a hex escape takes in every hex digit that follows: "\x82A"
// would be one escape, not 82 and then A. The nul row gives its length, since a string made from a
// plain literal would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Reading,
    ::testing::Values(
        Utf8Case{"ascii", "Az~", U"Az~", true}, Utf8Case{"nul", std::string(1, '\0'), std::u32string(1, U'\0'), true},
        Utf8Case{"twoBytes", "\xC3\xA9", U"\u00E9", true}, Utf8Case{"threeBytes", "\xE2\x82\xAC", U"\u20AC", true},
        Utf8Case{"fourBytes", "\xF0\x9F\x98\x80", U"\U0001F600", true},
        Utf8Case{"leastOfTwo", "\xC2\x80", U"\u0080", true}, Utf8Case{"mostOfTwo", "\xDF\xBF", U"\u07FF", true},
        Utf8Case{"leastOfThree", "\xE0\xA0\x80", U"\u0800", true},
        Utf8Case{"lastBeforeSurrogates", "\xED\x9F\xBF", U"\uD7FF", true},
        Utf8Case{"firstAfterSurrogates", "\xEE\x80\x80", U"\uE000", true},
        Utf8Case{"mostOfThree", "\xEF\xBF\xBF", U"\uFFFF", true},
        Utf8Case{"leastOfFour", "\xF0\x90\x80\x80", U"\U00010000", true},
        Utf8Case{"mostOfUnicode", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", true},
        // Overlong forms: a character in more bytes than it needs.
        Utf8Case{"overlongSlashC0", "\xC0\xAF", U"", false}, Utf8Case{"overlongC1", "\xC1\xBF", U"", false},
        Utf8Case{"overlongNulInTwo", "\xC0\x80", U"", false}, Utf8Case{"overlongInThree", "\xE0\x80\xAF", U"", false},
        Utf8Case{"overlongMostInThree", "\xE0\x9F\xBF", U"", false},
        Utf8Case{"overlongInFour", "\xF0\x80\x80\xAF", U"", false},
        Utf8Case{"overlongMostInFour", "\xF0\x8F\xBF\xBF", U"", false},
        // Surrogates and beyond U+10FFFF.
        Utf8Case{"firstSurrogate", "\xED\xA0\x80", U"", false}, Utf8Case{"lastSurrogate", "\xED\xBF\xBF", U"", false},
        Utf8Case{"justBeyondUnicode", "\xF4\x90\x80\x80", U"", false},
        Utf8Case{"leadF5", "\xF5\x80\x80\x80", U"", false}, Utf8Case{"leadFF", "\xFF", U"", false},
        // Pieces.
        Utf8Case{"loneContinuation", "\x80", U"", false}, Utf8Case{"cutShortAtTheEnd", "\xE2\x82", U"", false},
        Utf8Case{"cutShortByAscii",
                 "\xE2\x82"
                 "A",
                 U"A", false},
        Utf8Case{"cutShortByAnother", "\xF0\x9F\xC3\xA9", U"\u00E9", false},
        Utf8Case{"goodAroundBad",
                 "a\xFF"
                 "b\xED\xA0\x80"
                 "c",
                 U"abc", false},
        Utf8Case{"surrogatesBytesThenAscii",
                 "\xED\xA0"
                 "d",
                 U"d", false}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(Utf8Decoder, SaysWhenACharacterIsUnfinishedAndForgetsItOnReset) {
    Utf8Decoder decoder;
    EXPECT_EQ(decoder.feed(0xE2), Utf8Decoder::Result::Partial);
    EXPECT_TRUE(decoder.partial());
    EXPECT_EQ(decoder.feed(0x96), Utf8Decoder::Result::Partial);
    // Drops E2 96, two bytes of a three-byte sequence, so the next byte is judged as the start of
    // a new one.
    decoder.reset();
    EXPECT_FALSE(decoder.partial());
    // The continuation that would have finished it is now alone.
    EXPECT_EQ(decoder.feed(0x88), Utf8Decoder::Result::Refused);
    // The refusal must leave nothing behind: the same three bytes now read whole, as 0x2000 +
    // (0x16 << 6) + 0x08 = 0x2588.
    EXPECT_EQ(decoder.feed(0xE2), Utf8Decoder::Result::Partial);
    EXPECT_EQ(decoder.feed(0x96), Utf8Decoder::Result::Partial);
    EXPECT_EQ(decoder.feed(0x88), Utf8Decoder::Result::Character);
    EXPECT_EQ(decoder.character(), U'\u2588');
}

}  // namespace
}  // namespace grumwold
