// The picture through SDL's accelerated renderer: its dots in a texture,
// repeated by whole multiples (nearest) into a second one, and that scaled
// smoothly (linear) into a third of the window's size, which is what each
// present shows. Only the changed part goes through the first two steps; the
// last is clipped to the pixels it reaches.
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/window/window_drawing.hpp"

namespace grumwold {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // glGetString(GL_RENDERER)

// Whether the OpenGL context current now rasterises in software (Mesa's
// llvmpipe, softpipe, swrast).
bool RasterisesInSoftware() {
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* text = getString(kGlRenderer);
    if (!text) return false;
    const std::string renderer = reinterpret_cast<const char*>(text);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}

class RendererDrawing : public WindowDrawing {
public:
    RendererDrawing(SDL_Renderer* renderer, ScaleMode mode) : renderer_(renderer), mode_(mode) {}
    ~RendererDrawing() override {
        destroyTextures();
        SDL_DestroyRenderer(renderer_);
    }

    const char* name() const override { return "renderer"; }

    void show(const PcRenderer& picture, const PictureRect& changed, bool whole) override {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
        if (!dots_ || !placement_.isFor(w, h)) {
            layOut(w, h);
            whole = true;
        }
        PictureRect part = whole ? PictureRect{0, 0, kPictureWidth, kPictureHeight} : changed;
        if (part.empty()) return;
        const SDL_Rect source{part.x, part.y, part.width, part.height};
        const std::uint32_t* first = picture.pixels().data() + static_cast<std::size_t>(part.y) * kPictureWidth +
                                     static_cast<std::size_t>(part.x);
        SDL_UpdateTexture(dots_, &source, first, kPictureWidth * static_cast<int>(sizeof(std::uint32_t)));
        // The dots repeated: nearest, into the same place times the multiples.
        SDL_SetRenderTarget(renderer_, repeated_);
        const PictureFit& fit = placement_.fit();
        const SDL_Rect repeated{part.x * fit.repeatX, part.y * fit.repeatY, part.width * fit.repeatX,
                                part.height * fit.repeatY};
        SDL_RenderCopy(renderer_, dots_, &source, &repeated);
        // Scaled smoothly into the window's picture, only where the change reaches.
        SDL_SetRenderTarget(renderer_, scaled_);
        if (whole) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        // Only the pixels the change reaches, as a quad of the window's
        // picture whose corners take the repeated picture where the whole
        // picture's would: the same samples as drawing all of it.
        const PixelRect reached = placement_.reached(part);
        const PixelRect& area = fit.area;
        const float left = static_cast<float>(reached.x), right = static_cast<float>(reached.x + reached.width);
        const float top = static_cast<float>(reached.y), bottom = static_cast<float>(reached.y + reached.height);
        const auto u = [&](float x) { return (x - static_cast<float>(area.x)) / static_cast<float>(area.width); };
        const auto v = [&](float y) { return (y - static_cast<float>(area.y)) / static_cast<float>(area.height); };
        const SDL_Color white{255, 255, 255, 255};
        const SDL_Vertex corners[4] = {{{left, top}, white, {u(left), v(top)}},
                                       {{right, top}, white, {u(right), v(top)}},
                                       {{right, bottom}, white, {u(right), v(bottom)}},
                                       {{left, bottom}, white, {u(left), v(bottom)}}};
        const int quad[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, repeated_, corners, 4, quad, 6);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, scaled_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    void deviceReset() override {
        // Every texture is made again at the next show, and filled whole.
        destroyTextures();
    }

private:
    void destroyTextures() {
        for (SDL_Texture** t : {&dots_, &repeated_, &scaled_}) {
            if (*t) SDL_DestroyTexture(*t);
            *t = nullptr;
        }
    }

    SDL_Texture* texture(int access, int w, int h, SDL_ScaleMode scale) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, access, w, h);
        if (!t) throw std::runtime_error(std::string("the window's picture was lost: ") + SDL_GetError());
        SDL_SetTextureScaleMode(t, scale);
        return t;
    }

    void layOut(int w, int h) {
        destroyTextures();
        placement_ = PicturePlacement(w, h, mode_);
        const PictureFit& fit = placement_.fit();
        dots_ = texture(SDL_TEXTUREACCESS_STREAMING, kPictureWidth, kPictureHeight, SDL_ScaleModeNearest);
        repeated_ = texture(SDL_TEXTUREACCESS_TARGET, kPictureWidth * fit.repeatX, kPictureHeight * fit.repeatY,
                            SDL_ScaleModeLinear);
        scaled_ = texture(SDL_TEXTUREACCESS_TARGET, w, h, SDL_ScaleModeNearest);
    }

    SDL_Renderer* renderer_;
    ScaleMode mode_;
    SDL_Texture* dots_ = nullptr;
    SDL_Texture* repeated_ = nullptr;
    SDL_Texture* scaled_ = nullptr;
    PicturePlacement placement_;
};

}  // namespace

std::unique_ptr<WindowDrawing> MakeRendererDrawing(SDL_Window* window, ScaleMode mode, bool onlyOnAGpu) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) return nullptr;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0 ||
                          (std::strncmp(info.name, "opengl", 6) == 0 && RasterisesInSoftware());
    if (onlyOnAGpu && software) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return std::make_unique<RendererDrawing>(renderer, mode);
}

}  // namespace grumwold
