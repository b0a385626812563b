#pragma once
// The host in a window of its own, through SDL2: the text screen drawn as the
// PC shows it (720 x 400 dots at 4:3, any size, full screen with Alt+Enter or
// F11), keys from SDL's key presses and typed text, real time following the
// virtual clock by waiting on SDL's events (the device work of the core's
// paced host), and tones on the tone output.
#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/pacing/paced_host.hpp"
#include "platform/core/picture/pc_renderer.hpp"
#include "platform/core/picture/picture_scale.hpp"
#include "platform/window/end_signals.hpp"
#include "platform/window/game_pads.hpp"
#include "platform/window/window_drawing.hpp"
#include "platform/window/window_place.hpp"
#include "platform/window/x11_connection.hpp"

namespace grumwold {

// There is no display to open a window on, or SDL could not open one.
struct NoWindow : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class WindowHost : public PacedHost {
public:
    using Clock = std::chrono::steady_clock;

    // Opens the window. `start` is the moment of virtual time 0; `signalEvent`
    // is the SDL event type that says a signal came (see EndSignal()).
    WindowHost(Clock::time_point start, Uint32 signalEvent, ScaleMode scale = ScaleMode::kSharp);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Whether the run was ended from outside the game (the window closed, a
    // signal): then the program ends at once.
    bool endedFromOutside() const { return endStatus_.has_value(); }
    // After a run that the game ended: the last picture stays, the title bar
    // says how to end, until a key or closing the window. Returns the exit
    // status of a signal that came meanwhile, if one did.
    std::optional<int> keepLastPicture();
    // Something the player is to know at once while the game plays on (a
    // recording that cannot be written): said in the title bar.
    void tell(const std::string& line);
    // Closes the tone output; the notice for the player, if there is one.
    using PacedHost::finishSound;
    // The run is a replay: the title says so.
    void replaying();
    // Where a steered replay is, in the title ("Grumwold - replay 31.4 / 82.8 s x2, paused").
    void showStatus(const std::string& status) override;

private:
    void takeNews() override;
    // Until real time `until` or the next event (or the cursor's blink), dealt with.
    void waitAndTake(Micros until) override;
    // Brings the picture up to the screen and shows it when anything changed
    // (or the window needs it drawn again); whether the grid or cursor changed.
    bool show(const Screen& screen) override;
    void release();
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKeyDown(const SDL_KeyboardEvent& event);
    void handleText(const char* text);
    void handlePad(const SDL_Event& event);
    void endIfAsked();
    void pauseWhileHidden();
    void toggleFullScreen();
    // The title: the game's name, and what the player should know (a replay,
    // the end, tunes gone silent).
    void showTitle();
    void soundWentSilent() override;
    // The window where it was last time, or at its opening size
    // (window_place.hpp) centred in the usable part of the screen, then
    // shown, and made full screen if it was.
    void fitToScreenAndShow();
    // Made to fit once the window manager's frame is known, when it was not
    // before the window was shown.
    void fitOnceFramed();
    void fitInside(const SDL_Rect& usable, const FrameExtents& frame);
    // The window's size, place and full screen kept for the next run (a new
    // file renamed over the old one).
    void remember() const;
    PixelRect windowedPlace() const;
    // A display whose connection broke ends the run, as a fault of its own.
    void endIfDisplayLost();
    // The real time at which the cursor next blinks; kNever when it is not shown.
    Micros nextBlink() const;

    Uint32 signalEvent_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowDrawing> drawing_;
    std::optional<GamePads> pads_;  // while SDL's game controllers are on
    PcRenderer picture_;

    bool litShown_ = true;  // the blink phase of the picture shown
    bool released_ = false;
    bool redraw_ = true;   // the window must be drawn again (exposed, resized)
    bool hidden_ = false;  // minimised or unmapped: the game is paused
    bool fullScreen_ = false;
    bool ending_ = false;  // the run is over: any key ends the program
    std::string told_;     // what the title says the player is to know
    std::string status_;   // where a steered replay is
    bool endKey_ = false;
    Uint16 keyMod_ = 0;                       // the modifiers as of the latest key event taken
    std::optional<int> endStatus_;            // set when the window is closed or a signal comes
    std::optional<SDL_Rect> awaitedFrame_;    // the usable area, while the frame is not known
    std::optional<std::string> destroyedOn_;  // the display, once another program destroyed the window
    ScaleMode scale_;
    std::string memoryPath_;  // where the window is remembered; empty: nowhere
    std::optional<RememberedWindow> remembered_;
    std::optional<PixelRect> beforeFullScreen_;  // the window's place while it is full screen
    bool shown_ = false;
    bool replaying_ = false;
    bool silent_ = false;
};

}  // namespace grumwold
