#pragma once
// The editing rules of the line input, apart from the screen: one key applied to
// the line being typed at a prompt.
#include <cstddef>

#include "console/keys.hpp"
#include "console/text.hpp"

namespace grumwold {

struct LineEdit {
    Text line;            // at most kMaxLineLength characters
    std::size_t pos = 0;  // editing position, 0 to line.size()
    bool insert = false;  // every line starts in overwrite mode
};

enum class EditOutcome {
    Continue,   // the key was taken (or ignored without a sound); keep editing
    Beep,       // the key was not taken; the line is unchanged
    Enter,      // the line is finished
    Break,      // Ctrl+C: the program is to end, "*Break*" behind the typed text
    BreakHere,  // Ctrl+Break: the program is to end, "*Break*" at the editing position
};

// Applies one key to the line. Never makes the line longer than kMaxLineLength.
EditOutcome ApplyEditKey(LineEdit& edit, const KeyText& key);

}  // namespace grumwold
