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
    // `idleLimit` (0: none): a picture that stands still for longer is held
    // for that long.
    explicit CastMovie(Micros idleLimit = 0);

    // The grid as it stands at `at` (times never go back).
    void picture(Micros at, const Screen& screen);
    // The run ended at `endAt`: the last picture is held until then (an
    // event that writes nothing).
    void finish(Micros endAt);
    // The file: the header line, then one line an output event.
    const std::string& text() const { return text_; }

private:
    // The time an event at `at` is played at: the run's own, less what the
    // idle limit took from the still stretches before it.
    Micros shownAt(Micros at);
    void event(Micros at, const std::string& bytes);

    TerminalScreen screen_;
    std::string text_;
    Micros idleLimit_ = 0;
    Micros taken_ = 0;      // taken out of still stretches so far
    Micros lastShown_ = 0;  // the time of the last event, as shown
};

// A text as a JSON string, quotes included.
std::string JsonString(const std::string& text);

}  // namespace grumwold
