#pragma once
// Where the window opens and what it remembers between runs, as plain
// arithmetic and text (no display needed, so that it can be tested).
//
// It opens at the largest 4:3 size whose frame fits 85 % of the usable area
// (the sharp scaling shows any size evenly), never smaller than the picture's
// own 720 x 540 where that fits; with whole multiples only, at the largest
// whole multiple of 720 x 540 whose frame fits. Its size, place and full
// screen are remembered in $XDG_CONFIG_HOME/grumwold/window (~/.config when
// that is not set); a remembered place that no longer fits the usable area is
// moved inside it, or, when even its size does not fit, fitted afresh.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/picture/picture_scale.hpp"

namespace grumwold {

// The part of the window manager's frame on each side of the window.
struct Borders {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Borders&) const = default;
};

inline constexpr double kOpeningShare = 0.85;

// The window's size (inside its frame) and place (of its inside), centred in
// the usable area.
PixelRect OpeningPlace(const PixelRect& usable, const Borders& frame, ScaleMode mode);

struct RememberedWindow {
    PixelRect place;  // the inside of the window, as it last stood out of full screen
    bool fullScreen = false;
    bool operator==(const RememberedWindow&) const = default;
};

// The file's text, and the window read back from it (nothing when it is not
// such a text).
std::string WindowMemoryText(const RememberedWindow& window);
std::optional<RememberedWindow> ParseWindowMemory(std::string_view text);

// Where a remembered window stands on the usable area as it is now: where it
// was when its frame fits there; moved the least into it when only its size
// fits; nothing (to be fitted afresh) when its size does not.
std::optional<PixelRect> PlaceRemembered(const PixelRect& remembered, const PixelRect& usable, const Borders& frame);

// The file it is kept in: $XDG_CONFIG_HOME/grumwold/window, else
// $HOME/.config/grumwold/window; empty when neither is set (nothing is
// remembered). Relative XDG_CONFIG_HOME is ignored, as the XDG base directory
// rules say.
std::string WindowMemoryPath(const char* xdgConfigHome, const char* home);

}  // namespace grumwold
