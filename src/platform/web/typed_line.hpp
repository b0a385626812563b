#pragma once
// The line typed at a prompt as the screen shows it, for the page's text field
// on a touch screen: the field shows the answer as the game holds it (every
// edit, the on-screen keys' too) and is labelled by the prompt it answers.
#include <string>

#include "console/screen.hpp"

namespace grumwold {

struct TypedLine {
    std::string prompt;  // UTF-8, without the blanks at its ends
    std::string answer;  // UTF-8, without the blanks after it
    int caret = 0;       // characters of the answer before the cursor
    bool operator==(const TypedLine&) const = default;
};

class TypedLineReader {
public:
    // The typing begins: the prompt is what stands on the cursor's row before
    // the cursor, and the answer is typed where the cursor stands.
    void begin(const Screen& screen);
    // The line as the screen now shows it. The cursor's row is looked along
    // for the prompt (a refused number prints it again, rows lower); where the
    // row does not hold it (a long answer run on into the next row) the line
    // read last stays.
    const TypedLine& read(const Screen& screen);

private:
    std::u32string prompt_;  // as the screen's characters, blanks at its ends left out
    int answerOffset_ = 0;   // from the prompt's first column to the answer's
    TypedLine line_;
};

}  // namespace grumwold
