#pragma once
// The title's texts: the maker's line, the banner's notice and the block-letter
// logo. Tests read them to check the picture the title sequence leaves.
#include "console/text.hpp"

namespace grumwold {

inline constexpr const char* kMakerLine = "Quillfen Present...";
// Exactly 26 cells: the banner's width depends on it.
inline constexpr const char* kMakerNotice = "(C) 1994 Quillfen Software";

inline constexpr int kLogoPasses = 6;
inline constexpr int kLogoWidth = 46;

// Logo row 1-5: "GRUMWOLD" in blocks, 46 cells; row 6 is 46 blanks.
Text LogoRow(int row);

// The 67-cell banner of row 25.
Text TitleBanner();

}  // namespace grumwold
