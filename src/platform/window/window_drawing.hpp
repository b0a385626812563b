#pragma once
// The two ways the window's picture reaches the screen. Where SDL's renderer
// runs on a real GPU, the picture goes through it; where it would not (Mesa's
// software rasterisers, no OpenGL at all: a virtual machine, a remote desktop,
// Xvfb), the picture is scaled in memory straight into the window's own
// surface, which costs a fraction of the software rasteriser's time, threads
// and memory. In both only the changed part of the picture is scaled and
// presented; the whole window again only after a resize, an expose or a reset.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/core/picture/pc_renderer.hpp"
#include "platform/core/picture/picture_scale.hpp"

namespace grumwold {

class WindowDrawing {
public:
    virtual ~WindowDrawing() = default;
    // "window surface" or "renderer".
    virtual const char* name() const = 0;
    // Brings the part `changed` of the picture to the screen, scaled; with
    // `whole`, all of it and the black bars around it.
    virtual void show(const PcRenderer& picture, const PictureRect& changed, bool whole) = 0;
    // The render device was reset: its textures and their contents are gone.
    virtual void deviceReset() {}
};

// Which way to draw: the program's own choice, or the one that the
// environment (GRUMWOLD_WINDOW_DRAWING=software or renderer) asks for.
enum class DrawingChoice { kAuto, kWindowSurface, kRenderer };
DrawingChoice DrawingChoiceFromEnvironment();

// The drawing for `window`; throws std::runtime_error when neither can be made.
std::unique_ptr<WindowDrawing> MakeWindowDrawing(SDL_Window* window, ScaleMode mode, DrawingChoice choice);

// Each way on its own (for the choice above, and to be tested).
std::unique_ptr<WindowDrawing> MakeSurfaceDrawing(SDL_Window* window, ScaleMode mode);
// Nothing when SDL has no accelerated renderer for the window, or when
// `onlyOnAGpu` and the one it has rasterises in software.
std::unique_ptr<WindowDrawing> MakeRendererDrawing(SDL_Window* window, ScaleMode mode, bool onlyOnAGpu);

}  // namespace grumwold
