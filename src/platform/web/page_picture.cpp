#include "platform/web/page_picture.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/web/page_bridge.hpp"

namespace grumwold {

namespace {

// A canvas larger than this each way is none a screen gives.
constexpr int kMostCanvasSide = 16384;

}  // namespace

bool PagePicture::fit(int width, int height, int repeatX, int repeatY) {
    if (width < 1 || height < 1 || width > kMostCanvasSide || height > kMostCanvasSide) return false;
    // The dots are repeated only as often as they fit whole.
    if (repeatX < 1 || repeatY < 1 || repeatX > std::max(1, width / kPictureWidth) ||
        repeatY > std::max(1, height / kPictureHeight))
        return false;
    try {
        pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), PixelOf(Rgb{}));
        pixels_.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        pixels_.clear();
        pixels_.shrink_to_fit();
        width_ = height_ = 0;
        return false;
    }
    width_ = width;
    height_ = height;
    placement_ = PicturePlacement(width, height, PictureFit{PixelRect{0, 0, width, height}, repeatX, repeatY});
    if (dots_) draw(*dots_, PixelRect{0, 0, width, height});
    return true;
}

void PagePicture::show(const PcRenderer& dots, const PictureRect& changed) {
    dots_ = &dots;
    if (width_ == 0 || changed.empty()) return;
    draw(dots, placement_.reached(changed));
}

void PagePicture::draw(const PcRenderer& dots, const PixelRect& part) {
    if (part.empty()) return;
    std::uint32_t* out = pixels_.data();
    const auto width = static_cast<std::size_t>(width_);
    scaler_.draw(placement_, dots, part, [&](int y, const std::uint32_t* line) {
        std::memcpy(out + static_cast<std::size_t>(y) * width + static_cast<std::size_t>(part.x), line,
                    static_cast<std::size_t>(part.width) * sizeof(std::uint32_t));
    });
    page::Show(pixels_.data(), width_, height_, part);
}

PagePicture& ThePagePicture() {
    static PagePicture picture;
    return picture;
}

}  // namespace grumwold

extern "C" {

// The page's canvas is `width` x `height` device pixels, the picture's dots
// repeated `repeatX` x `repeatY` before they are blended to that size: 1 when
// the picture is drawn so (and handed to the page whole), 0 when it cannot be.
EMSCRIPTEN_KEEPALIVE int grumwold_picture_fit(int width, int height, int repeatX, int repeatY) {
    return grumwold::ThePagePicture().fit(width, height, repeatX, repeatY) ? 1 : 0;
}
}
