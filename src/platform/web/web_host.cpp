#include "platform/web/web_host.hpp"

#include <algorithm>

#include "platform/web/browser_keys.hpp"
#include "platform/web/page_bridge.hpp"

namespace grumwold {

namespace {

// Virtual time this far ahead of real time is slept off; less is not worth a
// trip through the page's event loop.
constexpr Micros kSleepThreshold = 2'000;
// Real time this far behind is let go rather than raced.
constexpr Micros kMaxLag = 50'000;
// A game that never sleeps still gives the page a frame this often, so that
// the canvas is painted and keys come in.
constexpr Micros kYieldInterval = 16'000;
// With nothing new to show and no tone to keep in step, sleeping a little past
// the target changes nothing the player notices and saves most wake-ups of a
// game waiting for a key.
constexpr Micros kIdleSlack = 20'000;

}  // namespace

WebHost::WebHost() : offset_(page::RealNow()) { page::Attach(nullptr, renderer_.pixels().data()); }

Micros WebHost::virtualNow() const {
    const Micros now = page::RealNow();
    return now > offset_ ? now - offset_ : 0;
}

void WebHost::waitUntil(Micros t, const Screen& screen, KeyQueue& keys) {
    takeKeys(keys);
    if (page::Hidden()) pauseWhileHidden(keys);

    Micros now = page::RealNow();
    const Micros target = SaturatingAdd(offset_, t);
    if (now > SaturatingAdd(target, kMaxLag)) offset_ += now - SaturatingAdd(target, kMaxLag);

    if (target > now + kSleepThreshold) {
        const bool shown = present(screen);
        const bool idle = !shown && t >= toneEnd_;
        const Micros wanted = idle ? SaturatingAdd(target, kIdleSlack) : target;
        for (;;) {
            const Micros blinkAt = nextBlink(screen);
            page::Sleep(std::min(wanted, blinkAt));
            takeKeys(keys);
            if (page::Hidden()) {
                pauseWhileHidden(keys);
                return;  // the time hidden is not counted: the game goes on from where it was
            }
            now = page::RealNow();
            if (now >= wanted) break;
            if (now >= target && !keys.empty()) break;  // a key cuts the idle slack short
            if (now >= blinkAt) present(screen);
        }
    } else if (now >= lastYield_ + kYieldInterval) {
        present(screen);
        page::Sleep(now);
        takeKeys(keys);
    }
}

void WebHost::takeKeys(KeyQueue& keys) {
    page::KeyEvent event{};
    while (page::NextKey(event)) {
        const BrowserKey key{event.code, event.key, (event.modifiers & 1) != 0, (event.modifiers & 2) != 0,
                             (event.modifiers & 4) != 0, (event.modifiers & 8) != 0};
        const KeyText text = PcKeyOf(key);
        if (!text.empty()) keys.push(text);
    }
}

void WebHost::pauseWhileHidden(KeyQueue& keys) {
    // Hidden, the game stands still and no timer runs; the time it stayed
    // hidden is not counted, as if it had not passed.
    const Micros hiddenAt = page::RealNow();
    while (page::Hidden()) page::Sleep(kNever);
    offset_ += page::RealNow() - hiddenAt;
    lastYield_ = page::RealNow();
    takeKeys(keys);
}

bool WebHost::present(const Screen& screen) {
    const Micros now = page::RealNow();
    lastYield_ = now;
    const bool cursorShown = screen.cursorVisible;
    if (cursorShown && !cursorWasVisible_) cursorShownAt_ = now;
    cursorWasVisible_ = cursorShown;
    const PictureRect changed = renderer_.render(screen, CursorLit(now - cursorShownAt_));
    if (changed.empty()) return false;
    page::Show(renderer_.pixels().data(), changed.x, changed.y, changed.width, changed.height);
    return true;
}

Micros WebHost::nextBlink(const Screen& screen) const {
    if (!screen.cursorVisible || !cursorWasVisible_) return kNever;
    const Micros now = page::RealNow();
    return now + UntilCursorBlink(now - cursorShownAt_);
}

void WebHost::tone(int hz, Micros start, Micros length) {
    toneEnd_ = std::max(toneEnd_, SaturatingAdd(start, length));
    page::Tone(hz, start, length, virtualNow());
}

void WebHost::beep() { page::Beep(); }

void WebHost::close(const Screen& screen) {
    // The last picture stays, its cursor lit and still: nothing runs any more.
    const PictureRect changed = renderer_.render(screen, true);
    if (!changed.empty()) page::Show(renderer_.pixels().data(), changed.x, changed.y, changed.width, changed.height);
}

}  // namespace grumwold
