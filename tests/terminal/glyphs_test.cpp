/*
 * Checks how a character code from 0 to 255 becomes something a terminal can show. DisplayGlyph
 * picks a Unicode character or, when its flag is false, an ASCII one; DisplayGlyphText gives that
 * choice as bytes, and AsciiLookalike gives the ASCII one alone. Two loops check rules over ranges
 * of codes, then a table pins exact answers for chosen codes.
 */
#include "platform/terminal/glyphs.hpp"

#include <gtest/gtest.h>

namespace grumwold {
namespace {

// Covers 0x80 to 0x9F as well as the low controls and DEL, since a terminal may act on those too.
// 0x9F counts as a control, 0xA0 does not.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

TEST(Glyphs, NoCodeReachesTheTerminalAsAControlCharacter) {
    for (int code = 0; code < 256; ++code) {
        EXPECT_FALSE(IsControl(DisplayGlyph(code, true))) << "code " << code;
        const char32_t ascii = DisplayGlyph(code, false);
        EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << "code " << code;
        // The cast through unsigned char matters where char is signed: a negative value would
        // widen to a huge char32_t.
        EXPECT_EQ(static_cast<char32_t>(static_cast<unsigned char>(AsciiLookalike(code))), ascii);
    }
}

TEST(Glyphs, PrintableAsciiIsItselfEitherWay) {
    for (int code = 32; code < 127; ++code) {
        EXPECT_EQ(DisplayGlyph(code, true), static_cast<char32_t>(code));
        EXPECT_EQ(DisplayGlyph(code, false), static_cast<char32_t>(code));
        EXPECT_EQ(DisplayGlyphText(code, true), std::string(1, static_cast<char>(code)));
    }
}

struct Row {
    int code;
    char32_t unicode;
    const char* utf8;
    char ascii;
};

// The game's own graphics characters and some a typed answer can hold.
constexpr Row kRows[] = {
    {219, U'\u2588', "\xe2\x96\x88", '#'},  // solid block: floors and bars
    {223, U'\u2580', "\xe2\x96\x80", '"'},  // upper half block: the platform
    {205, U'\u2550', "\xe2\x95\x90", '='},  // double horizontal line: the banner
    {157, U'\u00a5', "\xc2\xa5", 'Y'},      // the down marker
    {196, U'\u2500', "\xe2\x94\x80", '-'}, {179, U'\u2502', "\xe2\x94\x82", '|'}, {130, U'\u00e9', "\xc3\xa9", 'e'},
    {154, U'\u00dc', "\xc3\x9c", 'U'},     {1, U'\u263a', "\xe2\x98\xba", '@'},  // a control code shows as its picture
    {127, U'\u2302', "\xe2\x8c\x82", '^'},
};

TEST(Glyphs, CodePage437PicturesAndTheirLookalikes) {
    for (const Row& row : kRows) {
        EXPECT_EQ(DisplayGlyph(row.code, true), row.unicode) << "code " << row.code;
        EXPECT_EQ(DisplayGlyphText(row.code, true), row.utf8) << "code " << row.code;
        EXPECT_EQ(AsciiLookalike(row.code), row.ascii) << "code " << row.code;
        EXPECT_EQ(DisplayGlyphText(row.code, false), std::string(1, row.ascii)) << "code " << row.code;
    }
}

TEST(Glyphs, BlankLookingCodesShowAsBlanks) {
    for (int code : {0, 32, 255}) EXPECT_EQ(AsciiLookalike(code), ' ') << "code " << code;
    // Code 0 has no picture, unlike code 1 in the table above.
    EXPECT_EQ(DisplayGlyph(0, true), U' ');
}

}  // namespace
}  // namespace grumwold
