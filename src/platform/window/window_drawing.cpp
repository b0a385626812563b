#include "platform/window/window_drawing.hpp"

#include <stdexcept>
#include <string>

#include "platform/window/x11_connection.hpp"

namespace grumwold {

DrawingChoice DrawingChoiceFromEnvironment() {
    const char* asked = SDL_getenv("GRUMWOLD_WINDOW_DRAWING");
    if (!asked) return DrawingChoice::kAuto;
    const std::string way = asked;
    if (way == "software") return DrawingChoice::kWindowSurface;
    if (way == "renderer") return DrawingChoice::kRenderer;
    return DrawingChoice::kAuto;
}

std::unique_ptr<WindowDrawing> MakeWindowDrawing(SDL_Window* window, ScaleMode mode, DrawingChoice choice) {
    if (choice == DrawingChoice::kWindowSurface) return MakeSurfaceDrawing(window, mode);
    if (choice == DrawingChoice::kRenderer) {
        if (auto drawing = MakeRendererDrawing(window, mode, false)) return drawing;
        throw std::runtime_error(std::string("no renderer for the window: ") + SDL_GetError());
    }
    // An X server that offers no direct rendering (Xvfb, a remote desktop's,
    // a virtual machine's without 3D) leaves OpenGL to Mesa's software
    // rasteriser: the window surface at once, without loading OpenGL at all.
    // Elsewhere the renderer, unless it turns out to rasterise in software too.
    if (X11ServerWithoutDirectRendering(window)) return MakeSurfaceDrawing(window, mode);
    if (auto drawing = MakeRendererDrawing(window, mode, true)) return drawing;
    try {
        return MakeSurfaceDrawing(window, mode);
    } catch (const std::runtime_error&) {
        // No surface either (a display whose surfaces SDL can only make through
        // a renderer): the renderer, though it draws in software.
        if (auto drawing = MakeRendererDrawing(window, mode, false)) return drawing;
        throw;
    }
}

}  // namespace grumwold
