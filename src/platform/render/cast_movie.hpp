#pragma once
// A run as an asciicast (version 2, the format asciinema plays): the bytes
// the terminal host writes for each picture, made by its own screen and
// picture writer for an 80 x 25 xterm with exact colours, each at its time on
// the game's clock.
#include <string>

#include "console/clock.hpp"
#include "console/screen.hpp"
#include "platform/terminal/terminal_screen.hpp"

namespace grumwold {

class CastMovie {
public:
    // The terminal the bytes are made for.
    static constexpr const char* kTerm = "xterm-256color";

    // Reads that terminal's description; throws when it cannot.
    CastMovie();
    // The grid as it stands at `at` (times never go back).
    void picture(Micros at, const Screen& screen);
    // The file: the header line, then one line an output event.
    const std::string& text() const { return text_; }

private:
    TerminalScreen screen_;
    std::string text_;
};

// A text as a JSON string, quotes included.
std::string JsonString(const std::string& text);

}  // namespace grumwold
