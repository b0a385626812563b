/*
 * Works out the window's place as plain arithmetic, and turns a remembered window into text and
 * back. A new window gets a size from the usable area less the frame and is then centred, while a
 * remembered one keeps its size and is only moved, or is refused when it no longer fits. Places
 * are of the window's inside, so the frame is added for fitting and taken off again.
 */
#include "platform/window/window_place.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace grumwold {

namespace {

constexpr int kShownWidth = kPictureWidth;
constexpr int kShownHeight = kPictureWidth * 3 / 4;  // 540
constexpr const char* kHeader = "grumwold-window 1";

// The largest 4:3 of whole pixels (a width of a multiple of 4) within w x h.
PixelRect FourToThreeWithin(int w, int h) {
    // 1000 x 600 gives min(1000, 800) = 800, so 800 x 600. The floor of 4 keeps the size at 4 x 3
    // or more, even where the frame leaves no room.
    const int width = std::max(4, std::min(w, h * 4 / 3) / 4 * 4);
    return PixelRect{0, 0, width, width * 3 / 4};
}

PixelRect Centred(const PixelRect& usable, const Borders& frame, int w, int h) {
    // A window too big for the area gets an offset of 0, not a negative one: its frame then starts
    // at the area's own corner and runs over the far side.
    const int left = usable.x + std::max(0, (usable.width - w - frame.left - frame.right) / 2) + frame.left;
    const int top = usable.y + std::max(0, (usable.height - h - frame.top - frame.bottom) / 2) + frame.top;
    return PixelRect{left, top, w, h};
}

std::optional<int> Number(std::string_view word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end is compared so that "12a" is refused; a number too large for an int comes back as an
    // error.
    if (error != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
    return value;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        // find() gives npos after the last word, cut here to the line's length; runs of spaces
        // give no empty words.
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

}  // namespace

PixelRect OpeningPlace(const PixelRect& usable, const Borders& frame, ScaleMode mode) {
    const int roomW = usable.width - frame.left - frame.right, roomH = usable.height - frame.top - frame.bottom;
    if (mode == ScaleMode::kInteger) {
        // Whole multiples only: a room of 1920 x 1080 gives min(2, 2) = 2, so 1440 x 1080. In a
        // room too small for one, the scale stays 1.
        const int scale = std::max(1, std::min(roomW / kShownWidth, roomH / kShownHeight));
        return Centred(usable, frame, kShownWidth * scale, kShownHeight * scale);
    }
    const auto share = [](int side) { return static_cast<int>(std::floor(side * kOpeningShare)); };
    PixelRect size = FourToThreeWithin(share(usable.width) - frame.left - frame.right,
                                       share(usable.height) - frame.top - frame.bottom);
    if (size.width < kShownWidth) {
        // The picture's own size where the usable area holds it; else as
        // much of it as the usable area holds.
        size = roomW >= kShownWidth && roomH >= kShownHeight ? PixelRect{0, 0, kShownWidth, kShownHeight}
                                                             : FourToThreeWithin(roomW, roomH);
    }
    return Centred(usable, frame, size.width, size.height);
}

// ParseWindowMemory must accept just this text, so a change to the words or their order within a
// line has to be made in both.
std::string WindowMemoryText(const RememberedWindow& window) {
    return std::string(kHeader) + "\nplace " + std::to_string(window.place.x) + " " + std::to_string(window.place.y) +
           " " + std::to_string(window.place.width) + " " + std::to_string(window.place.height) + "\nfull-screen " +
           (window.fullScreen ? "yes" : "no") + "\n";
}

std::optional<RememberedWindow> ParseWindowMemory(std::string_view text) {
    RememberedWindow window;
    bool header = false, place = false, full = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::vector<std::string_view> words = Words(line);
        if (!header) {
            // The header must be the very first line, to the letter. After it the two entries may
            // come in either order, and of a repeated one the last counts.
            if (line != kHeader) return std::nullopt;
            header = true;
        } else if (words.size() == 5 && words[0] == "place") {
            const auto x = Number(words[1]), y = Number(words[2]), w = Number(words[3]), h = Number(words[4]);
            if (!x || !y || !w || !h || *w <= 0 || *h <= 0) return std::nullopt;
            window.place = PixelRect{*x, *y, *w, *h};
            place = true;
        } else if (words.size() == 2 && words[0] == "full-screen" && (words[1] == "yes" || words[1] == "no")) {
            window.fullScreen = words[1] == "yes";
            full = true;
        } else if (!words.empty()) {
            // Blank lines pass, but one unknown line refuses the whole file.
            return std::nullopt;
        }
    }
    if (!header || !place || !full) return std::nullopt;
    return window;
}

std::optional<PixelRect> PlaceRemembered(const PixelRect& remembered, const PixelRect& usable, const Borders& frame) {
    const int outerW = remembered.width + frame.left + frame.right;
    const int outerH = remembered.height + frame.top + frame.bottom;
    // This must come before the clamps, which need a lower bound no greater than the upper. With
    // an area 1920 wide from 0, side borders of 5 and an inside 720 wide at 1800, the corner goes
    // from 1795 to 1190 and the inside to 1195.
    if (outerW > usable.width || outerH > usable.height) return std::nullopt;
    // The frame's corner, moved the least into the usable area.
    const int left = std::clamp(remembered.x - frame.left, usable.x, usable.x + usable.width - outerW);
    const int top = std::clamp(remembered.y - frame.top, usable.y, usable.y + usable.height - outerH);
    return PixelRect{left + frame.left, top + frame.top, remembered.width, remembered.height};
}

std::string WindowMemoryPath(const char* xdgConfigHome, const char* home) {
    // A folder that is unset, empty or relative is passed over; with neither usable the path is
    // empty, and nothing is read or kept.
    if (xdgConfigHome && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/grumwold/window";
    if (home && home[0] == '/') return std::string(home) + "/.config/grumwold/window";
    return std::string();
}

}  // namespace grumwold
