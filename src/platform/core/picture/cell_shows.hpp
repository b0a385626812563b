#pragma once
// Whether a cell of the grid shows anything but the black background.
#include "console/screen.hpp"

namespace grumwold {

// False for the blank-looking codes (blank, 0, 255) in any colour and for any
// code in black; a host may draw such a cell as the background alone.
bool CellShows(const Cell& cell);

}  // namespace grumwold
