// The picture scaled in memory into the window's own surface, and only the
// rectangle that changed handed to the display (SDL_UpdateWindowSurfaceRects:
// on X11 a shared-memory image put onto the window).
#include <stdexcept>
#include <vector>

#include "platform/window/window_drawing.hpp"

namespace grumwold {

namespace {

class SurfaceDrawing : public WindowDrawing {
public:
    SurfaceDrawing(SDL_Window* window, ScaleMode mode) : window_(window), mode_(mode) {
        // The surface straight onto the display, not a texture of an OpenGL
        // renderer in between (which SDL would otherwise make for it on X11).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!surface()) throw std::runtime_error(std::string("no window surface: ") + SDL_GetError());
    }

    const char* name() const override { return "window surface"; }

    // (The changed part is taken row by row from the picture itself.)
    void show(const PcRenderer& picture, const PictureRect&, bool whole) override {
        SDL_Surface* s = surface();
        if (!s) throw std::runtime_error(std::string("the window's surface was lost: ") + SDL_GetError());
        if (s != surface_ || !placement_.isFor(s->w, s->h)) {
            layOut(s);
            whole = true;
        }
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
        std::vector<SDL_Rect> rects;
        if (whole) {
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
            draw(s, picture, placement_.area());
            rects.push_back(SDL_Rect{0, 0, s->w, s->h});
        } else {
            // Row by row, as the renderer changed them: a frame of play changes
            // a few cells here and there, not the box around them all.
            for (int row = 1; row <= kRows; ++row) {
                const PictureRect part = picture.changedInRow(row);
                if (part.empty()) continue;
                const PixelRect dirty = placement_.reached(part);
                if (dirty.empty()) continue;
                draw(s, picture, dirty);
                rects.push_back(SDL_Rect{dirty.x, dirty.y, dirty.width, dirty.height});
            }
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }

private:
    SDL_Surface* surface() {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (s && s->format->BytesPerPixel != 4) {
            SDL_SetError("a window surface of %d bits a pixel", s->format->BitsPerPixel);
            return nullptr;
        }
        return s;
    }

    void layOut(SDL_Surface* s) {
        surface_ = s;
        placement_ = PicturePlacement(s->w, s->h, mode_);
    }

    // Writes the window pixels of `rect` (inside the picture's area) from the
    // picture's dots, in the surface's own format.
    void draw(SDL_Surface* s, const PcRenderer& picture, const PixelRect& rect) {
        const SDL_PixelFormat& f = *s->format;
        const bool native = f.Rshift == 16 && f.Gshift == 8 && f.Bshift == 0 && f.Amask == 0;
        const std::size_t width = static_cast<std::size_t>(rect.width);
        scaler_.draw(placement_, picture, rect, [&](int y, const std::uint32_t* line) {
            auto* out = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(s->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * s->pitch) +
                        rect.x;
            // The renderer's words are bytes R, G, B, A in memory.
            for (std::size_t i = 0; i < width; ++i) {
                const std::uint32_t c = line[i], r = c & 0xFF, g = c >> 8 & 0xFF, b = c >> 16 & 0xFF;
                out[i] = native ? r << 16 | g << 8 | b : r << f.Rshift | g << f.Gshift | b << f.Bshift | f.Amask;
            }
        });
    }

    SDL_Window* window_;
    ScaleMode mode_;
    SDL_Surface* surface_ = nullptr;
    PicturePlacement placement_;
    PictureScaler scaler_;
};

}  // namespace

std::unique_ptr<WindowDrawing> MakeSurfaceDrawing(SDL_Window* window, ScaleMode mode) {
    return std::make_unique<SurfaceDrawing>(window, mode);
}

}  // namespace grumwold
