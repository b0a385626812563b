#pragma once
// The host in a web page: the game runs on the page's one thread and is
// suspended (ASYNCIFY) whenever it waits, so the page stays alive. It is the
// device work of the core's paced host: real time on performance.now(); the
// grid drawn by the shared renderer, laid onto the canvas's pixels here
// (page_picture) and only the part that changed copied to the canvas; keys
// from the page's keydown events; tones to Web Audio. A hidden page is a
// pause that is not counted.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/pacing/paced_host.hpp"
#include "platform/core/picture/pc_renderer.hpp"
#include "platform/web/typed_line.hpp"

namespace grumwold {

class WebHost : public PacedHost {
public:
    WebHost();

    // The page's own beep.
    void beep() override;

    const PcRenderer& renderer() const { return renderer_; }

    // A replay steered here tells the page where it is: `changed` is called
    // whenever that may have changed (its status, and before each wait).
    void showStatus(const std::string& status) override;
    void onReplayChange(std::function<void()> changed) { replayChanged_ = std::move(changed); }

private:
    void takeNews() override;
    // Sleeps in the page until `until`, a key or a change of visibility;
    // keeps the cursor blinking meanwhile.
    void waitAndTake(Micros until) override;
    // Draws what changed and copies it to the canvas; whether anything did.
    bool show(const Screen& screen) override;
    // Behind real time, once the picture is shown the page still gets its turn
    // to paint and to hand over keys.
    void shownWhileBehind() override;
    // The last picture stays, its cursor (if shown) lit and still: nothing
    // runs any more.
    void closed(const Screen& last) override;

    void takeKeys();
    // The page's slow motion buttons and its Keys dialog, for a run played.
    void takeRequests();
    void paceChanged(Speed pace) override;
    void pauseWhileHidden();
    // Real time at which the cursor next blinks, or kNever.
    Micros nextBlink() const;
    // Draws the screen and copies to the canvas what the renderer changed,
    // row by row, at the canvas's size; whether anything changed.
    bool draw(const Screen& screen, bool cursorLit);

    PcRenderer renderer_;
    bool cursorWasVisible_ = false;
    TypedLineReader typedLine_;
    TypedLine typedShown_;
    std::function<void()> replayChanged_;
};

// The page's seek bar asks for a moment of a replay as a key event of this
// code, the game time (whole microseconds) as its key.
inline constexpr std::string_view kSeekEvent = "GrumwoldSeek";

}  // namespace grumwold
