// The picture scaled in memory into the window's own surface, and only the
// rectangle that changed handed to the display (SDL_UpdateWindowSurfaceRects:
// on X11 a shared-memory image put onto the window).
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/window/window_drawing.hpp"

namespace grumwold {

namespace {

// Colours as 0x00RRGGBB words.
std::uint32_t Packed(std::uint32_t pixel) {
    // The renderer's pixels are bytes R, G, B, A in memory.
    unsigned char bytes[4];
    std::memcpy(bytes, &pixel, 4);
    return static_cast<std::uint32_t>(bytes[0]) << 16 | static_cast<std::uint32_t>(bytes[1]) << 8 | bytes[2];
}

// a + (b - a) * weight / 256 in each channel, two channels at a time.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) {
    if (weight == 0 || a == b) return a;
    const auto w = static_cast<std::uint32_t>(weight), v = 256 - w;
    const std::uint32_t redBlue = ((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8 & 0xFF00FFu;
    const std::uint32_t green = ((a & 0xFF00u) * v + (b & 0xFF00u) * w) >> 8 & 0xFF00u;
    return redBlue | green;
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
    // picture's dots: each source row scaled across once, each window row the
    // blend of two of them, and a window row like the one above copied.
    void draw(SDL_Surface* s, const PcRenderer& picture, const PixelRect& rect) {
        const SDL_PixelFormat& f = *s->format;
        const PixelRect& area = placement_.area();
        const std::vector<AxisTap>& tapsX = placement_.tapsX();
        const std::vector<AxisTap>& tapsY = placement_.tapsY();
        const bool native = f.Rshift == 16 && f.Gshift == 8 && f.Bshift == 0 && f.Amask == 0;
        const std::size_t width = static_cast<std::size_t>(rect.width);
        across_[0].resize(width);
        across_[1].resize(width);
        line_.resize(width);
        int held[2] = {-1, -1};  // the source rows in across_
        // Source row `row` scaled across, made into the slot that does not hold `keep`.
        const auto acrossRow = [&](int row, int keep) -> const std::vector<std::uint32_t>& {
            for (int i = 0; i < 2; ++i)
                if (held[i] == row) return across_[i];
            const int slot = held[0] == keep ? 1 : 0;
            held[slot] = row;
            std::vector<std::uint32_t>& out = across_[slot];
            const std::uint32_t* dots = picture.pixels().data() + static_cast<std::size_t>(row) * kPictureWidth;
            for (std::size_t i = 0; i < width; ++i) {
                const AxisTap tx = tapsX[static_cast<std::size_t>(rect.x - area.x) + i];
                const std::uint32_t a = Packed(dots[tx.first]);
                out[i] = tx.weight ? Mix(a, Packed(dots[tx.first + 1]), tx.weight) : a;
            }
            return out;
        };
        const AxisTap* previous = nullptr;
        Uint32* previousOut = nullptr;
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            const AxisTap& ty = tapsY[static_cast<std::size_t>(y - area.y)];
            auto* out = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(s->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * s->pitch) +
                        rect.x;
            if (previous && *previous == ty) {
                std::memcpy(out, previousOut, width * sizeof(Uint32));
            } else {
                const std::vector<std::uint32_t>& top = acrossRow(ty.first, ty.first + 1);
                if (ty.weight) {
                    const std::vector<std::uint32_t>& bottom = acrossRow(ty.first + 1, ty.first);
                    for (std::size_t i = 0; i < width; ++i) line_[i] = Mix(top[i], bottom[i], ty.weight);
                } else {
                    std::copy(top.begin(), top.end(), line_.begin());
                }
                for (std::size_t i = 0; i < width; ++i) {
                    const std::uint32_t c = line_[i];
                    out[i] = native ? c
                                    : (c >> 16 & 0xFF) << f.Rshift | (c >> 8 & 0xFF) << f.Gshift |
                                          (c & 0xFF) << f.Bshift | f.Amask;
                }
            }
            previous = &ty;
            previousOut = out;
        }
    }

    SDL_Window* window_;
    ScaleMode mode_;
    SDL_Surface* surface_ = nullptr;
    PicturePlacement placement_;
    std::vector<std::uint32_t> across_[2];  // source rows scaled across
    std::vector<std::uint32_t> line_;
};

}  // namespace

std::unique_ptr<WindowDrawing> MakeSurfaceDrawing(SDL_Window* window, ScaleMode mode) {
    return std::make_unique<SurfaceDrawing>(window, mode);
}

}  // namespace grumwold
