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

GifMovie::GifMovie(PictureSize size)
    : sized_(size),
      writer_(size.width, size.height, colours_.palette()),
      indices_(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0) {
    // The run starts on the console's blank screen, at virtual time 0, so the
    // frames' lengths add up to the times on the game's clock.
    picture(0, Screen{});
}

bool GifMovie::cursorLit(Micros at, const Screen& screen) {
    // The VGA's blink, from the moment the cursor appears, on the game's clock.
    if (!screen.cursorVisible) {
        cursorSince_.reset();
        return false;
    }
    if (!cursorSince_) cursorSince_ = at;
    return CursorLit(at - *cursorSince_);
}

void GifMovie::picture(Micros at, const Screen& screen) {
    const PixelRect changed = sized_.update(renderer_, renderer_.render(screen, cursorLit(at, screen)));
    if (changed.empty()) return;
    if (pendingAt_ && Hundredths(at) >= Hundredths(*pendingAt_) + 2) {
        emit(static_cast<int>(Hundredths(at) - Hundredths(*pendingAt_)));
    }
    // A picture shown for less than a frame's time is drawn over by the next.
    if (!pendingAt_) pendingAt_ = at;
    pending_ = Union(pending_, PictureRect{changed.x, changed.y, changed.width, changed.height});
    // The colour numbers of what changed.
    const auto width = static_cast<std::size_t>(sized_.width());
    for (int y = changed.y; y < changed.y + changed.height; ++y) {
        for (int x = changed.x; x < changed.x + changed.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
            indices_[i] = colours_.indexOf(sized_.dots()[i]);
        }
    }
}

void GifMovie::emit(int hundredths) {
    writer_.frame(indices_, pending_.x, pending_.y, pending_.width, pending_.height, hundredths);
    pending_ = PictureRect{};
    pendingAt_.reset();
}

std::vector<std::uint8_t> GifMovie::finish() {
    if (pendingAt_) emit(kLastHoldHundredths);
    return writer_.finish();
}

}  // namespace grumwold
