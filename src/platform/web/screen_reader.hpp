#pragma once
// The page's screen-reader view, as the game's host feeds it: while the page
// has the view on, each picture shown is read as text (the rows, the stage,
// the lines newly printed) and handed to the page when its text changed.
// While it is off nothing is read at all.
#include "console/screen.hpp"

namespace grumwold::page {

// A picture was shown: read it for the view, if the view is on.
void ReaderSees(const Screen& screen);
// The run is over and this is its last picture: from now on the view reads
// it, its cursor not said (no line is typed any more).
void ReaderEnded(const Screen& last);

}  // namespace grumwold::page
