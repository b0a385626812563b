#pragma once
// A run as an animated GIF: the VGA picture of the shared renderer at the
// window's shape (sized_picture.hpp), each picture held for its time on the game's
// clock (in the hundredths of a second GIF counts, never less than two, the
// least that browsers hold a frame for), only the part that changed drawn
// again.
#include <cstdint>
#include <optional>
#include <vector>

#include "console/clock.hpp"
#include "console/screen.hpp"
#include "platform/core/picture/gif_image.hpp"
#include "platform/core/picture/pc_renderer.hpp"
#include "platform/render/sized_picture.hpp"

namespace grumwold {

class GifMovie {
public:
    // How long the last picture stays at least before the movie starts again.
    static constexpr int kLastHoldHundredths = 400;
    // The longest a GIF frame holds; a longer still picture is chained over
    // frames that change nothing.
    static constexpr Micros kLongestFrameHundredths = 65'535;

    // The picture at `size`; `idleLimit` (0: none): a picture that stands
    // still for longer is held for that long.
    explicit GifMovie(PictureSize size = {}, Micros idleLimit = 0);
    // The grid as it stands at `at` (times never go back).
    void picture(Micros at, const Screen& screen);
    // The file: the last picture held until the run's end at `endAt` (and at
    // least kLastHoldHundredths), then the end.
    std::vector<std::uint8_t> finish(Micros endAt);
    // The bytes made so far.
    std::size_t size() const { return writer_.size(); }

private:
    void emit(Micros hundredths);

    PcColourRenderer renderer_;
    SizedGifPicture sized_;
    GifWriter writer_;
    PictureRect pending_;              // changed since the last frame written
    std::optional<Micros> pendingAt_;  // when the picture not yet written was first shown
    Micros idleLimitHundredths_ = 0;
};

}  // namespace grumwold
