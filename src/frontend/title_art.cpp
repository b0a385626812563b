#include "frontend/title_art.hpp"

#include <array>

#include "common/cell_names.hpp"

namespace grumwold {

namespace {

// "GRUMWOLD": '#' is a solid block, anything else a blank. Seven letters five
// wide, the L four wide, one blank between letters: 46 cells.
// clang-format off
constexpr std::array<const char*, 5> kLogoPattern = {
    ".#### ####. #...# #...# #...# .###. #... ####.",
    "#.... #...# #...# ##.## #...# #...# #... #...#",
    "#..## ####. #...# #.#.# #.#.# #...# #... #...#",
    "#...# #..#. #...# #...# ##.## #...# #... #...#",
    ".###. #...# .###. #...# #...# .###. #### ####.",
};
// clang-format on

}  // namespace

Text TitleBanner() {
    return RepeatText(8, 205) + " Grumwold Demo: " + kMakerNotice + " " + RepeatText(8, 205) + " V. 0.09";
}

Text LogoRow(int row) {
    if (row < 1 || row > static_cast<int>(kLogoPattern.size())) return RepeatText(kLogoWidth, ' ');
    Text text;
    for (const char* p = kLogoPattern[static_cast<std::size_t>(row - 1)]; *p != '\0'; ++p)
        text += (*p == '#') ? CharText(kBlockCode) : Text(" ");
    return text;
}

}  // namespace grumwold
