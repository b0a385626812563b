// The window host's device work for the window's size and place: asking SDL
// and the display what they know, and asking SDL to move it where
// window_fit.hpp says; full screen, and what is kept for the next run.
#include <algorithm>

#include "platform/window/window_fit.hpp"
#include "platform/window/window_host.hpp"
#include "platform/window/window_memory.hpp"
#include "platform/window/x11_connection.hpp"

namespace grumwold {

namespace {

PixelRect AsPixelRect(const SDL_Rect& r) { return PixelRect{r.x, r.y, r.w, r.h}; }

// The frame SDL knows of; nothing when it cannot say.
std::optional<Borders> SdlBorders(SDL_Window* window) {
    Borders borders;
    if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0)
        return std::nullopt;
    return borders;
}

}  // namespace

void WindowHost::fitToScreenAndShow() {
    SDL_Rect usable;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        SDL_ShowWindow(window_);
        return;
    }
    // The frame the window manager puts around it, known before it is shown
    // where the window manager tells in time; else once it has framed it.
    const std::optional<Borders> known = X11FrameExtents(window_);
    fitInside(AsPixelRect(usable), known.value_or(Borders{}));
    SDL_ShowWindow(window_);
    shown_ = true;
    if (remembered_ && remembered_->fullScreen) toggleFullScreen();
    if (known || fullScreen_) return;
    awaitedFrame_ = AsPixelRect(usable);
    fitOnceFramed();
}

void WindowHost::fitOnceFramed() {
    if (!awaitedFrame_) return;
    const std::optional<Borders> frame = FrameOnceKnown(X11FrameExtentsSoFar(window_), SdlBorders(window_));
    if (!frame) return;
    fitInside(*awaitedFrame_, *frame);
    awaitedFrame_.reset();
}

void WindowHost::fitInside(const PixelRect& usable, const Borders& frame) {
    const PixelRect place = FittedPlace(usable, frame, remembered_, scale_);
    int oldW = 0, oldH = 0;
    SDL_GetWindowSize(window_, &oldW, &oldH);
    if (place.width != oldW || place.height != oldH) SDL_SetWindowSize(window_, place.width, place.height);
    WindowPosition now;
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    if (const auto move = MoveToAsk(place, now, frame, SdlBorders(window_)))
        SDL_SetWindowPosition(window_, move->x, move->y);
}

void WindowHost::toggleFullScreen() {
    const PixelRect windowed = windowedPlace();
    if (SDL_SetWindowFullscreen(window_, fullScreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    fullScreen_ = !fullScreen_;
    if (fullScreen_)
        beforeFullScreen_ = windowed;
    else
        beforeFullScreen_.reset();
    awaitedFrame_.reset();  // the player has chosen the window's size
    // The game takes no mouse: no pointer over the full-screen picture.
    SDL_ShowCursor(fullScreen_ ? SDL_DISABLE : SDL_ENABLE);
    redraw_ = true;
}

PixelRect WindowHost::windowedPlace() const {
    if (fullScreen_ && beforeFullScreen_) return *beforeFullScreen_;
    PixelRect place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.width, &place.height);
    return place;
}

void WindowHost::remember() const {
    if (window_) KeepWindowMemory(memoryPath_, RememberedWindow{windowedPlace(), fullScreen_});
}

}  // namespace grumwold
