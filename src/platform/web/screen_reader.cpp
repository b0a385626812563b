#include "platform/web/screen_reader.hpp"

#include <emscripten.h>

#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "platform/web/screen_text.hpp"

#ifdef EM_JS_DEPS
EM_JS_DEPS(grumwold_screen_reader, "$UTF8ToString");
#endif

// The rows whose text changed and the lines newly printed (each "row:text",
// one a line), the line of the cursor (empty when no line is typed) and the
// stage, UTF-8.
EM_JS(void, grumwold_page_reading, (const char* rows, const char* cursor, const char* stage, const char* news),
      { Module.page.reading(UTF8ToString(rows), UTF8ToString(cursor), UTF8ToString(stage), UTF8ToString(news)); });

namespace {

bool& ViewOn() {
    static bool on = false;
    return on;
}

// The last picture, once the run is over.
std::optional<grumwold::Screen>& Last() {
    static std::optional<grumwold::Screen> last;
    return last;
}

grumwold::ScreenReader& Reader() {
    static grumwold::ScreenReader reader;
    return reader;
}

// "row:text" for each line, one a line.
std::string Numbered(const std::vector<grumwold::PrintedLine>& lines) {
    std::string text;
    for (const grumwold::PrintedLine& line : lines) {
        if (!text.empty()) text += '\n';
        text += std::to_string(line.row) + ':' + line.text;
    }
    return text;
}

void Read(const grumwold::Screen& screen) {
    grumwold::ScreenReader& reader = Reader();
    if (!reader.take(screen)) return;
    grumwold_page_reading(Numbered(reader.changedRows()).c_str(), reader.cursorLine().c_str(), reader.stage().c_str(),
                          Numbered(reader.news()).c_str());
}

}  // namespace

namespace grumwold::page {

void ReaderSees(const Screen& screen) {
    if (ViewOn()) Read(screen);
}

void ReaderEnded(const Screen& last) {
    Last() = last;
    Last()->cursorVisible = false;
    ReaderSees(*Last());
}

}  // namespace grumwold::page

extern "C" {

// The page turns its view on or off. On, the screen as it stands is read at
// once, whatever the game is doing (waiting for a key, mid-level, ended).
EMSCRIPTEN_KEEPALIVE void grumwold_screen_reader(int on) {
    ViewOn() = on != 0;
    Reader().forget();
    if (ViewOn()) Read(Last() ? *Last() : grumwold::TheConsole().screen);
}
}
