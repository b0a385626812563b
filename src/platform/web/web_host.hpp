#pragma once
// The host in a web page: the game runs on the page's one thread and is
// suspended (ASYNCIFY) whenever it waits, so the page stays alive. Real time
// follows the virtual clock through the shared pacer on performance.now(); the
// grid is drawn by the shared renderer and only the part that changed is
// copied to the canvas; keys come from the page's keydown events; tones go to
// Web Audio. A hidden page is a pause that is not counted.
#include "console/host.hpp"
#include "platform/core/pacer.hpp"
#include "platform/core/pc_renderer.hpp"

namespace grumwold {

class WebHost : public Host {
public:
    WebHost();

    void waitUntil(Micros t, const Screen& screen, KeyQueue& keys) override;
    void waitForKey(Micros t, const Screen& screen, KeyQueue& keys) override;
    void tone(int hz, Micros start, Micros length) override;
    void beep() override;
    void close(const Screen& screen) override;

    const PcRenderer& renderer() const { return renderer_; }

private:
    // What came since the last sync (keys, signals, a resize, a pause), looked
    // at once before the pacer is asked.
    void takeNews(const Screen& screen, KeyQueue& keys);
    void follow(Micros t, const Screen& screen);
    // The pacer's wait: sleeps in the page until `until`, a key or a change of
    // visibility; keeps the cursor blinking meanwhile. Whether a key arrived.
    bool waitInPage(Micros until);
    bool takeKeys();
    void pauseWhileHidden();
    // Draws what changed and copies it to the canvas; whether anything did.
    bool present(const Screen& screen);
    // Real time at which the cursor next blinks, or kNever.
    Micros nextBlink() const;
    // Lets the page paint and take its events, for a game that never sleeps.
    void yieldToPage();
    // Draws the screen and copies to the canvas only the changed cells, row
    // by row (a whole box around changes far apart would have the page copy
    // and composite much more than changed); whether anything did.
    bool draw(const Screen& screen, bool cursorLit);

    struct CursorMark {
        bool drawn = false;
        int row = 0, col = 0;
        CursorShape shape = CursorShape::Underline;
        int colour = 0;
        bool operator==(const CursorMark&) const = default;
    };

    Pacer pacer_;
    PcRenderer renderer_;
    const Screen* latest_ = nullptr;  // the console's grid, as of the latest sync
    Screen shown_{};                  // the grid as the canvas shows it
    CursorMark shownCursor_;
    bool shownOnce_ = false;
    KeyQueue* keys_ = nullptr;
    Micros toneEnd_ = 0;        // virtual time the last tone scheduled ends
    Micros cursorShownAt_ = 0;  // real time the cursor was last shown
    bool cursorWasVisible_ = false;
};

}  // namespace grumwold
