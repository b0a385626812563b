#pragma once
// The keyboard of a real terminal: the bytes read from standard input and
// decoded into the game's keys, with the sequences the terminal's description
// names for its keys.
#include <vector>

#include "console/clock.hpp"
#include "console/keys.hpp"
#include "platform/terminal/key_decoder.hpp"

namespace grumwold {

class TerminalInput {
public:
    explicit TerminalInput(bool unicode);

    // Reads what the terminal has sent and appends the keys it completes to
    // `keys`, at real time `now`. `ready`: a wait has just said there is input, so it is
    // read without asking again; otherwise a look that does not wait comes
    // first. Whether any byte came. Throws RunEnd when the terminal has gone.
    bool read(std::vector<KeyText>& keys, bool ready, Micros now);
    // With nothing waiting: an Esc that has stood alone long enough is a key.
    void idle(std::vector<KeyText>& keys, Micros now);
    // When idle() is next due, or kNever.
    Micros deadline() const { return decoder_.deadline(); }
    bool pending() const { return decoder_.pending(); }
    // Which of the keys appended since clearShifted() came with Shift held.
    const std::vector<std::size_t>& shifted() const { return decoder_.shifted(); }
    void clearShifted() { decoder_.clearShifted(); }

private:
    KeyDecoder decoder_;
};

}  // namespace grumwold
