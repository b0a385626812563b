#pragma once
// The host in a web page: the game runs on the page's one thread and is
// suspended (ASYNCIFY) whenever it waits, so the page stays alive. The grid is
// drawn by the shared renderer and only the part that changed is copied to the
// canvas; keys come from the page's keydown events; tones go to Web Audio.
#include "console/host.hpp"
#include "platform/core/pc_renderer.hpp"

namespace grumwold {

class WebHost : public Host {
public:
    WebHost();

    void waitUntil(Micros t, const Screen& screen, KeyQueue& keys) override;
    void tone(int hz, Micros start, Micros length) override;
    void beep() override;
    void close(const Screen& screen) override;

    // The picture as it is now, for the page's test hooks.
    const PcRenderer& renderer() const { return renderer_; }

private:
    Micros virtualNow() const;
    void takeKeys(KeyQueue& keys);
    void pauseWhileHidden(KeyQueue& keys);
    // Draws what changed and copies it to the canvas; whether anything did.
    bool present(const Screen& screen);
    // When the picture next changes by itself (the cursor's blink), or kNever.
    Micros nextBlink(const Screen& screen) const;

    PcRenderer renderer_;
    Micros offset_ = 0;         // real time of virtual 0: the start, plus pauses and lags let go
    Micros toneEnd_ = 0;        // virtual time the last tone scheduled ends
    Micros cursorShownAt_ = 0;  // real time the cursor was last shown or moved
    Micros lastYield_ = 0;        // real time the page last had a turn
    bool cursorWasVisible_ = false;
};

}  // namespace grumwold
