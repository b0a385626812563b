#include "platform/window/window_host.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "platform/core/pacing/run_signals.hpp"
#include "platform/core/pacing/slow_motion.hpp"
#include "platform/core/pacing/tone_forwarder.hpp"
#include "platform/window/display_choice.hpp"
#include "platform/window/pad_buttons.hpp"
#include "platform/window/sdl_keys.hpp"
#include "platform/window/window_memory.hpp"
#include "platform/window/x11_connection.hpp"

namespace grumwold {

namespace {

constexpr const char* kTitle = "Grumwold";
constexpr const char* kEndTitle = "Grumwold - press any key or close the window to end";
constexpr const char* kReplayTitle = "Grumwold - a replay: any key ends it";

// Shown at 4:3, as a PC monitor shows its 720 x 400 text mode.
constexpr int kShownWidth = kPictureWidth;
constexpr int kShownHeight = kPictureWidth * 3 / 4;  // 540

DisplayEnvironment EnvironmentDisplays() {
    return DisplayEnvironment{SDL_getenv("SDL_VIDEODRIVER"), SDL_getenv("DISPLAY"), SDL_getenv("WAYLAND_DISPLAY"),
                              SDL_getenv("XDG_RUNTIME_DIR")};
}

bool IsSocketFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

WindowHost::WindowHost(Clock::time_point start, Uint32 signalEvent, ScaleMode scale)
    : PacedHost([start] {
          return static_cast<Micros>(
              std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
      }),
      signalEvent_(signalEvent),
      scale_(scale),
      memoryPath_(WindowMemoryPath(SDL_getenv("XDG_CONFIG_HOME"), SDL_getenv("HOME"))),
      remembered_(ReadWindowMemory(memoryPath_)) {
    const DisplayEnvironment displays = EnvironmentDisplays();
    const DisplayChoice choice = ChooseDisplay(displays, IsSocketFile);
    if (!choice.whyNone.empty()) throw NoWindow(choice.whyNone);
    if (!choice.drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, choice.drivers.c_str());
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program's own watcher takes them
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    PrepareX11Errors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw NoWindow(CannotOpenWindow(displays, SDL_GetError()));
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kShownWidth, kShownHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    try {
        if (!window_) throw std::runtime_error(SDL_GetError());
        // Made before the window is shown: an OpenGL renderer makes SDL open
        // the window afresh, and the first one would flash up and vanish.
        drawing_ = MakeWindowDrawing(window_, scale, DrawingChoiceFromEnvironment());
    } catch (const std::runtime_error& e) {
        release();
        throw NoWindow(CannotOpenWindow(displays, e.what()));
    }
    SDL_SetWindowMinimumSize(window_, kShownWidth / 4, kShownHeight / 4);
    // The display's own events too: the one SDL does not pass on (the window
    // destroyed by another program), and the frame a window manager sets,
    // from the moment the window is shown.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    fitToScreenAndShow();
    // Watched only once the window is shown: SDL waits for the window's map
    // inside Xlib, and on a connection that breaks meanwhile (and that Xlib
    // were told to survive) that wait would go on for ever, at full speed.
    // Until then a broken connection ends the program at once, with its line.
    WatchX11Connection(window_);
    try {
        SDL_StartTextInput();
        // Pads come as SDL's events (and are read only while one is connected);
        // without the subsystem there are none.
        GamePads::BeforeStart();
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) pads_.emplace();
        startSound(MakeToneOutput());
    } catch (...) {
        release();  // a connection lost meanwhile: no destructor goes back to it
        throw;
    }
}

WindowHost::~WindowHost() { release(); }

void WindowHost::release() {
    if (released_) return;
    released_ = true;
    StopThrowingOnX11Loss();
    if (shown_ && !LostX11Connection() && !destroyedOn_) remember();
    // A display whose connection broke has nothing left to give back: its
    // window, its textures and SDL's other connection to it are left alone.
    if (pads_) {
        pads_.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (LostX11Connection()) {
        // Not even destroyed with the host: the renderer's OpenGL context
        // would be made current on the connection that is gone.
        (void)drawing_.release();
        return;
    }
    drawing_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowHost::takeNews() {
    // A game polling in a tight loop syncs thousands of times a second; the
    // events are looked at once a millisecond, and whenever the host sleeps
    // (a sync that goes on to a sleep leaves them to its wait).
    if (inputDueNow()) waitAndTake(0);
    endIfAsked();
}

void WindowHost::waitAndTake(Micros until) {
    const Micros now = realNow();
    const Micros target = std::min(until, nextBlink());
    // The display is read once a wake-up: by SDL as it waits (or here, when
    // there is nothing to wait for); what it read is then taken from SDL's
    // queue as it stands, without reading the display again for each event.
    if (target == kNever) {
        SDL_WaitEvent(nullptr);
    } else if (target > now) {
        // Rounded up: waking a little late is better than waking twice.
        const Micros ms = std::min<Micros>((target - now + 999) / 1000, INT_MAX);
        SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    } else {
        SDL_PumpEvents();
    }
    // Read as of the wake-up: a game that syncs right after a long wait has
    // nothing more to read yet.
    pacer().inputRead();
    if (pads_) pads_->lookForNewPadsNowAndThen(realNow());
    takeQueuedEvents();
    endIfAsked();
    if (hidden_) pauseWhileHidden();
    // A blink, a resize, an exposure; the grid itself is shown when the pacer says.
    if (latest() && (redraw_ || (latest()->cursorVisible && litShown_ != cursorLitNow()))) showLatest();
}

void WindowHost::takeQueuedEvents() {
    SDL_Event event;
    while (!endStatus_ && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) handle(event);
}

void WindowHost::endIfAsked() {
    endIfDisplayLost();
    if (!endStatus_ && EndSignal()) endStatus_ = SignalExitStatus(EndSignal());
    if (endStatus_ && !ending_) throw RunEnd{*endStatus_};
}

void WindowHost::pauseWhileHidden() {
    // Minimised, the game stands still: the time spent here is not counted.
    pacer().pause();
    while (hidden_ && !endStatus_ && !EndSignal() && !LostX11Connection() && !destroyedOn_) {
        if (SDL_WaitEvent(nullptr)) takeQueuedEvents();
    }
    pacer().resume();
    redraw_ = true;
    endIfAsked();
}

void WindowHost::replaying() {
    replaying_ = true;
    showTitle();
}

void WindowHost::showStatus(const std::string& status) {
    // In ASCII, as the other titles: SDL gives the window manager's UTF-8
    // name only where the program's locale converts it, and leaves the title
    // before it standing elsewhere.
    std::string text = status;
    for (std::size_t at; (at = text.find("\xC3\x97")) != std::string::npos;) text.replace(at, 2, "x");
    if (text == status_) return;
    status_ = text;
    if (status.empty()) replaying_ = false;  // taken over: the run is the player's
    showTitle();
}

void WindowHost::soundWentSilent() {
    silent_ = true;
    showTitle();
}

void WindowHost::tell(const std::string& line) {
    told_ = line;
    showTitle();
}

void WindowHost::showTitle() {
    std::string title = ending_                          ? kEndTitle
                        : replaying_ && !status_.empty() ? std::string(kTitle) + " - " + status_
                        : replaying_                     ? kReplayTitle
                                                         : kTitle;
    if (const std::string slow = playing() ? SlowMotionTitle(pace()) : std::string(); !slow.empty() && !ending_)
        title += " - " + slow + " (F7, F8)";
    if (silent_) title += " - " + SilentSoundTitle();
    if (!told_.empty()) title += " - " + told_;
    SDL_SetWindowTitle(window_, title.c_str());
}

Micros WindowHost::nextBlink() const { return hidden_ ? kNever : nextCursorBlink(); }

bool WindowHost::show(const Screen& screen) {
    litShown_ = cursorLitNow();
    const PictureRect changed = picture_.render(screen, litShown_);
    if (changed.empty() && !redraw_) return false;
    const bool whole = redraw_;
    redraw_ = false;
    endIfDisplayLost();  // nothing drawn onto a display that is gone
    drawing_->show(picture_, changed, whole);
    endIfDisplayLost();
    return !changed.empty();
}

void WindowHost::endIfDisplayLost() {
    // Asked first: after a refusal its round trip may find the connection
    // gone, which is the reason then.
    const auto refused = RefusedX11Request();
    if (const auto lost = LostX11Connection()) throw NoWindow(*lost);
    if (destroyedOn_)
        throw NoWindow("the window on the display " + *destroyedOn_ + " was destroyed by another program");
    if (refused) throw NoWindow(*refused);
}

std::optional<int> WindowHost::keepLastPicture() {
    ending_ = true;
    showTitle();
    showLatest();
    while (!endKey_ && !endStatus_ && !EndSignal()) {
        // Only the blinking cursor wakes it, twice a second.
        waitAndTake(kNever);
    }
    if (EndSignal()) return SignalExitStatus(EndSignal());
    return std::nullopt;
}

}  // namespace grumwold
