// The picture scaled in memory into the window's own surface, and only the
// rectangle that changed handed to the display (SDL_UpdateWindowSurfaceRects:
// on X11 a shared-memory image put onto the window).
#include <cstring>
#include <stdexcept>

#include "platform/window/window_drawing.hpp"

namespace grumwold {

namespace {

struct Channels {
    int r, g, b;
};

Channels ChannelsOf(std::uint32_t word) {
    // Bytes R, G, B, A in memory.
    unsigned char bytes[4];
    std::memcpy(bytes, &word, 4);
    return Channels{bytes[0], bytes[1], bytes[2]};
}

// a + (b - a) * weight / 256, channel by channel.
Channels Mix(const Channels& a, const Channels& b, int weight) {
    if (weight == 0) return a;
    return Channels{a.r + (b.r - a.r) * weight / 256, a.g + (b.g - a.g) * weight / 256,
                    a.b + (b.b - a.b) * weight / 256};
}

class SurfaceDrawing : public WindowDrawing {
public:
    SurfaceDrawing(SDL_Window* window, ScaleMode mode) : window_(window), mode_(mode) {
        // The surface straight onto the display, not a texture of an OpenGL
        // renderer in between (which SDL would otherwise make for it on X11).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!surface()) throw std::runtime_error(std::string("no window surface: ") + SDL_GetError());
    }

    const char* name() const override { return "window surface"; }

    void show(const PcRenderer& picture, const PictureRect& changed, bool whole) override {
        SDL_Surface* s = surface();
        if (!s) throw std::runtime_error(std::string("the window's surface was lost: ") + SDL_GetError());
        if (s != surface_ || s->w != width_ || s->h != height_) {
            layOut(s);
            whole = true;
        }
        PixelRect dirty;
        if (whole) {
            dirty = PixelRect{0, 0, width_, height_};
        } else {
            if (changed.empty()) return;
            const PixelSpan xs = ReachedPixels(tapsX_, changed.x, changed.x + changed.width);
            const PixelSpan ys = ReachedPixels(tapsY_, changed.y, changed.y + changed.height);
            dirty = PixelRect{fit_.area.x + xs.from, fit_.area.y + ys.from, xs.to - xs.from, ys.to - ys.from};
            if (dirty.empty()) return;
        }
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
        if (whole) {
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
            dirty = PixelRect{0, 0, width_, height_};
            draw(s, picture, fit_.area);
        } else {
            draw(s, picture, dirty);
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        const SDL_Rect rect{dirty.x, dirty.y, dirty.width, dirty.height};
        SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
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
        width_ = s->w;
        height_ = s->h;
        fit_ = FitPicture(width_, height_, mode_);
        tapsX_ = AxisTaps(kPictureWidth, fit_.repeatX, fit_.area.width);
        tapsY_ = AxisTaps(kPictureHeight, fit_.repeatY, fit_.area.height);
    }

    // Writes the window pixels of `rect` (inside the picture's area) from the
    // picture's dots.
    void draw(SDL_Surface* s, const PcRenderer& picture, const PixelRect& rect) {
        const SDL_PixelFormat& f = *s->format;
        const auto word = [&f](const Channels& c) {
            return static_cast<Uint32>(c.r) << f.Rshift | static_cast<Uint32>(c.g) << f.Gshift |
                   static_cast<Uint32>(c.b) << f.Bshift | f.Amask;
        };
        const std::uint32_t* dots = picture.pixels().data();
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            const AxisTap ty = tapsY_[static_cast<std::size_t>(y - fit_.area.y)];
            const std::uint32_t* row0 = dots + static_cast<std::size_t>(ty.first) * kPictureWidth;
            const std::uint32_t* row1 = ty.weight ? row0 + kPictureWidth : row0;
            auto* out = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(s->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * s->pitch) +
                        rect.x;
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                const AxisTap tx = tapsX_[static_cast<std::size_t>(x - fit_.area.x)];
                const int x1 = tx.weight ? tx.first + 1 : tx.first;
                const Channels top = Mix(ChannelsOf(row0[tx.first]), ChannelsOf(row0[x1]), tx.weight);
                const Channels bottom =
                    ty.weight ? Mix(ChannelsOf(row1[tx.first]), ChannelsOf(row1[x1]), tx.weight) : top;
                *out++ = word(Mix(top, bottom, ty.weight));
            }
        }
    }

    SDL_Window* window_;
    ScaleMode mode_;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    PictureFit fit_;
    std::vector<AxisTap> tapsX_;
    std::vector<AxisTap> tapsY_;
};

}  // namespace

std::unique_ptr<WindowDrawing> MakeSurfaceDrawing(SDL_Window* window, ScaleMode mode) {
    return std::make_unique<SurfaceDrawing>(window, mode);
}

}  // namespace grumwold
