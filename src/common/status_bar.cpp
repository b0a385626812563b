#include "common/status_bar.hpp"

#include "common/cell_names.hpp"
#include "console/screen.hpp"
#include "console/text.hpp"

namespace grumwold {

void StatusBar(int value) {
    // The blanks wipe the blocks of a larger value, so a falling value shrinks the
    // bar in place; any other value leaves the cells as they were.
    if (value < 1 || value > 3) return;
    PrintLine(RepeatText(value, kBlockCode) + RepeatText(3 - value, kBlank));
}

}  // namespace grumwold
