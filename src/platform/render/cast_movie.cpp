/*
 * Turns a run's screens into the text of a terminal movie: a header line, then one timed output
 * event a line. picture() asks the terminal screen for the bytes to send and event() stamps them
 * with a time from which long pauses have been cut. Calls come in time order, ending with
 * finish().
 */
#include "platform/render/cast_movie.hpp"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/terminal/terminfo.hpp"

namespace grumwold {

namespace {

// The terminal's description and exact colours, before the screen asks for
// either; glyph widths need a UTF-8 locale.
bool PrepareCastTerminal() {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8") && !std::setlocale(LC_CTYPE, "en_US.UTF-8")) {
        throw std::runtime_error("no UTF-8 locale (C.UTF-8) for the glyphs of the terminal");
    }
    setenv("COLORTERM", "truecolor", 1);
    if (!SetUpTerminalType(CastMovie::kTerm)) {
        throw std::runtime_error(std::string("no terminfo description of ") + CastMovie::kTerm);
    }
    return true;
}

}  // namespace

std::string JsonString(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            json += "\\u00";
            json += kHex[byte >> 4];
            json += kHex[byte & 15];
        } else {
            json += c;  // UTF-8 as it is
        }
    }
    return json + "\"";
}

// The preparation is called as the screen's constructor argument so that it runs before the screen
// is built; it throws if the terminal cannot be set up.
CastMovie::CastMovie(Micros idleLimit) : screen_(PrepareCastTerminal()), idleLimit_(idleLimit) {
    screen_.resize(kRows, kCols);
    text_ =
        std::string("{\"version\": 2, \"width\": ") + std::to_string(kCols) + ", \"height\": " + std::to_string(kRows) +
        ", \"title\": \"Grumwold\", \"env\": {\"TERM\": " + JsonString(kTerm) + ", \"COLORTERM\": \"truecolor\"}}\n";
}

Micros CastMovie::shownAt(Micros at) {
    Micros shown = at - taken_;
    // taken_ sums the idle time cut so far. With a limit of 2 s, a last event at 5 s and the next
    // at 12 s, 5 s are taken and it shows at 7 s; one at 13 s then shows at 8 s. A limit of 0 cuts
    // nothing.
    if (idleLimit_ != 0 && shown > lastShown_ + idleLimit_) {
        taken_ += shown - lastShown_ - idleLimit_;
        shown = lastShown_ + idleLimit_;
    }
    return shown;
}

void CastMovie::event(Micros at, const std::string& bytes) {
    const Micros shown = shownAt(at);
    lastShown_ = shown;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%llu.%06llu", static_cast<unsigned long long>(shown / 1'000'000),
                  static_cast<unsigned long long>(shown % 1'000'000));
    text_ += std::string("[") + seconds + ", \"o\", " + JsonString(bytes) + "]\n";
}

void CastMovie::picture(Micros at, const Screen& screen) {
    const std::string bytes = screen_.picture(screen);
    if (!bytes.empty()) event(at, bytes);
}

void CastMovie::finish(Micros endAt) {
    // An empty event holds the last picture until the end of the run; it is left out when no time
    // has passed since.
    if (endAt - taken_ > lastShown_) event(endAt, "");
}

}  // namespace grumwold
