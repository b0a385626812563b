// Hooks for the page's tests: the shared renderer, as built for the browser,
// drawing a grid the test writes, apart from the game's own picture. Nothing
// of the game calls them.
#include <emscripten.h>

#include <cstdint>

#include "console/screen.hpp"
#include "platform/core/picture/pc_renderer.hpp"

namespace {

grumwold::Screen& TestScreen() {
    static grumwold::Screen screen;
    return screen;
}

grumwold::PcRenderer& TestRenderer() {
    static grumwold::PcRenderer renderer;
    return renderer;
}

}  // namespace

extern "C" {

// The grid a test fills: 25 rows of 80 (code, colour) byte pairs.
EMSCRIPTEN_KEEPALIVE grumwold::Cell* grumwold_test_grid() { return &TestScreen().cells[0][0]; }

// Draws the test grid (cursor at row, col when shown; block or underline)
// and returns its 720 x 400 RGBA picture.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* grumwold_test_render(int cursorRow, int cursorCol, int cursorShown,
                                                               int block) {
    grumwold::Screen& screen = TestScreen();
    screen.cursorRow = cursorRow;
    screen.cursorCol = cursorCol;
    screen.cursorVisible = cursorShown != 0;
    screen.cursorShape = block != 0 ? grumwold::CursorShape::Block : grumwold::CursorShape::Underline;
    grumwold::PcRenderer& renderer = TestRenderer();
    renderer.render(screen, true);
    return renderer.pixels().data();
}
}
