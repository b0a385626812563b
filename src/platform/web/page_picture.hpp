#pragma once
// The picture as the page's canvas shows it: the renderer's dots laid onto
// the canvas's own device pixels by the window's rule (the dots repeated by
// whole multiples, then blended linearly to the canvas's size; or whole
// multiples only), kept here and brought up to date where the dots change.
// The page copies the changed pixels onto its canvas as they are: no canvas
// of dots and no scaling in the browser, so that a frame costs the page one
// copy of what changed.
#include <cstdint>
#include <vector>

#include "platform/core/picture/pc_renderer.hpp"
#include "platform/core/picture/picture_scale.hpp"

namespace grumwold {

class PagePicture {
public:
    // The canvas is now `width` x `height` pixels, the dots first repeated
    // `repeatX` x `repeatY`: the picture is drawn again whole and handed to
    // the page. False, and the picture left as it was, when the sizes are
    // none the page can give or a picture that large cannot be held.
    bool fit(int width, int height, int repeatX, int repeatY);
    // The dots of `changed` are new: the canvas's pixels they reach are drawn
    // and handed to the page. Nothing until the page has given the canvas's size.
    void show(const PcRenderer& dots, const PictureRect& changed);

private:
    void draw(const PcRenderer& dots, const PixelRect& part);

    const PcRenderer* dots_ = nullptr;  // the renderer last shown, for a new size
    int width_ = 0;
    int height_ = 0;
    PicturePlacement placement_;
    PictureScaler scaler_;
    std::vector<std::uint32_t> pixels_;
};

// The page has one canvas.
PagePicture& ThePagePicture();

}  // namespace grumwold
