/*
 * Scales the renderer's dots to the output size and keeps the result up to date piece by piece.
 * Both update methods run the same loop, ForEachReached, which works out for each output pixel
 * which dots it blends; one stores the resulting colour, the other a palette number from
 * GifColours. Pixels outside the changed rectangle keep what earlier calls stored, so each
 * rectangle that the renderer reports has to be passed on. The order of the palette matters,
 * because unblended dots are stored as their own colour number.
 */
#include "platform/render/sized_picture.hpp"

#include <charconv>

namespace grumwold {

namespace {

std::optional<int> Side(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The test for empty text has to stand before text[0] is read. A minus sign does parse, and
    // the range below then refuses the number.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '+') return std::nullopt;
    if (value < kMinPictureSide || value > kMaxPictureSide) return std::nullopt;
    return value;
}

// a + (b - a) * weight / 256 in each channel, rounded.
Rgb Mix(const Rgb& a, const Rgb& b, int weight) {
    if (weight == 0) return a;
    // Adding 128, half of 256, rounds to the nearest: 0 and 255 at weight 128 give (32640 + 128) /
    // 256 = 128.
    const auto mix = [weight](int x, int y) { return (x * (256 - weight) + y * weight + 128) / 256; };
    return Rgb{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

}  // namespace

std::optional<PictureSize> ParsePictureSize(std::string_view text) {
    // The first x divides the text. In "720x540x2" the height is then "540x2", which Side refuses
    // because it does not read to the end.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const std::optional<int> width = Side(text.substr(0, x)), height = Side(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return PictureSize{*width, *height};
}

namespace {

// What one output pixel shows: across a row of dots (a, and b blended in by
// `weight` 256ths), then down between two such rows, as the window's drawing
// blends them.
struct Across {
    std::uint8_t a, b;
    int weight;
    // Two dots of one colour need no blending whatever the weight, so flat areas keep the exact
    // colour.
    bool single() const { return weight == 0 || a == b; }
    bool operator==(const Across&) const = default;
    Rgb colour() const { return single() ? PcColourRgb(a) : Mix(PcColourRgb(a), PcColourRgb(b), weight); }
};
struct Blend {
    Across top, bottom;
    int weight;  // of the bottom row
    // A blend of one colour with itself is that colour.
    bool single() const { return (weight == 0 || top == bottom) && top.single(); }
    Rgb colour() const {
        return weight == 0 || top == bottom ? top.colour() : Mix(top.colour(), bottom.colour(), weight);
    }
};

// Calls put(output pixel's index, its blend) for each output pixel that the
// renderer's dots in `changed` reach; returns those pixels.
template <class Put>
PixelRect ForEachReached(const PicturePlacement& placement, const PcColourRenderer& renderer,
                         const PictureRect& changed, int outputWidth, Put put) {
    if (changed.empty()) return PixelRect{};
    const PixelRect reached = placement.reached(changed);
    const PixelRect& area = placement.area();
    const std::vector<AxisTap>& tapsX = placement.tapsX();
    const std::vector<AxisTap>& tapsY = placement.tapsY();
    const std::vector<std::uint8_t>& dots = renderer.pixels();
    const auto dot = [&dots](int x, int y) {
        return dots[static_cast<std::size_t>(y) * kPictureWidth + static_cast<std::size_t>(x)];
    };
    const auto across = [&](int y, const AxisTap& tx) {
        // With weight 0 the dot to the right is not read, so tx.first may be the last column. The
        // zeros put in its place let two such pixels of one colour compare equal in Blend.
        return tx.weight ? Across{dot(tx.first, y), dot(tx.first + 1, y), tx.weight} : Across{dot(tx.first, y), 0, 0};
    };
    for (int y = reached.y; y < reached.y + reached.height; ++y) {
        // The taps are counted from the corner of the picture's area, while x, y and row count
        // from the corner of the output with its black border.
        const AxisTap& ty = tapsY[static_cast<std::size_t>(y - area.y)];
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(outputWidth);
        for (int x = reached.x; x < reached.x + reached.width; ++x) {
            const AxisTap& tx = tapsX[static_cast<std::size_t>(x - area.x)];
            const Across top = across(ty.first, tx);
            // With weight 0 the top row stands in for the bottom one, so the row below, which may
            // not exist, is not read.
            put(row + static_cast<std::size_t>(x),
                Blend{top, ty.weight == 0 ? top : across(ty.first + 1, tx), ty.weight});
        }
    }
    return reached;
}

}  // namespace

PictureSizing::PictureSizing(PictureSize size) : size_(size), placement_(size.width, size.height, ScaleMode::kSharp) {}

PixelRect SizedPicture::update(const PcColourRenderer& renderer, const PictureRect& changed) {
    return ForEachReached(placement_, renderer, changed, size_.width,
                          [this](std::size_t i, const Blend& blend) { dots_[i] = blend.colour(); });
}

PixelRect SizedGifPicture::update(const PcColourRenderer& renderer, const PictureRect& changed) {
    return ForEachReached(placement_, renderer, changed, size_.width, [this](std::size_t i, const Blend& blend) {
        // An unblended pixel has one dot colour, top.a, and that number is also its place in the
        // palette.
        indices_[i] = blend.single() ? blend.top.a : colours_.indexOf(blend.colour());
    });
}

// The sixteen PC colours must come first, in their own order. Black is skipped in the loop since
// blending it with black adds nothing, so there are 16 + 15 * 15 = 241 entries, few enough for a
// one-byte index.
GifColours::GifColours() : palette_(kPcPalette.begin(), kPcPalette.end()) {
    constexpr int kSteps = 16;
    for (std::size_t colour = 1; colour < kPcPalette.size(); ++colour) {
        // Steps 0 and 16 would be black and the colour itself, which the palette already holds.
        // Step 8 gives weight 128, an even mix.
        for (int step = 1; step < kSteps; ++step)
            palette_.push_back(Mix(Rgb{}, kPcPalette[colour], step * 256 / kSteps));
    }
}

std::uint8_t GifColours::indexOf(const Rgb& colour) {
    // Runs of one colour are the rule on a text screen.
    if (lastIndex_ >= 0 && colour == last_) return static_cast<std::uint8_t>(lastIndex_);
    const auto key = static_cast<std::uint32_t>(colour.r << 16 | colour.g << 8 | colour.b);
    // Both ways out below set lastIndex_ too, so the pair stays in step for the shortcut above.
    last_ = colour;
    if (const auto found = known_.find(key); found != known_.end()) {
        lastIndex_ = found->second;
        return found->second;
    }
    std::size_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        const long dr = colour.r - palette_[i].r, dg = colour.g - palette_[i].g, db = colour.b - palette_[i].b;
        const long distance = dr * dr + dg * dg + db * db;
        // Only a strictly smaller distance replaces the best, so of equally near entries the first
        // one wins.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    const auto index = static_cast<std::uint8_t>(best);
    known_.emplace(key, index);
    lastIndex_ = index;
    return index;
}

}  // namespace grumwold
