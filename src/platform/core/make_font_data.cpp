// Build step: turns an uncompressed 8 x 16 PSF font into the screen font's data,
// 16 rows of 8 dots for each code page 437 code, so that no font file is needed
// at run time.
//   make_font_data FONT.psf OUTPUT.cpp
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/psf_font.hpp"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "make_font_data: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: make_font_data FONT.psf OUTPUT.cpp");
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return Fail(std::string("cannot read ") + argv[1]);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    const auto font = grumwold::ParsePsf(bytes);
    if (!font) return Fail(std::string(argv[1]) + " is not a PSF font");
    if (font->width != 8 || font->height != 16)
        return Fail("the font must have 8 x 16 glyphs, not " + std::to_string(font->width) + " x " +
                    std::to_string(font->height));
    std::vector<int> missing;
    const std::vector<int> order = grumwold::Cp437GlyphOrder(*font, missing);
    if (!missing.empty()) {
        std::string list;
        for (int code : missing) list += " " + std::to_string(code);
        return Fail("the font has no glyph for the code page 437 codes" + list);
    }

    std::ostringstream out;
    out << "// Made by the build from the screen font file; do not edit.\n"
           "#include \"platform/core/pc_font.hpp\"\n\n"
           "namespace grumwold {\n\n"
           "const std::array<Glyph, 256> kPcFont = {{\n";
    char hex[8];
    for (int code = 0; code < 256; ++code) {
        out << "    {{";
        const auto& glyph = font->glyphs[static_cast<std::size_t>(order[static_cast<std::size_t>(code)])];
        for (std::size_t row = 0; row < glyph.size(); ++row) {
            std::snprintf(hex, sizeof hex, "0x%02X", glyph[row]);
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
