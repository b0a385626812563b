/*
 * Gathers the terminal's colours, control strings and glyphs once, at construction, and hands them
 * to the PictureWriter that turns the grid into bytes. From then on each call returns or appends
 * bytes and writes nothing itself. The size starts at 0 by 0, so the screen counts as too small
 * until resize() is called. picture(), setRowBelow() and notice() share the writer's valid state,
 * which decides whether the next picture is drawn whole.
 */
#include "platform/terminal/terminal_screen.hpp"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "platform/terminal/glyphs.hpp"
#include "platform/terminal/terminfo.hpp"

namespace grumwold {

namespace {

ColourDepth DepthOfThisTerminal() {
    // Descriptions may give RGB as a flag, a number or a string, and each look-up finds only its
    // own kind, so all three are tried.
    const bool rgb =
        ColortermSaysRgb(std::getenv("COLORTERM")) || Flag("RGB") || Number("RGB") > 0 || !Capability("RGB").empty();
    return DepthOf(Number("colors"), rgb);
}

ColourSet ColoursOfThisTerminal(ColourDepth depth) {
    return MakeColourSet(depth, Capability("sgr0"), Capability("bold"),
                         [](const char* name, int colour) { return Capability(name, colour); });
}

TerminalControls ControlsOfThisTerminal() {
    TerminalControls c;
    c.clear = Capability("clear");
    c.moveTo = [](int row, int col) { return Capability("cup", row, col); };
    c.column = [](int col) { return Capability("hpa", col); };
    c.right = [](int n) { return Capability("cuf", n); };
    c.left = [](int n) { return Capability("cub", n); };
    c.left1 = Capability("cub1");
    const std::string visible = Capability("cnorm");
    c.hideCursor = Capability("civis");
    // The cursor's shape can be set: each form begins with the string that makes it visible, since
    // it may be hidden at that moment.
    if (const std::string shape = Capability("Ss"); !shape.empty()) {
        // Blinking, as on the PC: underline, or a block in insert mode.
        c.underlineCursor = visible + Capability("Ss", 3);
        c.blockCursor = visible + Capability("Ss", 1);
    } else {
        c.underlineCursor = visible;
        const std::string veryVisible = Capability("cvvis");
        c.blockCursor = veryVisible.empty() ? visible : veryVisible;
    }
    c.backColourErase = Flag("bce");
    // With automatic margins and no held-back wrap (xenl), a character in the bottom right cell
    // scrolls the whole screen.
    c.lastCellScrolls = Flag("am") && !Flag("xenl");
    return c;
}

std::vector<std::string> GlyphsFor(bool unicode) {
    std::vector<std::string> glyphs(256);
    for (int code = 0; code < 256; ++code) {
        const char32_t glyph = DisplayGlyph(code, unicode);
        // A glyph the terminal would draw in more or less than one cell would
        // shift the rest of its row.
        const bool oneCell = !unicode || wcwidth(static_cast<wchar_t>(glyph)) == 1;
        glyphs[static_cast<std::size_t>(code)] =
            oneCell ? DisplayGlyphText(code, unicode) : std::string(1, AsciiLookalike(code));
    }
    return glyphs;
}

}  // namespace

// depth_ is declared before writer_, so it is already set when the writer's colours are made from
// it.
TerminalScreen::TerminalScreen(bool unicode)
    : depth_(DepthOfThisTerminal()),
      writer_(ColoursOfThisTerminal(depth_), ControlsOfThisTerminal(), GlyphsFor(unicode)) {
    const ColourSet colours = ColoursOfThisTerminal(depth_);
    bell_ = Capability("bel");
    if (bell_.empty()) bell_ = "\a";
    clear_ = Capability("clear");
    reset_ = colours.reset;
    grey_ = colours.foreground[7] + colours.background[0];

    // The last picture's colours: the same as in play, blocks included.
    pictureStyle_.reset = colours.reset;
    pictureStyle_.unicode = unicode;
    for (int c = 0; c < 16; ++c) {
        const auto i = static_cast<std::size_t>(c);
        pictureStyle_.colour[i] =
            (colours.bold[i] ? colours.boldOn : std::string()) + colours.foreground[i] + colours.background[0];
        pictureStyle_.block[i] = colours.background[i];
    }
}

void TerminalScreen::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    writer_.resize(rows, cols);
}

std::string TerminalScreen::picture(const Screen& screen) {
    // The screen's count of clears is compared, not a flag, so several clears since the last
    // picture cost one.
    const bool cleared = screen.clears != clears_;
    clears_ = screen.clears;
    const bool whole = cleared || !writer_.valid();
    std::string out = writer_.update(screen, cleared);
    // A clear took the row below with it.
    if (whole && !out.empty() && !rowBelow_.empty()) out += writer_.rowBelow(rowBelow_, screen);
    return out;
}

bool TerminalScreen::setRowBelow(const std::string& text, const Screen& screen, std::string& out) {
    if (!writer_.hasRowBelow() || tooSmall()) return false;
    // Kept even while the writer is not valid: picture() then adds it after the next whole
    // drawing.
    rowBelow_ = text;
    if (writer_.valid()) out += writer_.rowBelow(text, screen);
    return true;
}

std::string TerminalScreen::notice() {
    writer_.invalidate();  // the grid is drawn afresh once there is room
    const std::string lines[] = {
        "Grumwold needs an 80x25 terminal",
        "This one is " + std::to_string(cols_) + "x" + std::to_string(rows_),
    };
    std::string out = reset_ + grey_ + clear_;
    // Centres the two lines: 24 rows give top row 11. With a single row top is 0 and the loop
    // stops after the first line.
    const int top = std::max(0, (rows_ - 2) / 2);
    for (int i = 0; i < 2 && top + i < rows_; ++i) {
        const std::string& text = lines[i];
        // Cut to the terminal's width so that it cannot wrap: the first line's 32 characters start
        // at column 14 of 60, but on 20 columns only 20 are shown, from column 0.
        const int width = std::min<int>(static_cast<int>(text.size()), cols_);
        out += Capability("cup", top + i, std::max(0, (cols_ - width) / 2));
        out += text.substr(0, static_cast<std::size_t>(width));
    }
    return out + Capability("civis");
}

}  // namespace grumwold
