#include "platform/window/window_host.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/pacing/run_signals.hpp"
#include "platform/core/pacing/tone_forwarder.hpp"
#include "platform/window/sdl_keys.hpp"
#include "platform/window/x11_connection.hpp"

namespace grumwold {

namespace {

constexpr const char* kTitle = "Grumwold";
constexpr const char* kEndTitle = "Grumwold - press any key or close the window to end";
constexpr const char* kReplayTitle = "Grumwold - a replay: any key ends it";

// Shown at 4:3, as a PC monitor shows its 720 x 400 text mode.
constexpr int kShownWidth = kPictureWidth;
constexpr int kShownHeight = kPictureWidth * 3 / 4;  // 540

// Why there is no window, naming the display asked for.
std::string CannotOpen(const std::string& why) {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string where;
    if (wayland && *wayland) where = wayland;
    if (x11 && *x11) where += (where.empty() ? "" : " or ") + std::string(x11);
    return "cannot open a window" + (where.empty() ? std::string() : " on the display " + where) + " (" + why + ")";
}

// Why the Wayland display `name` cannot be reached, or nothing: its socket is
// `name` itself when that is a path, else `name` in XDG_RUNTIME_DIR.
std::string WaylandSocketMissing(const std::string& name) {
    std::string path = name;
    if (name.front() != '/') {
        const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime) return "XDG_RUNTIME_DIR is not set, so the Wayland display's socket is not known";
        path = std::string(runtime) + "/" + name;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return "no Wayland display's socket at " + path;
    return std::string();
}

std::optional<RememberedWindow> ReadWindowMemory(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    constexpr std::streamsize kMostBytes = 4096;  // the file is a few lines; anything longer is not it
    std::string text(static_cast<std::size_t>(kMostBytes), '\0');
    file.read(text.data(), kMostBytes);
    text.resize(static_cast<std::size_t>(file.gcount()));
    return ParseWindowMemory(text);
}

PixelRect AsPixelRect(const SDL_Rect& r) { return PixelRect{r.x, r.y, r.w, r.h}; }

bool IsModifierOnly(SDL_Scancode scancode) { return scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI; }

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
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program's own watcher takes them
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Only the displays the environment names: with a wrong one, SDL would go
    // on to try others (the console's, an off-screen one) instead of failing.
    // A Wayland display is only tried where its socket is (the Wayland
    // library would otherwise say why it is not, in a line of its own).
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        std::string drivers;
        const char* x11 = SDL_getenv("DISPLAY");
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        std::string whyNotWayland;
        if (wayland && *wayland) {
            whyNotWayland = WaylandSocketMissing(wayland);
            if (whyNotWayland.empty()) drivers = "wayland";
        }
        if (x11 && *x11) drivers += drivers.empty() ? "x11" : ",x11";
        if (drivers.empty()) throw NoWindow(CannotOpen(whyNotWayland));
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    PrepareX11Errors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw NoWindow(CannotOpen(SDL_GetError()));
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kShownWidth, kShownHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    try {
        if (!window_) throw std::runtime_error(SDL_GetError());
        // Made before the window is shown: an OpenGL renderer makes SDL open
        // the window afresh, and the first one would flash up and vanish.
        drawing_ = MakeWindowDrawing(window_, scale, DrawingChoiceFromEnvironment());
    } catch (const std::runtime_error& e) {
        release();
        throw NoWindow(CannotOpen(e.what()));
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
    pacer().inputRead();
    const Micros now = realNow();
    const Micros target = std::min(until, nextBlink());
    SDL_Event event;
    bool got = false;
    if (target == kNever) {
        got = SDL_WaitEvent(&event) != 0;
    } else if (target > now) {
        // Rounded up: waking a little late is better than waking twice.
        const Micros ms = std::min<Micros>((target - now + 999) / 1000, INT_MAX);
        got = SDL_WaitEventTimeout(&event, static_cast<int>(ms)) != 0;
    } else {
        got = SDL_PollEvent(&event) != 0;
    }
    if (got) handle(event);
    if (pads_) pads_->lookForNewPads();
    while (!endStatus_ && SDL_PollEvent(&event)) handle(event);
    endIfAsked();
    if (hidden_) pauseWhileHidden();
    // A blink, a resize, an exposure; the grid itself is shown when the pacer says.
    if (latest() && (redraw_ || (latest()->cursorVisible && litShown_ != CursorLit(realNow())))) showLatest();
}

void WindowHost::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: endStatus_ = 0; break;
        case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
        case SDL_SYSWMEVENT:
            if (const auto display = X11WindowDestroyed(event.syswm.msg, window_)) destroyedOn_ = display;
            // A window manager busy when the window was shown (or one that
            // came after) frames it later, and says so in the frame property.
            if (awaitedFrame_ && X11FrameExtentsChanged(event.syswm.msg, window_)) fitOnceFramed();
            break;
        case SDL_KEYDOWN:
            keyMod_ = event.key.keysym.mod;
            handleKeyDown(event.key);
            break;
        case SDL_KEYUP: keyMod_ = event.key.keysym.mod; break;
        case SDL_TEXTINPUT: handleText(event.text.text); break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN: handlePad(event); break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            // The textures or their contents may be gone: the whole picture goes up again.
            drawing_->deviceReset();
            redraw_ = true;
            break;
        default:
            if (event.type == signalEvent_ && EndSignal()) endStatus_ = SignalExitStatus(EndSignal());
            break;
    }
}

void WindowHost::handleWindowEvent(const SDL_WindowEvent& event) {
    // Where the display's events do not tell when the window is framed, the
    // frame SDL knows is looked at while a fit is owed: a window manager that
    // frames it late moves, shows or exposes it then.
    if (awaitedFrame_ && !X11TellsOfFrames(window_)) fitOnceFramed();
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: endStatus_ = 0; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            hidden_ = false;
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: redraw_ = true; break;
        default: break;
    }
}

void WindowHost::handleKeyDown(const SDL_KeyboardEvent& event) {
    const SDL_Scancode scancode = event.keysym.scancode;
    if (TogglesFullScreen(scancode, event.keysym.mod)) {
        if (!event.repeat) toggleFullScreen();
        return;
    }
    if (ending_) {
        if (!event.repeat && !IsModifierOnly(scancode)) endKey_ = true;
        return;
    }
    const KeyText key = KeyDownText(scancode, event.keysym.sym, event.keysym.mod);
    // Shift goes to a steered replay beside the key (Shift+arrows); the game
    // gets the key as the PC gives it.
    if (!key.empty()) pushKey(key, (event.keysym.mod & KMOD_SHIFT) != 0);
}

void WindowHost::handleText(const char* text) {
    // Judged by the modifiers as they were at the key that typed it: events
    // that came together are taken after SDL has read them all, and the
    // modifiers then are those of the last (Ctrl pressed after the text).
    if (ending_ || !TakesTypedText(keyMod_)) return;
    for (const KeyText& key : TypedKeys(text)) pushKey(key);
}

void WindowHost::handlePad(const SDL_Event& event) {
    if (!pads_) return;
    const KeyText key = pads_->handle(event);
    if (key.empty()) return;
    if (ending_)
        endKey_ = true;
    else
        pushKey(key);
}

void WindowHost::endIfAsked() {
    endIfDisplayLost();
    if (!endStatus_ && EndSignal()) endStatus_ = SignalExitStatus(EndSignal());
    if (endStatus_ && !ending_) throw RunEnd{*endStatus_};
}

void WindowHost::pauseWhileHidden() {
    // Minimised, the game stands still: the time spent here is not counted.
    pacer().pause();
    SDL_Event event;
    while (hidden_ && !endStatus_ && !EndSignal() && !LostX11Connection() && !destroyedOn_) {
        if (SDL_WaitEvent(&event)) handle(event);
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

void WindowHost::showTitle() {
    std::string title = ending_                        ? kEndTitle
                        : replaying_ && !status_.empty() ? std::string(kTitle) + " - " + status_
                        : replaying_                     ? kReplayTitle
                                                         : kTitle;
    if (silent_) title += " - " + SilentSoundTitle();
    if (!told_.empty()) title += " - " + told_;
    SDL_SetWindowTitle(window_, title.c_str());
}

void WindowHost::toggleFullScreen() {
    const PixelRect windowed = windowedPlace();
    if (SDL_SetWindowFullscreen(window_, fullScreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    fullScreen_ = !fullScreen_;
    if (fullScreen_)
        beforeFullScreen_ = windowed;
    else
        beforeFullScreen_.reset();
    awaitedFrame_.reset();  // the player has chosen the window's size
    // The game takes no mouse: no pointer over the full-screen picture.
    SDL_ShowCursor(fullScreen_ ? SDL_DISABLE : SDL_ENABLE);
    redraw_ = true;
}

Micros WindowHost::nextBlink() const {
    if (!latest() || !latest()->cursorVisible || hidden_) return kNever;
    const Micros now = realNow();
    return SaturatingAdd(now, UntilCursorBlink(now));
}

bool WindowHost::show(const Screen& screen) {
    litShown_ = CursorLit(realNow());
    const PictureRect changed = picture_.render(screen, litShown_);
    if (changed.empty() && !redraw_) return false;
    const bool whole = redraw_;
    redraw_ = false;
    endIfDisplayLost();  // nothing drawn onto a display that is gone
    drawing_->show(picture_, changed, whole);
    endIfDisplayLost();
    return !changed.empty();
}

void WindowHost::fitToScreenAndShow() {
    SDL_Rect usable;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        SDL_ShowWindow(window_);
        return;
    }
    // The frame the window manager puts around it, known before it is shown
    // where the window manager tells in time; else once it has framed it.
    const std::optional<FrameExtents> known = X11FrameExtents(window_);
    fitInside(usable, known.value_or(FrameExtents{}));
    SDL_ShowWindow(window_);
    shown_ = true;
    if (remembered_ && remembered_->fullScreen) toggleFullScreen();
    if (known || fullScreen_) return;
    awaitedFrame_ = usable;
    fitOnceFramed();
}

void WindowHost::fitOnceFramed() {
    if (!awaitedFrame_) return;
    std::optional<FrameExtents> frame = X11FrameExtentsSoFar(window_);
    FrameExtents borders;
    if (!frame &&
        SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom, &borders.right) == 0 &&
        (borders.top || borders.left || borders.bottom || borders.right))
        frame = borders;
    if (!frame) return;
    fitInside(*awaitedFrame_, *frame);
    awaitedFrame_.reset();
}

void WindowHost::fitInside(const SDL_Rect& usable, const FrameExtents& frame) {
    const Borders borders{frame.left, frame.right, frame.top, frame.bottom};
    std::optional<PixelRect> place;
    if (remembered_) place = PlaceRemembered(remembered_->place, AsPixelRect(usable), borders);
    if (!place) place = OpeningPlace(AsPixelRect(usable), borders, scale_);
    int x = 0, y = 0, oldW = 0, oldH = 0;
    SDL_GetWindowSize(window_, &oldW, &oldH);
    if (place->width != oldW || place->height != oldH) SDL_SetWindowSize(window_, place->width, place->height);
    SDL_GetWindowPosition(window_, &x, &y);
    if (x == place->x && y == place->y) return;
    // SDL asks for the frame's corner at the place less the frame it knows
    // of, and before the window manager's frame property has reached it that
    // is none: the corner then goes where the inside was meant to.
    int sdlTop = 0, sdlLeft = 0, sdlBottom = 0, sdlRight = 0;
    if (SDL_GetWindowBordersSize(window_, &sdlTop, &sdlLeft, &sdlBottom, &sdlRight) != 0) sdlTop = sdlLeft = 0;
    SDL_SetWindowPosition(window_, place->x - frame.left + sdlLeft, place->y - frame.top + sdlTop);
}

PixelRect WindowHost::windowedPlace() const {
    if (fullScreen_ && beforeFullScreen_) return *beforeFullScreen_;
    PixelRect place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.width, &place.height);
    return place;
}

void WindowHost::remember() const {
    if (memoryPath_.empty() || !window_) return;
    const RememberedWindow window{windowedPlace(), fullScreen_};
    // Not worth a word to the player when it cannot be kept: the next run
    // opens at the opening size.
    std::error_code error;
    const std::filesystem::path path(memoryPath_);
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return;
    const std::string fresh = memoryPath_ + ".new";
    {
        std::ofstream file(fresh, std::ios::binary | std::ios::trunc);
        file << WindowMemoryText(window);
        file.close();
        if (!file) {
            std::filesystem::remove(fresh, error);
            return;
        }
    }
    std::filesystem::rename(fresh, path, error);
    if (error) std::filesystem::remove(fresh, error);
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

void WindowHost::tell(const std::string& line) {
    told_ = line;
    showTitle();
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
