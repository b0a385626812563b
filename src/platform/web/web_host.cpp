#include "platform/web/web_host.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/core/pacing/slow_motion.hpp"
#include "platform/core/pacing/tone_forwarder.hpp"
#include "platform/web/browser_keys.hpp"
#include "platform/web/page_bridge.hpp"
#include "platform/web/page_picture.hpp"
#include "platform/web/screen_reader.hpp"

namespace grumwold {

namespace {

// Virtual 0 is the moment the host is made: the page's clock counts from the
// navigation, which the game did not see.
Micros SinceStart(Micros start) {
    const Micros now = page::RealNow();
    return now > start ? now - start : 0;
}

// The tones go to the page's Web Audio; the page says itself when sound is refused.
class PageToneOutput : public ToneOutput {
public:
    void tone(int hz, Micros start, Micros length, Micros now) override { page::Tone(hz, start, length, now); }
    bool audible() const override { return true; }
};

}  // namespace

WebHost::WebHost() : PacedHost([start = page::RealNow()] { return SinceStart(start); }) {
    startSound(std::make_unique<PageToneOutput>());
}

void WebHost::takeNews() {
    if (pacer().inputDue()) takeKeys();
    if (page::Hidden()) pauseWhileHidden();
}

void WebHost::shownWhileBehind() {
    page::Sleep(0);
    takeKeys();
}

void WebHost::waitAndTake(Micros until) {
    // A step of a paused replay shows a picture within the same tenth of a
    // second, which the status line does not tell: the bar is asked before
    // each wait whether it moved.
    if (replayChanged_) replayChanged_();
    const Micros blinkAt = nextBlink();
    const Micros end = std::min(until, blinkAt);
    const Micros now = realNow();
    page::Sleep(end == kNever ? kNever : (end > now ? end - now : 0));
    takeKeys();
    if (page::Hidden()) pauseWhileHidden();
    if (realNow() >= blinkAt) showLatest();
}

void WebHost::takeKeys() {
    pacer().inputRead();
    page::KeyEvent event{};
    while (page::NextKey(event)) {
        inputArrived();  // a key the game does not take ends a sleep's slack too
        const BrowserKey key = BrowserKeyOf(event);
        if (key.code == kSeekEvent) {
            // The seek bar's moment, in whole microseconds of game time.
            char* end = nullptr;
            const unsigned long long at = std::strtoull(event.key, &end, 10);
            if (end != event.key && *end == '\0') pushSeek(static_cast<Micros>(at));
            continue;
        }
        const PressedKey pressed{PcKeyOf(key), StandardPadButton(event.pad)};
        // A pad's button that gives no key of its own may be one the player
        // chose; a key goes with Shift, for a steered replay's arrows.
        if (pressed.pad != PadButton::None) {
            pushKey(pressed);
        } else if (!pressed.text.empty()) {
            pushKey(pressed.text, key.shift);
        }
    }
    takeRequests();
}

void WebHost::takeRequests() {
    std::string keys;
    for (page::Request request = page::NextRequest(keys); request != page::Request::None;
         request = page::NextRequest(keys)) {
        if (!playing()) continue;  // a replay goes at its own pace, with the PC's keys
        switch (request) {
            case page::Request::Slower: setPace(SlowerPace(pace())); break;
            case page::Request::Faster: setPace(FasterPace(pace())); break;
            case page::Request::Keys: {
                // The page took only keys that go together; a clash leaves the keys as they are.
                const KeysFileReading reading = ReadKeysFile(keys);
                if (KeysClash(reading.keys).empty()) choosePlayKeys(reading.keys);
                break;
            }
            case page::Request::None: break;
        }
    }
}

void WebHost::paceChanged(Speed pace) { page::Pace(pace.num, pace.den); }

void WebHost::pauseWhileHidden() {
    // Hidden, the game stands still and no timer runs; the time it stays
    // hidden is not counted.
    pacer().pause();
    while (page::Hidden()) page::Sleep(kNever);
    pacer().resume();
    // Keys typed into a hidden page do not exist.
}

bool WebHost::show(const Screen& screen) {
    if (screen.cursorVisible != cursorWasVisible_) page::Typing(screen.cursorVisible);
    if (screen.cursorVisible) {
        if (!cursorWasVisible_) {
            typedLine_.begin(screen);
            typedShown_ = TypedLine{};
            typedShown_.caret = -1;  // told at once
        }
        const TypedLine& line = typedLine_.read(screen);
        if (!(line == typedShown_)) page::Typed(line.prompt, line.answer, line.caret);
        typedShown_ = line;
    }
    cursorWasVisible_ = screen.cursorVisible;
    page::ReaderSees(screen);
    return draw(screen, cursorLitNow());
}

bool WebHost::draw(const Screen& screen, bool cursorLit) {
    if (renderer_.render(screen, cursorLit).empty()) return false;
    for (int row = 1; row <= kRows; ++row) {
        const PictureRect part = renderer_.changedInRow(row);
        if (!part.empty()) ThePagePicture().show(renderer_, part);
    }
    return true;
}

Micros WebHost::nextBlink() const { return cursorWasVisible_ ? nextCursorBlink() : kNever; }

void WebHost::showStatus(const std::string& status) {
    (void)status;  // the page's bar shows the parts, not the line
    if (replayChanged_) replayChanged_();
}

void WebHost::beep() { page::Beep(kBeepHz, kBeepLength); }

void WebHost::closed(const Screen& last) {
    page::ReaderEnded(last);
    draw(last, true);
}

}  // namespace grumwold
