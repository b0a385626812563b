#include "platform/web/web_host.hpp"

#include <algorithm>

#include "platform/core/tone_forwarder.hpp"
#include "platform/web/browser_keys.hpp"
#include "platform/web/page_bridge.hpp"

namespace grumwold {

namespace {

// Virtual 0 is the moment the host is made: the page's clock counts from the
// navigation, which the game did not see.
Micros SinceStart(Micros start) {
    const Micros now = page::RealNow();
    return now > start ? now - start : 0;
}

}  // namespace

WebHost::WebHost()
    : pacer_([start = page::RealNow()] { return SinceStart(start); },
             [this](Micros until) { return waitInPage(until); }) {}

void WebHost::takeNews(const Screen& screen, KeyQueue& keys) {
    latest_ = &screen;
    keys_ = &keys;
    if (pacer_.inputDue()) takeKeys();
    if (page::Hidden()) pauseWhileHidden();
}

void WebHost::follow(Micros t, const Screen& screen) {
    // Behind real time, once the picture is shown the page still gets its turn
    // to paint and to hand over keys.
    if (pacer_.follow(t, toneEnd_, [&] { return present(screen); }) == Pacer::Step::Present) yieldToPage();
}

void WebHost::waitUntil(Micros t, const Screen& screen, KeyQueue& keys) {
    takeNews(screen, keys);
    follow(t, screen);
}

void WebHost::waitForKey(Micros t, const Screen& screen, KeyQueue& keys) {
    takeNews(screen, keys);
    // A block sleeps in the page with no timer (but the cursor's blink) until
    // something comes.
    if (!pacer_.blockWhileOnlyPolling(t, toneEnd_, !keys.empty(), [&] { return present(screen); })) follow(t, screen);
}

bool WebHost::waitInPage(Micros until) {
    const Micros blinkAt = nextBlink();
    const Micros end = std::min(until, blinkAt);
    const Micros now = pacer_.realNow();
    page::Sleep(end == kNever ? kNever : (end > now ? end - now : 0));
    const bool keyArrived = takeKeys();
    if (page::Hidden()) pauseWhileHidden();
    if (latest_ != nullptr && pacer_.realNow() >= blinkAt) present(*latest_);
    return keyArrived;
}

bool WebHost::takeKeys() {
    pacer_.inputRead();
    bool any = false;
    page::KeyEvent event{};
    while (page::NextKey(event)) {
        any = true;
        const BrowserKey key{event.code,
                             event.key,
                             (event.modifiers & page::kShift) != 0,
                             (event.modifiers & page::kCtrl) != 0,
                             (event.modifiers & page::kAlt) != 0,
                             (event.modifiers & page::kMeta) != 0};
        const KeyText text = PcKeyOf(key);
        if (!text.empty() && keys_ != nullptr) keys_->push(text);  // a full queue drops it, as the PC's
    }
    return any;
}

void WebHost::pauseWhileHidden() {
    // Hidden, the game stands still and no timer runs; the time it stays
    // hidden is not counted.
    pacer_.pause();
    while (page::Hidden()) page::Sleep(kNever);
    pacer_.resume();
    // Keys typed into a hidden page do not exist; the cursor blinks on afresh.
    cursorShownAt_ = pacer_.realNow();
}

bool WebHost::present(const Screen& screen) {
    const Micros now = pacer_.realNow();
    if (screen.cursorVisible && !cursorWasVisible_) cursorShownAt_ = now;
    cursorWasVisible_ = screen.cursorVisible;
    return draw(screen, CursorLit(now - cursorShownAt_));
}

bool WebHost::draw(const Screen& screen, bool cursorLit) {
    const PictureRect changed = renderer_.render(screen, cursorLit);
    if (changed.empty()) return false;
    // The cursor as the renderer draws it: on column 80 for column 81.
    CursorMark cursor;
    if (screen.cursorVisible && cursorLit) {
        cursor = {true, std::clamp(screen.cursorRow, 1, kRows), std::clamp(screen.cursorCol, 1, kCols),
                  screen.cursorShape, screen.colour & 15};
    }
    for (int row = 1; row <= kRows; ++row) {
        int first = kCols + 1, last = 0;
        const auto mark = [&](int col) {
            first = std::min(first, col);
            last = std::max(last, col);
        };
        for (int col = 1; col <= kCols; ++col) {
            if (!shownOnce_ || !(screen.at(row, col) == shown_.at(row, col))) mark(col);
        }
        if (!(cursor == shownCursor_)) {
            if (shownCursor_.drawn && shownCursor_.row == row) mark(shownCursor_.col);
            if (cursor.drawn && cursor.row == row) mark(cursor.col);
        }
        if (last == 0) continue;
        page::Show(renderer_.pixels().data(), (first - 1) * kCellWidth, (row - 1) * kCellHeight,
                   (last - first + 1) * kCellWidth, kCellHeight);
    }
    shown_ = screen;
    shownCursor_ = cursor;
    shownOnce_ = true;
    return true;
}

Micros WebHost::nextBlink() const {
    if (latest_ == nullptr || !latest_->cursorVisible || !cursorWasVisible_) return kNever;
    const Micros now = pacer_.realNow();
    return SaturatingAdd(now, UntilCursorBlink(now - cursorShownAt_));
}

void WebHost::yieldToPage() {
    page::Sleep(0);
    takeKeys();
}

void WebHost::tone(int hz, Micros start, Micros length) {
    toneEnd_ = std::max(toneEnd_, SaturatingAdd(start, length));
    page::Tone(hz, start, length, pacer_.virtualNow());
}

void WebHost::beep() { page::Beep(kBeepHz, kBeepLength); }

void WebHost::close(const Screen& screen) {
    // The last picture stays, its cursor (if shown) lit and still: nothing
    // runs any more.
    draw(screen, true);
}

}  // namespace grumwold
