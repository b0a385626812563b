#pragma once
// The glyphs and colours that more than one stage draws.

namespace grumwold {

inline constexpr int kBlockCode = 219;  // the solid block: the logo, the walls, the bars

inline constexpr int kHeroColour = 13;  // the hero in both levels, and level 1's platform
inline constexpr int kLivesColour = 12;
inline constexpr int kEnergyColour = 15;
inline constexpr int kBossEnergyColour = 14;  // MIKE'S ENERGY and BILL'S ENERGY

}  // namespace grumwold
