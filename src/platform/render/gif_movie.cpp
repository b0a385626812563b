#include "platform/render/gif_movie.hpp"

#include <algorithm>

namespace grumwold {

namespace {

PictureRect Union(const PictureRect& a, const PictureRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return PictureRect{x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

// Hundredths of a second since the start, rounded: frame lengths taken as
// differences of these add up to the run's own length.
Micros Hundredths(Micros at) { return (at + 5'000) / 10'000; }

}  // namespace

GifMovie::GifMovie(PictureSize size, Micros idleLimit)
    : sized_(size),
      writer_(size.width, size.height, sized_.palette(), kPcPalette.size()),
      idleLimitHundredths_(idleLimit == 0 ? 0 : std::max<Micros>(2, Hundredths(idleLimit))) {
    // The run starts on the console's blank screen, at virtual time 0, so the
    // frames' lengths add up to the times on the game's clock.
    picture(0, Screen{});
}

void GifMovie::picture(Micros at, const Screen& screen) {
    // The VGA's blink, on the game's clock from the run's start.
    const PictureRect dots = renderer_.render(screen, CursorLit(at));
    const PixelRect changed = sized_.reached(dots);
    if (changed.empty()) return;
    // The picture before this one is written first, as it stood.
    if (pendingAt_ && Hundredths(at) >= Hundredths(*pendingAt_) + 2) {
        Micros held = Hundredths(at) - Hundredths(*pendingAt_);
        if (idleLimitHundredths_ != 0) held = std::min(held, idleLimitHundredths_);
        emit(held);
    }
    sized_.update(renderer_, dots);
    // A picture shown for less than a frame's time is drawn over by the next.
    if (!pendingAt_) pendingAt_ = at;
    pending_ = Union(pending_, PictureRect{changed.x, changed.y, changed.width, changed.height});
}

void GifMovie::emit(Micros hundredths) {
    // Each frame holds two hundredths at least (less is played as a tenth).
    const auto take = [&hundredths] {
        Micros part = std::min(hundredths, kLongestFrameHundredths);
        if (hundredths - part == 1) --part;
        hundredths -= part;
        return static_cast<int>(part);
    };
    writer_.frame(sized_.indices(), pending_.x, pending_.y, pending_.width, pending_.height, take());
    // The rest of a long stretch: one dot drawn again as it is, the picture unchanged.
    while (hundredths > 0) writer_.frame(sized_.indices(), 0, 0, 1, 1, take());
    pending_ = PictureRect{};
    pendingAt_.reset();
}

std::vector<std::uint8_t> GifMovie::finish(Micros endAt) {
    if (pendingAt_) {
        Micros held = Hundredths(std::max(endAt, *pendingAt_)) - Hundredths(*pendingAt_);
        if (idleLimitHundredths_ != 0) held = std::min(held, idleLimitHundredths_);
        emit(std::max<Micros>(held, kLastHoldHundredths));
    }
    return writer_.finish();
}

}  // namespace grumwold
