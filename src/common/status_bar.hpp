#pragma once
// The LIVES and ENERGY bars of both levels.

namespace grumwold {

// Draws a value of 3, 2 or 1 at the cursor, in the colour in force, as that many
// blocks padded with blanks to three cells; the last cell ends the line. Any other
// value writes nothing, so the cells keep what they showed.
void StatusBar(int value);

}  // namespace grumwold
