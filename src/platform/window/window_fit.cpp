/*
 * Works out where the window's inside is to stand and what position to ask SDL for, from the
 * values handed in alone.
 */
#include "platform/window/window_fit.hpp"

namespace grumwold {

PixelRect FittedPlace(const PixelRect& usable, const Borders& frame, const std::optional<RememberedWindow>& remembered,
                      ScaleMode mode) {
    if (remembered) {
        if (const auto place = PlaceRemembered(remembered->place, usable, frame)) return *place;
    }
    return OpeningPlace(usable, frame, mode);
}

std::optional<Borders> FrameOnceKnown(const std::optional<Borders>& told, const std::optional<Borders>& sdlBorders) {
    if (told) return told;
    // All-zero borders from SDL count as not known yet, while a told frame of zeros is taken as it
    // stands.
    if (sdlBorders && *sdlBorders != Borders{}) return sdlBorders;
    return std::nullopt;
}

std::optional<WindowPosition> MoveToAsk(const PixelRect& place, WindowPosition now, const Borders& frame,
                                        const std::optional<Borders>& sdlBorders) {
    if (now.x == place.x && now.y == place.y) return std::nullopt;
    // With place.x 100 and a left border of 5, this asks for 95 while SDL knows no frame, and for
    // 100 once it knows the 5.
    const Borders known = sdlBorders.value_or(Borders{});
    return WindowPosition{place.x - frame.left + known.left, place.y - frame.top + known.top};
}

}  // namespace grumwold
