#pragma once
// How the 720 x 400 picture is laid onto a window of any size. Sharp scaling
// (the default): the dots repeated by the largest whole multiple that fits
// (nearest sampling), then scaled smoothly to the exact size, so that every dot
// is the same size to within one blended screen pixel, at the PC monitor's 4:3.
// Whole multiples only (--scale integer): every dot exactly the same whole
// number of pixels across and down, the largest that fit within 15% of 4:3
// (else the nearest 4:3), black bars around.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/picture/pc_renderer.hpp"

namespace grumwold {

enum class ScaleMode { kSharp, kInteger };

// A rectangle of window pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// Where the picture stands in an output of `width` x `height` pixels (the rest
// is black) and the whole multiples its dots are first repeated by.
struct PictureFit {
    PixelRect area;
    int repeatX = 1;
    int repeatY = 1;
    bool operator==(const PictureFit&) const = default;
};
PictureFit FitPicture(int width, int height, ScaleMode mode);

// The whole multiples of the dots across and down for whole-multiple scaling
// in `width` x `height` pixels: of those that fit (at least one each way), the
// largest whose shape is within 15% of 4:3, else the one nearest 4:3. The
// window and the page (asking the module) choose by it.
struct WholeMultiples {
    int across = 1;
    int down = 1;
    bool operator==(const WholeMultiples&) const = default;
};
WholeMultiples WholeMultiplesFor(int width, int height);

// One output pixel of an axis: the source dot it starts from and the weight,
// in 256ths, of the next dot blended into it (0: the dot alone).
struct AxisTap {
    int first = 0;
    int weight = 0;
    bool operator==(const AxisTap&) const = default;
};
// The taps of the `output` pixels showing `source` dots repeated `repeat`
// times each and then scaled linearly (as a GPU's linear filter samples the
// repeated picture, pixel centres on texel centres, edges clamped).
std::vector<AxisTap> AxisTaps(int source, int repeat, int output);

// The output pixels [from, to) that source dots [first, last) reach through
// the taps (every pixel that blends one of them).
struct PixelSpan {
    int from = 0;
    int to = 0;
};
PixelSpan ReachedPixels(const std::vector<AxisTap>& taps, int first, int last);

// The picture laid onto an output of one size, worked out once for that size:
// where it stands, and the taps of the output's columns and rows across it.
class PicturePlacement {
public:
    PicturePlacement() = default;
    PicturePlacement(int width, int height, ScaleMode mode);

    // Laid out as `fit` says, for an output that the page sizes and places
    // itself (its canvas is the picture's area).
    PicturePlacement(int width, int height, const PictureFit& fit);

    // Whether it was laid out for an output of this size.
    bool isFor(int width, int height) const { return width == width_ && height == height_; }
    const PictureFit& fit() const { return fit_; }
    const PixelRect& area() const { return fit_.area; }
    // The taps of the area's columns and rows (index 0: the area's first).
    const std::vector<AxisTap>& tapsX() const { return tapsX_; }
    const std::vector<AxisTap>& tapsY() const { return tapsY_; }
    // The output pixels that the dots `part` of the picture reach (every
    // pixel that blends one of them), inside the area.
    PixelRect reached(const PictureRect& part) const;

private:
    int width_ = 0;
    int height_ = 0;
    PictureFit fit_;
    std::vector<AxisTap> tapsX_;
    std::vector<AxisTap> tapsY_;
};

// Two pixel words blended: a + (b - a) * weight / 256 in each
// of R, G and B, rounded down; the fourth byte (alpha) is a's.
std::uint32_t MixPixels(std::uint32_t a, std::uint32_t b, int weight);

// Draws the picture's dots by a placement into the rows of an output, as
// pixel words in the renderer's byte order: each source row scaled across
// once, each output row the blend of two of them. The window's own surface
// and the page's canvas are drawn so.
class PictureScaler {
public:
    // Calls row(y, line) for each output row y of `rect` (inside the
    // placement's area), `line` its rect.width pixel words.
    using Row = std::function<void(int y, const std::uint32_t* line)>;
    void draw(const PicturePlacement& placement, const PcRenderer& picture, const PixelRect& rect, const Row& row);

private:
    std::vector<std::uint32_t> across_[2];  // source rows scaled across
    std::vector<std::uint32_t> line_;
};

}  // namespace grumwold
