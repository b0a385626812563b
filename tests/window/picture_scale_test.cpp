// How the 720 x 400 picture is laid onto windows of many sizes: where it
// stands at 4:3 and the whole multiples its dots take, the sharp scaling's
// dots all of one size to within a blended pixel, and the picture drawn so
// (the window's own surface, the page's canvas) where its dots change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/picture/picture_scale.hpp"

namespace grumwold {
namespace {

struct FitCase {
    const char* name;
    int width, height;
    ScaleMode mode;
    PictureFit expected;
};

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, PlacesThePictureAndItsMultiples) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FitPicture(c.width, c.height, c.mode), c.expected);
}

// The 4:3 area: the largest w x h with w = 4h/3, centred; the sharp scaling's
// multiples the whole numbers of 720 and 400 in it. Whole multiples only: kx x
// ky dots, 720kx x 400ky, the largest whose shape 400ky : 720kx is within 15%
// of 3 : 4 (1x1 and 2x2 are 26% off, 3x4 1%), else the nearest.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Fit,
    ::testing::Values(FitCase{"sharp720x540", 720, 540, ScaleMode::kSharp, {{0, 0, 720, 540}, 1, 1}},
                      FitCase{"sharp1440x1080", 1440, 1080, ScaleMode::kSharp, {{0, 0, 1440, 1080}, 2, 2}},
                      FitCase{"sharpWide", 1200, 600, ScaleMode::kSharp, {{200, 0, 800, 600}, 1, 1}},
                      FitCase{"sharpTall", 800, 900, ScaleMode::kSharp, {{0, 150, 800, 600}, 1, 1}},
                      FitCase{"sharp1920x1200", 1920, 1200, ScaleMode::kSharp, {{160, 0, 1600, 1200}, 2, 3}},
                      FitCase{"sharpSmall", 360, 270, ScaleMode::kSharp, {{0, 0, 360, 270}, 1, 1}},
                      FitCase{"integer720x540", 720, 540, ScaleMode::kInteger, {{0, 70, 720, 400}, 1, 1}},
                      FitCase{"integer1440x1080", 1440, 1080, ScaleMode::kInteger, {{0, 140, 1440, 800}, 2, 2}},
                      FitCase{"integer2160x1620", 2160, 1620, ScaleMode::kInteger, {{0, 10, 2160, 1600}, 3, 4}},
                      FitCase{"integerWide", 2000, 1000, ScaleMode::kInteger, {{280, 100, 1440, 800}, 2, 2}},
                      FitCase{"integerTooSmall", 600, 450, ScaleMode::kInteger, {{0, 0, 600, 450}, 1, 1}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The whole multiples alone, as the page asks them of the module for a room of
// any size: within 15% of 4:3 the largest (3x4 at 1%, before 2x2 at 26%);
// none within it, the nearest, and of two as near (1x1 and 2x2) the larger; a
// room smaller than the picture, one each way (the page shows it cut).
TEST(WholeMultiples, TheLargestNear4To3ElseTheNearest) {
    struct Case {
        int width, height;
        WholeMultiples expected;
    };
    const Case cases[] = {
        {720, 400, {1, 1}}, {1600, 872, {2, 2}}, {2160, 1620, {3, 4}}, {5000, 1000, {2, 2}},
        {600, 300, {1, 1}}, {0, 0, {1, 1}},      {1440, 1600, {2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholeMultiplesFor(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

// Each dot's share of the output pixels: the pixels' weights that fall on it.
std::vector<double> DotShares(const std::vector<AxisTap>& taps, int dots) {
    std::vector<double> share(static_cast<std::size_t>(dots), 0.0);
    for (const AxisTap& tap : taps) {
        share[static_cast<std::size_t>(tap.first)] += (256 - tap.weight) / 256.0;
        if (tap.weight) share[static_cast<std::size_t>(tap.first) + 1] += tap.weight / 256.0;
    }
    return share;
}

TEST(AxisTaps, WholeMultiplesAreTheDotsRepeated) {
    for (const int repeat : {1, 2, 3}) {
        const std::vector<AxisTap> taps = AxisTaps(400, repeat, 400 * repeat);
        for (int i = 0; i < 400 * repeat; ++i)
            ASSERT_EQ(taps[static_cast<std::size_t>(i)], (AxisTap{i / repeat, 0})) << repeat << "x, pixel " << i;
    }
}

struct EvenCase {
    const char* name;
    int dots, output;
};

class SharpScaling : public ::testing::TestWithParam<EvenCase> {};

TEST_P(SharpScaling, GivesEveryDotTheSameShareToWithinOnePixel) {
    const EvenCase& c = GetParam();
    const int repeat = std::max(1, c.output / c.dots);
    const std::vector<double> share = DotShares(AxisTaps(c.dots, repeat, c.output), c.dots);
    const auto [least, most] = std::minmax_element(share.begin(), share.end());
    EXPECT_LT(*most - *least, 1.0) << "dots from " << *least << " to " << *most << " pixels";
    // And nothing is lost or made up: the shares add up to the output.
    double total = 0;
    for (const double s : share) total += s;
    EXPECT_NEAR(total, c.output, 1e-6);
    // Each pixel blends at most the two dots next to each other.
    for (const AxisTap& tap : AxisTaps(c.dots, repeat, c.output)) {
        EXPECT_GE(tap.weight, 0);
        EXPECT_LT(tap.weight, 256);
        EXPECT_LT(tap.first + (tap.weight ? 1 : 0), c.dots);
    }
}

// The rows at 1440 x 1080 (400 dots on 1080 pixels: nearest makes them 3, 3, 2
// pixels tall in turn), at 720 x 540, and the columns of a 1000-pixel-wide picture.
INSTANTIATE_TEST_SUITE_P(Sizes, SharpScaling,
                         ::testing::Values(EvenCase{"rowsAt1080", 400, 1080}, EvenCase{"rowsAt540", 400, 540},
                                           EvenCase{"columnsAt1000", 720, 1000}, EvenCase{"rowsAt1200", 400, 1200}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(ReachedPixels, AreEveryPixelThatBlendsAChangedDot) {
    const std::vector<AxisTap> taps = AxisTaps(400, 2, 1080);
    struct Range {
        int first, last;
    };
    for (const Range r : {Range{0, 1}, Range{17, 18}, Range{100, 164}, Range{399, 400}, Range{0, 400}}) {
        const PixelSpan span = ReachedPixels(taps, r.first, r.last);
        for (int i = 0; i < 1080; ++i) {
            const AxisTap& tap = taps[static_cast<std::size_t>(i)];
            const bool uses = (tap.first >= r.first && tap.first < r.last) ||
                              (tap.weight > 0 && tap.first + 1 >= r.first && tap.first + 1 < r.last);
            const bool inside = i >= span.from && i < span.to;
            EXPECT_TRUE(!uses || inside) << "pixel " << i << " blends dots " << r.first << "-" << r.last;
        }
        EXPECT_LE(span.to - span.from, (r.last - r.first) * 1080 / 400 + 4) << "more than the change reaches";
    }
}

// Whether output pixel i of an axis blends one of the dots [first, last).
bool Blends(const AxisTap& tap, int first, int last) {
    return (tap.first >= first && tap.first < last) ||
           (tap.weight > 0 && tap.first + 1 >= first && tap.first + 1 < last);
}

struct PlacementCase {
    const char* name;
    int width, height;
    ScaleMode mode;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// Where the dots of a changed part land in the window: every window pixel
// that blends one of them, inside the picture's area (never on a bar), found
// afresh here from the area and the taps of each axis.
TEST_P(Placement, ReachesEveryWindowPixelThatBlendsAChangedDot) {
    const PlacementCase& c = GetParam();
    const PicturePlacement placement(c.width, c.height, c.mode);
    EXPECT_TRUE(placement.isFor(c.width, c.height));
    EXPECT_FALSE(placement.isFor(c.width + 1, c.height));
    const PixelRect area = FitPicture(c.width, c.height, c.mode).area;
    EXPECT_EQ(placement.area(), area);
    EXPECT_EQ(placement.reached(PictureRect{0, 0, 720, 400}), area) << "the whole picture";
    const auto tapsX = AxisTaps(720, placement.fit().repeatX, area.width);
    const auto tapsY = AxisTaps(400, placement.fit().repeatY, area.height);
    // A cell at each corner, one in the middle, a row of cells and a single dot.
    for (const PictureRect part :
         {PictureRect{0, 0, 9, 16}, PictureRect{711, 384, 9, 16}, PictureRect{0, 384, 9, 16},
          PictureRect{360, 192, 9, 16}, PictureRect{0, 48, 720, 16}, PictureRect{100, 7, 1, 1}}) {
        const PixelRect r = placement.reached(part);
        const std::string what = std::to_string(part.x) + "," + std::to_string(part.y) + " " +
                                 std::to_string(part.width) + " x " + std::to_string(part.height);
        EXPECT_GE(r.x, area.x) << what;
        EXPECT_GE(r.y, area.y) << what;
        EXPECT_LE(r.x + r.width, area.x + area.width) << what;
        EXPECT_LE(r.y + r.height, area.y + area.height) << what;
        for (int i = 0; i < area.width; ++i) {
            const bool inside = area.x + i >= r.x && area.x + i < r.x + r.width;
            EXPECT_TRUE(!Blends(tapsX[static_cast<std::size_t>(i)], part.x, part.x + part.width) || inside)
                << what << ": column " << area.x + i;
        }
        for (int i = 0; i < area.height; ++i) {
            const bool inside = area.y + i >= r.y && area.y + i < r.y + r.height;
            EXPECT_TRUE(!Blends(tapsY[static_cast<std::size_t>(i)], part.y, part.y + part.height) || inside)
                << what << ": row " << area.y + i;
        }
    }
}

// Bars to the left and right, above and below, whole multiples between bars.
INSTANTIATE_TEST_SUITE_P(Windows, Placement,
                         ::testing::Values(PlacementCase{"sharpWide", 1200, 600, ScaleMode::kSharp},
                                           PlacementCase{"sharpTall", 800, 900, ScaleMode::kSharp},
                                           PlacementCase{"sharp1440x1080", 1440, 1080, ScaleMode::kSharp},
                                           PlacementCase{"integerWide", 2000, 1000, ScaleMode::kInteger}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Blending two pixel words: each of R, G and B on its own, rounded down;
// the first's alpha kept.
TEST(MixPixels, BlendsEachChannelOnItsOwn) {
    struct Case {
        std::uint32_t a, b;
        int weight;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0xFF0000FFu, 0xFFFFFFFFu, 0, 0xFF0000FFu},    // no weight: the first
        {0xFF0000FFu, 0xFF0000FFu, 200, 0xFF0000FFu},  // one colour: itself
        {0xFF000000u, 0xFFFFFFFFu, 128, 0xFF7F7F7Fu},  // black to white, halfway
        {0xFF0000FFu, 0xFFFF0000u, 64, 0xFF3F00BFu},   // red to blue, a quarter
        {0xFF00AA00u, 0xFF000000u, 255, 0xFF000000u},  // nearly all the second (170 / 256 rounds down)
        {0x00100040u, 0xFF300080u, 128, 0x00200060u},  // alpha is the first's
    };
    for (const Case& c : cases)
        EXPECT_EQ(MixPixels(c.a, c.b, c.weight), c.expected) << std::hex << c.a << " " << c.b << " " << c.weight;
}

// The picture drawn into an output of its own (as the page's canvas is) by
// the scaler: whole, or only where the dots changed.
class ScaledOutput {
public:
    ScaledOutput(int width, int height, const PictureFit& fit)
        : width_(width),
          placement_(width, height, fit),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}
    void draw(const PcRenderer& dots, const PixelRect& part) {
        scaler_.draw(placement_, dots, part, [&](int y, const std::uint32_t* line) {
            std::copy(line, line + part.width, pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + part.x);
        });
    }
    void drawWhole(const PcRenderer& dots) { draw(dots, placement_.area()); }
    void drawChanges(const PcRenderer& dots) {
        for (int row = 1; row <= kRows; ++row) draw(dots, placement_.reached(dots.changedInRow(row)));
    }
    std::uint32_t at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

private:
    int width_;
    PicturePlacement placement_;
    PictureScaler scaler_;
    std::vector<std::uint32_t> pixels_;
};

Screen ScreenOfColours(int shift) {
    Screen screen;
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col)
            screen.at(row, col) = Cell{static_cast<std::uint8_t>(32 + (row * 7 + col * 3 + shift) % 95),
                                       static_cast<std::uint8_t>((row + col + shift) % 16)};
    return screen;
}

struct ScaledCase {
    const char* name;
    int width, height;
    PictureFit fit;
};

class Scaled : public ::testing::TestWithParam<ScaledCase> {};

// A picture kept up to date by drawing only the pixels its changed dots
// reach is, pixel for pixel, the picture of the last screen drawn whole:
// nothing a change blends into is left stale.
TEST_P(Scaled, DrawnWhereTheDotsChangedIsThePictureDrawnWhole) {
    const ScaledCase& c = GetParam();
    PcRenderer dots;
    ScaledOutput kept(c.width, c.height, c.fit);
    Screen screen = ScreenOfColours(0);
    dots.render(screen, false);
    kept.drawWhole(dots);
    // A frame of play: a few cells here and there, one at each edge.
    for (const auto& [row, col] : {std::pair{1, 1}, std::pair{4, 40}, std::pair{4, 41}, std::pair{13, 80},
                                   std::pair{25, 1}, std::pair{25, 80}, std::pair{20, 33}}) {
        screen.at(row, col) = Cell{219, static_cast<std::uint8_t>(15 - screen.at(row, col).colour % 16)};
    }
    dots.render(screen, false);
    kept.drawChanges(dots);
    ScaledOutput whole(c.width, c.height, c.fit);
    whole.drawWhole(dots);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(kept.at(x, y), whole.at(x, y)) << "pixel (" << x << ", " << y << ")";
}

// The page's canvas is the picture's area itself: its own sharp size (not
// 4:3 to the pixel), a multiple and a half, and whole multiples.
INSTANTIATE_TEST_SUITE_P(Outputs, Scaled,
                         ::testing::Values(ScaledCase{"sharp918x688", 918, 688, {{0, 0, 918, 688}, 1, 1}},
                                           ScaledCase{"sharp1170x877", 1170, 877, {{0, 0, 1170, 877}, 1, 2}},
                                           ScaledCase{"sharpSmaller390x292", 390, 292, {{0, 0, 390, 292}, 1, 1}},
                                           ScaledCase{"integer1440x800", 1440, 800, {{0, 0, 1440, 800}, 2, 2}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// In whole multiples every pixel is its dot, exactly.
TEST(ScaledWholeMultiples, AreEveryDotRepeated) {
    PcRenderer dots;
    dots.render(ScreenOfColours(5), false);
    ScaledOutput output(2160, 1600, PictureFit{{0, 0, 2160, 1600}, 3, 4});
    output.drawWhole(dots);
    for (int y = 0; y < 1600; ++y)
        for (int x = 0; x < 2160; ++x) ASSERT_EQ(output.at(x, y), dots.pixel(x / 3, y / 4)) << x << ", " << y;
}

}  // namespace
}  // namespace grumwold
