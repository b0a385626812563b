#pragma once
// The tunes of the title and the intro cards: the music strings the game
// plays, in order. Tests read them to check what is heard.
#include <array>
#include <string_view>

namespace grumwold {

// clang-format off
inline constexpr std::array<std::string_view, 11> kTitleTune = {
    "l16o2cn0n0c<ggan0l2a#",
    "l16o2cn0n0c<ggan0l2a#",
    "l16o2cn0n0c<ggan0l2a#",
    "l16o2cn0n0c<ggan0l2a#",
    "l16o4ccn0n0n0n0<gaa#a#",
    "l16o3n0n0n0n0ggaan0n0n0n0",
    "l16o3aaa#a#a#a#a#a#bb",
    "l16o4c>c<c>c<c>c<c>c<gggggggg",
    "l16o4c>c<c>c<c>c<c>c<gggggggg",
    "l16o4c>c<c>c<c>c<c>c<gggggggg",
    "l16o4c>c<c>c<c<aa#c",
};
inline constexpr std::array<std::string_view, 2> kLevel1CardTune = {
    "l16o4ccn0<a#ggn0a#>cc",
    "l16n0o3a#ggfd#c",
};
inline constexpr std::array<std::string_view, 2> kLevel2CardTune = {
    "o1l16ccn0cccn0cccn0cccn0c<a#a#",
    "o1l16n0g#a#a#n0a#>cc",
};
// clang-format on

}  // namespace grumwold
