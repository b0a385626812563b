#include "platform/window/x11_connection.hpp"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/Xext.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace grumwold {

namespace {

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

X11Window X11Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return X11Window{info.info.x11.display, info.info.x11.window};
}

Display* gWatched = nullptr;
Window gWatchedWindow = 0;
std::thread::id gWatchingThread;
std::atomic<bool> gLost{false};
std::string gLoss;  // the sentence that tells it, once lost

// Xlib's own handler prints "X connection to ... broken" and ends the
// program. The connection the window host watches is only recorded; any
// other (a library's own) still ends the program, with a line of the game's.
int OnConnectionBroken(Display* display) {
    if (display != gWatched) {
        std::fprintf(stderr, "grumwold-window: the connection to the display %s was lost\n", DisplayString(display));
        std::fflush(stderr);
        _exit(1);
    }
    return 0;
}

std::atomic<bool> gRefused{false};
std::string gRefusal;

// Xlib's own handler of a refused request prints it and ends the program from
// inside Xlib. SDL wakes a thread waiting for events by sending an event to the
// window over a second connection of its own; once the window is gone (closed,
// or cut off by the X server) that request fails, harmlessly. Any other
// refusal is recorded, and the host ends the run through its normal end.
int OnRequestError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    // Drawing on the window after another program destroyed it: the run ends
    // by the window's destruction, which its own event tells.
    if (gWatchedWindow != 0 && error->resourceid == gWatchedWindow &&
        (error->error_code == BadWindow || error->error_code == BadDrawable))
        return 0;
    if (!gRefused) {
        char text[256] = "";
        XGetErrorText(display, error->error_code, text, sizeof text);
        gRefusal = std::string("the display ") + DisplayString(display) + " refused a request (" + text + ")";
        gRefused = true;
    }
    return 0;
}

// Called after the handler above for the watched connection, instead of
// ending the program. Returning would go back into the library that made the
// request, and SDL and Mesa go on with the replies that never came (SDL, taking
// the keyboard's state after a focus change, reads the modifier map it was
// refused, and the program crashes with no word). So on the game's thread the
// run ends from here: the libraries' frames are unwound as they are, and
// nothing of this connection is used again.
void OnConnectionBrokenExit(Display* display, void*) {
    gLoss = std::string("the connection to the display ") + DisplayString(display) + " was lost";
    gLost = true;
    if (std::this_thread::get_id() == gWatchingThread) throw X11ConnectionLost(gLoss);
}

XextErrorHandler gDefaultExtensionError = nullptr;

// An extension asked for on a connection that has broken is "missing", and
// the X extension library prints a line of its own for each request: Mesa's
// software OpenGL, cut off in the middle of a present, still detaches and
// puts its shared-memory image. On the watched connection, once it is lost,
// that says nothing the game's own line does not; elsewhere the line stays.
int OnExtensionError(Display* display, const char* name, const char* reason) {
    if (display == gWatched && gLost) return 0;
    return gDefaultExtensionError ? gDefaultExtensionError(display, name, reason) : 0;
}

// Whether the window manager says it answers _NET_REQUEST_FRAME_EXTENTS.
bool AnswersFrameRequests(Display* d) {
    const Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
    const Atom request = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool answers = false;
    if (XGetWindowProperty(d, DefaultRootWindow(d), supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !answers; ++i) answers = atoms[i] == request;
    }
    if (data) XFree(data);
    return answers;
}

std::optional<Borders> ReadFrameExtents(Display* d, Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<Borders> extents;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 4) {
        const long* e = reinterpret_cast<const long*>(data);
        extents =
            Borders{static_cast<int>(e[0]), static_cast<int>(e[1]), static_cast<int>(e[2]), static_cast<int>(e[3])};
    }
    if (data) XFree(data);
    return extents;
}

}  // namespace

bool X11ServerWithoutDirectRendering(SDL_Window* window) {
    const X11Window x = X11Of(window);
    if (!x.display) return false;
    int opcode = 0, event = 0, error = 0;
    return !XQueryExtension(x.display, "DRI3", &opcode, &event, &error) &&
           !XQueryExtension(x.display, "DRI2", &opcode, &event, &error);
}

void PrepareX11Errors() {
    XSetIOErrorHandler(OnConnectionBroken);
    XSetErrorHandler(OnRequestError);
    gDefaultExtensionError = XSetExtensionErrorHandler(OnExtensionError);
}

void WatchX11Connection(SDL_Window* window) {
    const X11Window x = X11Of(window);
    if (!x.display) return;
    gWatched = x.display;
    gWatchedWindow = x.window;
    gWatchingThread = std::this_thread::get_id();
    XSetIOErrorExitHandler(x.display, OnConnectionBrokenExit, nullptr);
}

void StopThrowingOnX11Loss() { gWatchingThread = std::thread::id(); }

std::optional<std::string> LostX11Connection() {
    if (!gLost) return std::nullopt;
    return gLoss;
}

std::optional<std::string> RefusedX11Request() {
    if (!gRefused) return std::nullopt;
    // A request refused because the window was cut off comes just before the
    // connection's end: a round trip tells.
    if (gWatched && !gLost) XSync(gWatched, False);
    return gRefusal;
}

std::optional<std::string> X11WindowDestroyed(const SDL_SysWMmsg* message, SDL_Window* window) {
    if (!message || message->subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& event = message->msg.x11.event;
    if (event.type != DestroyNotify) return std::nullopt;
    const X11Window x = X11Of(window);
    if (!x.display || event.xdestroywindow.window != x.window) return std::nullopt;
    return std::string(DisplayString(x.display));
}

std::optional<Borders> X11FrameExtents(SDL_Window* window) {
    const X11Window x = X11Of(window);
    if (!x.display || !AnswersFrameRequests(x.display)) return std::nullopt;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = x.window;
    request.xclient.message_type = XInternAtom(x.display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    // The window manager sets the property at once, but on a loaded machine
    // its answer can take a while: up to a second is allowed for it, since a
    // window placed without it may have its bottom row pushed off the screen.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
        XSync(x.display, False);
        if (auto extents = ReadFrameExtents(x.display, x.window)) return extents;
        if (std::chrono::steady_clock::now() > until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::optional<Borders> X11FrameExtentsSoFar(SDL_Window* window) {
    const X11Window x = X11Of(window);
    if (!x.display) return std::nullopt;
    return ReadFrameExtents(x.display, x.window);
}

bool X11TellsOfFrames(SDL_Window* window) { return X11Of(window).display != nullptr; }

bool X11FrameExtentsChanged(const SDL_SysWMmsg* message, SDL_Window* window) {
    if (!message || message->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = message->msg.x11.event;
    if (event.type != PropertyNotify) return false;
    const X11Window x = X11Of(window);
    // The atom is Xlib's to remember: asked of the server the first time only.
    return x.display && event.xproperty.window == x.window &&
           event.xproperty.atom == XInternAtom(x.display, "_NET_FRAME_EXTENTS", False);
}

}  // namespace grumwold
