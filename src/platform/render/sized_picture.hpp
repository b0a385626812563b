#pragma once
// The pictures of a run at the window's shape: the renderer's 720 x 400 dots
// laid onto an output of any size by the window's sharp rule (dots repeated by
// the largest whole multiple that fits, then blended linearly to the 4:3 area,
// black around it). The default, 720 x 540, is the window's 4:3 at the
// picture's own width.
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/picture/pc_colours.hpp"
#include "platform/core/picture/pc_renderer.hpp"
#include "platform/core/picture/picture_scale.hpp"

namespace grumwold {

struct PictureSize {
    int width = kPictureWidth;
    int height = kPictureWidth * 3 / 4;
    bool operator==(const PictureSize&) const = default;
};
inline constexpr int kMinPictureSide = 16;
inline constexpr int kMaxPictureSide = 8192;

// "WxH" (each side from kMinPictureSide to kMaxPictureSide), or nothing.
std::optional<PictureSize> ParsePictureSize(std::string_view text);

// The colours of a GIF of sized pictures: the PC's sixteen and each of them
// blended with black in fifteen steps, 241 in all. A dot's edge against black
// (nearly every edge on a text screen) is then within half a step of its
// blend; an edge between two other colours takes the nearest of them. Each
// colour is looked up once.
class GifColours {
public:
    GifColours();
    const std::vector<Rgb>& palette() const { return palette_; }
    std::uint8_t indexOf(const Rgb& colour);

private:
    std::vector<Rgb> palette_;
    std::unordered_map<std::uint32_t, std::uint8_t> known_;
    Rgb last_;
    int lastIndex_ = -1;
};

// The renderer's dots laid onto an output of one size, by the window's sharp rule.
class PictureSizing {
public:
    explicit PictureSizing(PictureSize size);

    int width() const { return size_.width; }
    int height() const { return size_.height; }
    // The output pixels that the dots `changed` reach.
    PixelRect reached(const PictureRect& changed) const {
        return changed.empty() ? PixelRect{} : placement_.reached(changed);
    }

protected:
    std::size_t pixels() const {
        return static_cast<std::size_t>(size_.width) * static_cast<std::size_t>(size_.height);
    }

    PictureSize size_;
    PicturePlacement placement_;
};

// The output, row after row, in colours.
class SizedPicture : public PictureSizing {
public:
    explicit SizedPicture(PictureSize size = {}) : PictureSizing(size), dots_(pixels()) {}
    // Brings the output up to date with the renderer's dots in `changed`;
    // returns the output pixels that changed with them.
    PixelRect update(const PcColourRenderer& renderer, const PictureRect& changed);
    const std::vector<Rgb>& dots() const { return dots_; }

private:
    std::vector<Rgb> dots_;
};

// The same output in GifColours' numbers: a pixel that blends no colours is
// the PC's colour number itself (the palette's first sixteen), only a blend
// is looked up.
class SizedGifPicture : public PictureSizing {
public:
    explicit SizedGifPicture(PictureSize size = {}) : PictureSizing(size), indices_(pixels()) {}
    PixelRect update(const PcColourRenderer& renderer, const PictureRect& changed);
    const std::vector<std::uint8_t>& indices() const { return indices_; }
    const std::vector<Rgb>& palette() const { return colours_.palette(); }

private:
    GifColours colours_;
    std::vector<std::uint8_t> indices_;
};

}  // namespace grumwold
