// The build's font reader: PSF files of both versions, glyphs put into code page
// 437 order through the file's Unicode table, and damaged files refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/psf_font.hpp"

namespace grumwold {
namespace {

// A PSF1 file of 256 8 x 16 glyphs; glyph g has every row equal to g. `table`
// gives the characters of the first few glyphs; the others show nothing.
std::vector<std::uint8_t> Psf1(const std::vector<std::vector<char16_t>>& table, bool withTable = true) {
    std::vector<std::uint8_t> bytes = {0x36, 0x04, static_cast<std::uint8_t>(withTable ? 0x02 : 0x00), 16};
    for (int g = 0; g < 256; ++g)
        for (int row = 0; row < 16; ++row) bytes.push_back(static_cast<std::uint8_t>(g));
    if (!withTable) return bytes;
    for (std::size_t g = 0; g < 256; ++g) {
        if (g < table.size())
            for (char16_t c : table[g])
                bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>(c >> 8)});
        bytes.insert(bytes.end(), {0xFF, 0xFF});
    }
    return bytes;
}

TEST(PsfFont, TableOrderBecomesCodePage437Order) {
    // Glyph 0 shows 'A' and the block, glyph 1 the smiley and a sequence that
    // must not count, glyph 2 the blank.
    std::vector<std::vector<char16_t>> table(256);
    table[0] = {u'A', u'█'};
    table[1] = {u'☺', 0xFFFE, u'B', 0x0301};
    table[2] = {u' '};
    const auto font = ParsePsf(Psf1(table));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->width, 8);
    EXPECT_EQ(font->height, 16);
    ASSERT_EQ(font->glyphs.size(), 256u);
    EXPECT_EQ(font->glyphs[7][0], 7);
    std::vector<int> missing;
    const std::vector<int> order = Cp437GlyphOrder(*font, missing);
    EXPECT_EQ(order['A'], 0);
    EXPECT_EQ(order[219], 0);
    EXPECT_EQ(order[1], 1);
    EXPECT_EQ(order['B'], -1) << "a character only in a sequence is not the glyph's";
    EXPECT_EQ(order[' '], 2);
    EXPECT_EQ(order[0], 2) << "code 0 shows as a blank";
    EXPECT_EQ(missing.size(), 256u - 5u);
}

TEST(PsfFont, WithoutATableTheFileOrderIsTaken) {
    const auto font = ParsePsf(Psf1({}, false));
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->unicode.empty());
    std::vector<int> missing;
    const std::vector<int> order = Cp437GlyphOrder(*font, missing);
    EXPECT_TRUE(missing.empty());
    for (int code = 0; code < 256; ++code) EXPECT_EQ(order[static_cast<std::size_t>(code)], code);
}

TEST(PsfFont, Version2WithUtf8Table) {
    std::vector<std::uint8_t> bytes = {0x72, 0xB5, 0x4A, 0x86, 0,  0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0,
                                       2,    0,    0,    0,    16, 0, 0, 0, 16, 0, 0, 0, 8, 0, 0, 0};
    for (int g = 0; g < 2; ++g)
        for (int row = 0; row < 16; ++row) bytes.push_back(static_cast<std::uint8_t>(0x10 + g));
    bytes.insert(bytes.end(), {'Z', 0xFF, 0xE2, 0x95, 0x90, 0xFE, 'q', 0xFF});  // glyph 1: '═' (205)
    const auto font = ParsePsf(bytes);
    ASSERT_TRUE(font);
    std::vector<int> missing;
    const std::vector<int> order = Cp437GlyphOrder(*font, missing);
    EXPECT_EQ(order['Z'], 0);
    EXPECT_EQ(order[205], 1);
    EXPECT_EQ(order['q'], -1);
    EXPECT_EQ(font->glyphs[1][15], 0x11);
}

TEST(PsfFont, DamagedFilesAreRefused) {
    std::vector<std::vector<char16_t>> table(256, std::vector<char16_t>{u'x'});
    const std::vector<std::uint8_t> good = Psf1(table);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"not a font", {'h', 'e', 'l', 'l', 'o', 0, 0, 0}},
        {"glyphs cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 4 + 255 * 16)},
        {"table cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"PSF2 header only", {0x72, 0xB5, 0x4A, 0x86, 0,  0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0,
                              200,  0,    0,    0,    16, 0, 0, 0, 16, 0, 0, 0, 8, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_FALSE(ParsePsf(c.bytes)) << c.name;
    EXPECT_TRUE(ParsePsf(good));
}

}  // namespace
}  // namespace grumwold
