// Build step: turns the VGA's ROM font, as the pixel outlines of a TrueType file
// (Px_IBM_VGA9.ttf of Debian's fonts-pc), into the screen font's data: 16 rows
// of 9 dots for each code page 437 code, so that no font file is needed at run
// time.
//   make_font_data FONT.ttf OUTPUT.cpp
//
// Rasterised at 16 pixels, every outline covers whole dots: a dot that comes out
// partly covered means the file is not the font it should be, and the build
// stops. So does a code without a glyph, and a ninth column other than the
// VGA's: the line-drawing codes 192-223 repeat their eighth column there (so
// that lines join from cell to cell), every other code leaves it blank.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "platform/core/picture/pc_font.hpp"

namespace {

using grumwold::Glyph;
using grumwold::kGlyphHeight;
using grumwold::kGlyphWidth;

constexpr unsigned kNinthDot = 1u;
constexpr unsigned kEighthDot = 2u;

bool RepeatsEighthColumn(int code) { return code >= 0xC0 && code <= 0xDF; }

int Fail(const std::string& message) {
    std::fprintf(stderr, "make_font_data: %s\n", message.c_str());
    return 1;
}

// The glyph of one character, placed in its cell: the cell's top row is the
// font's ascender line. Empty message when it went well.
std::string RenderGlyph(FT_Face face, char32_t ch, Glyph& rows) {
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (index == 0) return "no glyph";
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return "cannot be rasterised";
    const FT_GlyphSlot slot = face->glyph;
    if (slot->advance.x != kGlyphWidth * 64) return "is not 9 dots wide";
    const FT_Bitmap& bitmap = slot->bitmap;
    const int top = static_cast<int>(face->size->metrics.ascender >> 6) - slot->bitmap_top;
    const int left = slot->bitmap_left;
    rows = {};
    for (unsigned y = 0; y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x) {
            const unsigned char coverage = bitmap.buffer[static_cast<std::ptrdiff_t>(y) * bitmap.pitch + x];
            if (coverage == 0) continue;
            if (coverage != 255) return "has a dot that is only partly covered at 16 pixels";
            const int row = top + static_cast<int>(y);
            const int col = left + static_cast<int>(x);
            if (row < 0 || row >= kGlyphHeight || col < 0 || col >= kGlyphWidth) return "reaches outside its cell";
            rows[static_cast<std::size_t>(row)] |= static_cast<std::uint16_t>(1u << (kGlyphWidth - 1 - col));
        }
    return {};
}

std::string NinthColumnFault(int code, const Glyph& rows) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const bool ninth = rows[row] & kNinthDot;
        const bool expected = RepeatsEighthColumn(code) && (rows[row] & kEighthDot);
        if (ninth != expected)
            return "row " + std::to_string(row) +
                   (expected ? " does not repeat the eighth dot in the ninth column"
                             : " has a dot in the ninth column");
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: make_font_data FONT.ttf OUTPUT.cpp");
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return Fail("cannot start FreeType");
    FT_Face face = nullptr;
    if (FT_New_Face(library, argv[1], 0, &face) != 0) return Fail(std::string("cannot read the font ") + argv[1]);
    if (FT_Set_Pixel_Sizes(face, 0, kGlyphHeight) != 0) return Fail("the font cannot be set to 16 pixels");

    std::vector<Glyph> glyphs(256);
    std::string faults;
    for (int code = 0; code < 256; ++code) {
        std::string fault = RenderGlyph(face, grumwold::Cp437ToUnicode(code), glyphs[static_cast<std::size_t>(code)]);
        if (fault.empty()) fault = NinthColumnFault(code, glyphs[static_cast<std::size_t>(code)]);
        if (!fault.empty()) faults += "\n  code " + std::to_string(code) + ": " + fault;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!faults.empty()) return Fail(std::string(argv[1]) + " is not the VGA's code page 437 font:" + faults);

    std::ostringstream out;
    out << "// Made by the build from the VGA font file; do not edit.\n"
           "#include \"platform/core/picture/pc_font.hpp\"\n\n"
           "namespace grumwold {\n\n"
           "const std::array<Glyph, 256> kPcFont = {{\n";
    char hex[8];
    for (int code = 0; code < 256; ++code) {
        out << "    {{";
        const Glyph& glyph = glyphs[static_cast<std::size_t>(code)];
        for (std::size_t row = 0; row < glyph.size(); ++row) {
            std::snprintf(hex, sizeof hex, "0x%03X", glyph[row]);
            out << (row ? ", " : "") << hex;
        }
        out << "}},  // " << code << "\n";
    }
    out << "}};\n\n}  // namespace grumwold\n";

    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file.flush()) return Fail(std::string("cannot write ") + argv[2]);
    return 0;
}
