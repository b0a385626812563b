#pragma once
// Fitting the window to the screen as it opens, as plain arithmetic on what
// SDL and the display say (no SDL calls, so that it can be tested): its place
// (remembered, or where it opens: window_place.hpp), the frame the window
// manager puts around it once that is known, and where SDL is to be asked to
// move it for its inside to stand at that place.
#include <optional>

#include "platform/window/window_place.hpp"

namespace grumwold {

// The inside of the window on the usable area: where it stood last time when
// that still fits, else where it opens.
PixelRect FittedPlace(const PixelRect& usable, const Borders& frame, const std::optional<RememberedWindow>& remembered,
                      ScaleMode mode);

// The window manager's frame, once it is known: the display's own word (the
// frame property on X), else the borders SDL knows of, when it knows of any
// (a window not yet framed has none).
std::optional<Borders> FrameOnceKnown(const std::optional<Borders>& told, const std::optional<Borders>& sdlBorders);

struct WindowPosition {
    int x = 0, y = 0;
    bool operator==(const WindowPosition&) const = default;
};

// Where SDL is asked to move the window, now at `now`, for its inside to stand
// at `place` in a frame `frame`; nothing when it stands there already. SDL
// puts the frame's corner at the position asked for less the frame it knows
// of (`sdlBorders`: nothing when it cannot say), and before the window
// manager's frame property has reached it that is none: the corner would go
// where the inside was meant to.
std::optional<WindowPosition> MoveToAsk(const PixelRect& place, WindowPosition now, const Borders& frame,
                                        const std::optional<Borders>& sdlBorders);

}  // namespace grumwold
