/*
 * Lays the 720 x 400 picture onto an output of any size and draws it there. FitPicture chooses the
 * area and the whole repeats, AxisTaps turns them into one tap per output column and row, and a
 * placement keeps both for its size. PictureScaler::draw reads the taps to blend source dots into
 * output rows, while reached reads them the other way, from dots to output pixels.
 */
#include "platform/core/picture/picture_scale.hpp"

#include <algorithm>
#include <cmath>

namespace grumwold {

namespace {

// The PC monitor shows the 720 x 400 dots at 4:3: a dot is 1.35 times as tall
// as it is wide.
constexpr int kShownHeight = kPictureWidth * 3 / 4;                           // 540
constexpr double kShape = static_cast<double>(kShownHeight) / kPictureWidth;  // 3 : 4

// The largest 4:3 part of the output, centred.
PixelRect FourToThree(int width, int height) {
    PixelRect area{0, 0, width, height};
    // Cross-multiplied to compare the shapes without fractions: 1920 x 1080 gives 5760 > 4320, so
    // the area is 1440 wide and starts at x = 240.
    if (width * 3 > height * 4) {
        area.width = height * 4 / 3;
        area.x = (width - area.width) / 2;
    } else {
        area.height = width * 3 / 4;
        area.y = (height - area.height) / 2;
    }
    return area;
}

PixelRect Centred(int width, int height, int w, int h) { return PixelRect{(width - w) / 2, (height - h) / 2, w, h}; }

}  // namespace

WholeMultiples WholeMultiplesFor(int width, int height) {
    // Distances from 4:3 are logarithms, so that too tall and too flat by the same factor count
    // alike.
    const double near = std::log(1.15);
    WholeMultiples best;
    double bestOff = 0;
    bool found = false;
    const int mostAcross = std::max(1, width / kPictureWidth), mostDown = std::max(1, height / kPictureHeight);
    for (int across = 1; across <= mostAcross; ++across)
        for (int down = 1; down <= mostDown; ++down) {
            const double off =
                std::abs(std::log(static_cast<double>(kPictureHeight * down) / (kPictureWidth * across) / kShape));
            const int area = across * down, bestArea = best.across * best.down;
            // Within the limit the larger area wins; outside it the nearer shape does, and area
            // settles a tie, with 1e-9 to absorb rounding. At 2560 x 1440, 2 x 3 (off 0.105) beats
            // the larger 3 x 3 (off 0.300). At 1920 x 1080 no shape is within 0.140, and 1 x 1
            // ties with 2 x 2, so 2 x 2 is taken.
            const bool better = !found || (off <= near && (bestOff > near || area > bestArea)) ||
                                (off > near && bestOff > near &&
                                 (off < bestOff - 1e-9 || (std::abs(off - bestOff) < 1e-9 && area > bestArea)));
            if (better) {
                best = WholeMultiples{across, down};
                bestOff = off;
                found = true;
            }
        }
    return best;
}

PictureFit FitPicture(int width, int height, ScaleMode mode) {
    // WholeMultiplesFor answers at least 1 x 1 even where that does not fit, so the size is
    // checked first; this keeps the centred offsets from going negative.
    if (mode == ScaleMode::kInteger && width >= kPictureWidth && height >= kPictureHeight) {
        const WholeMultiples m = WholeMultiplesFor(width, height);
        return PictureFit{Centred(width, height, m.across * kPictureWidth, m.down * kPictureHeight), m.across, m.down};
    }
    // (A window smaller than the picture itself is scaled down the sharp way.)
    PictureFit fit;
    fit.area = FourToThree(width, height);
    fit.repeatX = std::max(1, fit.area.width / kPictureWidth);
    fit.repeatY = std::max(1, fit.area.height / kPictureHeight);
    return fit;
}

std::vector<AxisTap> AxisTaps(int source, int repeat, int output) {
    std::vector<AxisTap> taps(static_cast<std::size_t>(std::max(output, 0)));
    if (source <= 0 || output <= 0) return taps;
    const long long texels = static_cast<long long>(source) * repeat;
    for (int i = 0; i < output; ++i) {
        // The pixel's centre on the repeated picture, as a texel position whose
        // whole part is the texel to the left of it (texel centres at n + 0.5).
        const double at = (i + 0.5) * static_cast<double>(texels) / output - 0.5;
        const double left = std::floor(at);
        long long t0 = static_cast<long long>(left);
        double weight = at - left;
        if (t0 < 0) {
            t0 = 0;
            weight = 0;
        }
        // The last texel has no neighbour to blend. Weight 0 here means that no tap asks for a dot
        // past the last one, which draw relies on when it reads first + 1.
        if (t0 >= texels - 1) {
            t0 = texels - 1;
            weight = 0;
        }
        const int d0 = static_cast<int>(t0 / repeat);
        const int d1 = static_cast<int>((t0 + 1) / repeat);
        AxisTap& tap = taps[static_cast<std::size_t>(i)];
        tap.first = d0;
        // Two texels of the same dot need no blend. With 400 dots repeated twice onto 1080 rows,
        // row 1 falls at 0.61, between two texels of dot 0; row 2 falls at 1.35, between dots 0
        // and 1, and gets weight 90.
        tap.weight = d1 == d0 ? 0 : static_cast<int>(std::lround(weight * 256));
        // A weight rounded up to 256 is the next dot alone, so it is stored that way and weights
        // stay within 0 to 255.
        if (tap.weight == 256) {
            tap.first = d1;
            tap.weight = 0;
        }
    }
    return taps;
}

PixelSpan ReachedPixels(const std::vector<AxisTap>& taps, int first, int last) {
    // Starts inside out, so that the first hit sets both ends and no hit leaves it recognisably
    // empty.
    PixelSpan span{static_cast<int>(taps.size()), 0};
    for (int i = 0; i < static_cast<int>(taps.size()); ++i) {
        const AxisTap& tap = taps[static_cast<std::size_t>(i)];
        const int lastUsed = tap.weight > 0 ? tap.first + 1 : tap.first;
        if (lastUsed >= first && tap.first < last) {
            span.from = std::min(span.from, i);
            span.to = std::max(span.to, i + 1);
        }
    }
    if (span.to <= span.from) return PixelSpan{0, 0};
    return span;
}

PicturePlacement::PicturePlacement(int width, int height, ScaleMode mode)
    : PicturePlacement(width, height, FitPicture(width, height, mode)) {}

// The taps are built from fit_, which must stay declared before them in the class so that it is
// set first.
PicturePlacement::PicturePlacement(int width, int height, const PictureFit& fit)
    : width_(width),
      height_(height),
      fit_(fit),
      tapsX_(AxisTaps(kPictureWidth, fit_.repeatX, fit_.area.width)),
      tapsY_(AxisTaps(kPictureHeight, fit_.repeatY, fit_.area.height)) {}

PixelRect PicturePlacement::reached(const PictureRect& part) const {
    const PixelSpan xs = ReachedPixels(tapsX_, part.x, part.x + part.width);
    const PixelSpan ys = ReachedPixels(tapsY_, part.y, part.y + part.height);
    return PixelRect{fit_.area.x + xs.from, fit_.area.y + ys.from, xs.to - xs.from, ys.to - ys.from};
}

std::uint32_t MixPixels(std::uint32_t a, std::uint32_t b, int weight) {
    if (weight == 0 || a == b) return a;
    // Two channels at a time: R and B (bytes 0 and 2), then G.
    const auto w = static_cast<std::uint32_t>(weight), v = 256 - w;
    const std::uint32_t redBlue = ((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8 & 0xFF00FFu;
    const std::uint32_t green = ((a & 0xFF00u) * v + (b & 0xFF00u) * w) >> 8 & 0xFF00u;
    return redBlue | green | (a & 0xFF000000u);
}

void PictureScaler::draw(const PicturePlacement& placement, const PcRenderer& picture, const PixelRect& rect,
                         const Row& row) {
    if (rect.empty()) return;
    const PixelRect& area = placement.area();
    const std::vector<AxisTap>& tapsX = placement.tapsX();
    const std::vector<AxisTap>& tapsY = placement.tapsY();
    const std::size_t width = static_cast<std::size_t>(rect.width);
    across_[0].resize(width);
    across_[1].resize(width);
    line_.resize(width);
    int held[2] = {-1, -1};  // the source rows in across_
    // Source row `dotRow` scaled across, made into the slot that does not hold `keep`.
    const auto acrossRow = [&](int dotRow, int keep) -> const std::vector<std::uint32_t>& {
        for (int i = 0; i < 2; ++i)
            if (held[i] == dotRow) return across_[i];
        // The row `keep` may be in use by the caller or needed next. Going from rows 3 and 4 to
        // rows 4 and 5, row 4 stays and row 5 replaces row 3.
        const int slot = held[0] == keep ? 1 : 0;
        held[slot] = dotRow;
        std::vector<std::uint32_t>& out = across_[slot];
        const std::uint32_t* dots = picture.pixels().data() + static_cast<std::size_t>(dotRow) * kPictureWidth;
        for (std::size_t i = 0; i < width; ++i) {
            const AxisTap tx = tapsX[static_cast<std::size_t>(rect.x - area.x) + i];
            out[i] = tx.weight ? MixPixels(dots[tx.first], dots[tx.first + 1], tx.weight) : dots[tx.first];
        }
        return out;
    };
    const AxisTap* previous = nullptr;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const AxisTap& ty = tapsY[static_cast<std::size_t>(y - area.y)];
        // A row with the taps of the one above is that row again.
        if (!previous || !(*previous == ty)) {
            const std::vector<std::uint32_t>& top = acrossRow(ty.first, ty.first + 1);
            if (ty.weight) {
                const std::vector<std::uint32_t>& bottom = acrossRow(ty.first + 1, ty.first);
                for (std::size_t i = 0; i < width; ++i) line_[i] = MixPixels(top[i], bottom[i], ty.weight);
            } else {
                std::copy(top.begin(), top.end(), line_.begin());
            }
        }
        // Repeated rows are handed over too. Later rows overwrite this buffer, so the callee must
        // use or copy the line before it returns.
        row(y, line_.data());
        previous = &ty;
    }
}

}  // namespace grumwold
