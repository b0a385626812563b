/*
 * Runs a private Xvfb server as a child process and drives windows on it. Construction starts the
 * server, learns its display number through a pipe and opens one Xlib connection; with that
 * connection null, only spawning, stopping and destruction avoid Xlib calls. Programs are started
 * with DISPLAY pointing at the server, findWindow turns a process and title into a window id, and
 * the other methods take that id. Reading back goes through the Xlib connection, while typing,
 * mapping and resizing run xdotool as a separate process. Refused requests go to one process-wide
 * handler, whose last error code is shared by all displays.
 */
#include "window/x_display.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace grumwold::window_test {

namespace {

Display* Dpy(void* d) { return static_cast<Display*>(d); }

// extraEnv: "NAME=value" to set, "NAME" alone to leave out.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int outFd, int errFd) {
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which outlive the spawn call below.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const std::string& x : extraEnv) {
            // The '=' is part of the comparison, so "DISPLAY=:5" drops an inherited "DISPLAY=:0"
            // but not "DISPLAY_X=1". With no '=' in x, find gives npos and substr keeps the whole
            // name, so "HOME" drops "HOME=...".
            const std::string name = x.substr(0, x.find('=')) + "=";
            if (std::strncmp(*e, name.c_str(), name.size()) == 0) replaced = true;
        }
        if (!replaced) env.emplace_back(*e);
    }
    for (const std::string& x : extraEnv)
        if (x.find('=') != std::string::npos) env.push_back(x);
    // Pointers are taken only once env is complete: a later push_back could move the strings and
    // leave them dangling.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A negative descriptor adds no action, so the child keeps the parent's stream. Other
    // descriptors without close-on-exec stay open in the child, which the constructor relies on
    // for its pipe.
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    if (errFd >= 0) posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// A refused request does not end the tests; the last refusal is kept, for
// the requests whose outcome a test must know.
int gLastRefusal = Success;
// Xlib's default handler would end the process. Errors arrive asynchronously, so this may run
// during a later call than the one refused; a caller that needs the outcome has to sync first, as
// kill() does.
int KeepXErrors(Display*, XErrorEvent* error) {
    gLastRefusal = error->error_code;
    return 0;
}

}  // namespace

pid_t SpawnWithEnvironment(const std::string& program, const std::vector<std::string>& environment,
                           const std::string& errFile) {
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t pid = Spawn({program}, environment, -1, err);
    // The child has its own copy of the descriptor, so the parent's can go at once.
    if (err >= 0) ::close(err);
    return pid;
}

// The condition is tested before the clock, so it is tried at least once even with a zero
// deadline, and once more after the sleep that crosses the deadline. The call can therefore last
// longer than the deadline by about an interval plus the time of one test.
bool WaitFor(const std::function<bool()>& ready, Seconds deadline, std::chrono::milliseconds interval) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (ready()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(interval);
    }
}

// Polls with WNOHANG so that the wait can be given up; an empty result means the child was not
// collected in time, and it is not killed here. A successful call reaps the child, so its pid must
// not be waited for again. Exit code 3 gives 3, death by SIGTERM (15) gives 128 + 15 = 143.
std::optional<int> WaitForExit(pid_t pid, Seconds deadline) {
    std::optional<int> status;
    WaitFor(
        [&] {
            int wstatus = 0;
            if (waitpid(pid, &wstatus, WNOHANG) != pid) return false;
            status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
            return true;
        },
        deadline);
    return status;
}

XDisplay::XDisplay(int width, int height, bool windowManager) {
    // Xvfb picks a free display number and writes it to the pipe once it is ready.
    int fds[2];
    if (pipe(fds) != 0) return;
    const int devNull = open("/dev/null", O_WRONLY);
    // The server inherits the pipe's write end under the same descriptor number, which is why that
    // number can be passed as text.
    server_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                     std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
                    {}, devNull, devNull);
    ::close(fds[1]);
    if (devNull >= 0) ::close(devNull);
    // The parent has closed its own write end by now, so if the server ends without writing, read
    // returns 0 and the loop stops instead of blocking for ever.
    std::string number;
    char c;
    while (server_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    // display_ stays null, so ok() is false, but server_ keeps its pid and the destructor still
    // ends the process.
    if (number.empty()) return;
    name_ = ":" + number;
    XSetErrorHandler(KeepXErrors);
    display_ = XOpenDisplay(name_.c_str());
    // Without the window manager it was asked for, the display counts as failed: ok() turns false,
    // and both processes are left to the destructor.
    if (display_ && windowManager && !startWindowManager()) {
        XCloseDisplay(Dpy(display_));
        display_ = nullptr;
    }
}

// Needs an open connection, since the wait below reads a property through it.
bool XDisplay::startWindowManager() {
    const int quiet = open("/dev/null", O_WRONLY);
    windowManager_ = Spawn({"openbox"}, {"DISPLAY=" + name_}, quiet, quiet);
    if (quiet >= 0) ::close(quiet);
    // Running once it has said so on the root window.
    Display* d = Dpy(display_);
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    return WaitFor(
        [&] {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            // Success alone is not enough: asking for a property that does not exist also
            // succeeds, with a count of 0.
            const bool set = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                                &count, &after, &data) == Success &&
                             count == 1;
            if (data) XFree(data);
            return set;
        },
        Seconds(20));
}

XDisplay::~XDisplay() {
    // The test for a positive pid matters: kill(-1, ...) would signal every process the user may
    // signal. The window manager goes first, while its server still runs.
    if (windowManager_ > 0) {
        ::kill(windowManager_, SIGTERM);
        WaitForExit(windowManager_, Seconds(10));
    }
    if (display_) XCloseDisplay(Dpy(display_));
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        WaitForExit(server_, Seconds(10));
    }
}

pid_t XDisplay::spawn(const std::string& program, const std::string& errFile) {
    return spawn(std::vector<std::string>{program}, {}, errFile);
}

pid_t XDisplay::spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                      const std::string& errFile) {
    std::vector<std::string> env = environment;
    // Spawn drops the inherited DISPLAY in favour of this one, so the program opens on this
    // server.
    env.push_back("DISPLAY=" + name_);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t pid = Spawn(args, env, -1, err);
    if (err >= 0) ::close(err);
    return pid;
}

std::string XDisplay::title(unsigned long window) {
    Display* d = Dpy(display_);
    XTextProperty prop{};
    std::string text;
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    // The UTF-8 name is preferred, with the older WM_NAME as the fallback; a window with neither
    // gives an empty string. nitems sets the length.
    if (XGetTextProperty(d, window, &prop, netName) && prop.value) {
        text.assign(reinterpret_cast<char*>(prop.value), prop.nitems);
        XFree(prop.value);
    } else if (XGetWMName(d, window, &prop) && prop.value) {
        text.assign(reinterpret_cast<char*>(prop.value), prop.nitems);
        XFree(prop.value);
    }
    return text;
}

// Looks through the root's children and one level below them, repeating the whole search until a
// window matches or the deadline passes. Process, title prefix and, with shownOnly, visibility
// must all hold for the same window. An empty title matches any title of that process.
std::optional<unsigned long> XDisplay::findWindow(const std::string& title, pid_t pid, Seconds deadline,
                                                  bool shownOnly) {
    const Atom pidAtom = XInternAtom(Dpy(display_), "_NET_WM_PID", False);
    auto ownedBy = [&](Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool owned = false;
        // Xlib hands back format 32 items as longs, even where a long has 64 bits, hence the cast
        // to unsigned long rather than to a 32-bit type.
        if (XGetWindowProperty(Dpy(display_), w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) == Success &&
            data && count == 1 && format == 32)
            owned = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
        if (data) XFree(data);
        return owned;
    };
    std::optional<unsigned long> found;
    WaitFor(
        [&] {
            Display* d = Dpy(display_);
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return false;
            for (unsigned int i = 0; i < count && !found; ++i) {
                XWindowAttributes attrs{};
                // A window can vanish between the tree query and this request; the call then fails
                // and the window is passed over. Skipping an unmapped top-level window also skips
                // its children, which cannot be viewable either.
                if (!XGetWindowAttributes(d, children[i], &attrs) || (shownOnly && attrs.map_state != IsViewable))
                    continue;
                // Under a window manager the program's window is a child of the frame.
                std::vector<Window> candidates{children[i]};
                Window r = 0, p = 0, *inner = nullptr;
                unsigned int innerCount = 0;
                if (XQueryTree(d, children[i], &r, &p, &inner, &innerCount))
                    candidates.insert(candidates.end(), inner, inner + innerCount);
                if (inner) XFree(inner);
                for (const Window w : candidates)
                    if (!found && ownedBy(w) && this->title(w).rfind(title, 0) == 0 &&
                        XGetWindowAttributes(d, w, &attrs) && (!shownOnly || attrs.map_state == IsViewable))
                        found = w;
            }
            if (children) XFree(children);
            // The finer interval is for catching a window between its creation and its mapping.
            return found.has_value();
        },
        deadline, std::chrono::milliseconds(shownOnly ? 20 : 1));
    return found;
}

Shot XDisplay::shot(unsigned long window) {
    XWindowAttributes attrs{};
    // A window that no longer exists gives an empty shot of 0 x 0, so callers must check the size
    // before using at().
    if (!XGetWindowAttributes(Dpy(display_), window, &attrs)) return Shot{};
    return shot(window, 0, 0, attrs.width, attrs.height);
}

Shot XDisplay::shot(unsigned long window, int x0, int y0, int width, int height) {
    Display* d = Dpy(display_);
    Shot shot;
    // The server refuses this for a window that is not viewable or a rectangle reaching off the
    // screen; the result is then null and the shot stays empty.
    XImage* image =
        XGetImage(d, window, x0, y0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return shot;
    shot.width = width;
    shot.height = height;
    shot.dots.reserve(static_cast<std::size_t>(shot.width * shot.height));
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            // With the 24-bit screen the constructor asks for, a pixel is read as 0xRRGGBB:
            // 0x336699 gives 51, 102, 153.
            const unsigned long p = XGetPixel(image, x, y);
            shot.dots.push_back(
                Rgb{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)});
        }
    XDestroyImage(image);
    return shot;
}

void XDisplay::xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    const pid_t pid = Spawn(args, {"DISPLAY=" + name_}, -1, -1);
    // Waiting for xdotool to end keeps successive commands in order. Its status is dropped, so a
    // caller judges the effect by the window itself.
    if (pid > 0) WaitForExit(pid, Seconds(20));
}

void XDisplay::keys(unsigned long window, const std::vector<std::string>& names) {
    // The key command below names no window and goes to whichever has the focus, so the focus must
    // have moved first; --sync waits for that.
    xdotool({"windowfocus", "--sync", std::to_string(window)});
    std::vector<std::string> args = {"key", "--delay", "30"};
    args.insert(args.end(), names.begin(), names.end());
    xdotool(args);
}

void XDisplay::type(unsigned long window, const std::string& text, int delayMs) {
    xdotool({"windowfocus", "--sync", std::to_string(window)});
    xdotool({"type", "--delay", std::to_string(delayMs), text});
}

void XDisplay::keyDown(unsigned long window, const std::string& name) {
    xdotool({"windowfocus", "--sync", std::to_string(window)});
    xdotool({"keydown", name});
}

void XDisplay::keyUp(unsigned long window, const std::string& name) {
    xdotool({"windowfocus", "--sync", std::to_string(window)});
    xdotool({"keyup", name});
}

void XDisplay::hide(unsigned long window) { xdotool({"windowunmap", "--sync", std::to_string(window)}); }

void XDisplay::show(unsigned long window) { xdotool({"windowmap", "--sync", std::to_string(window)}); }

void XDisplay::resize(unsigned long window, int width, int height) {
    // At the corner, so that the whole window is on the screen to be read back.
    xdotool({"windowmove", "--sync", std::to_string(window), "0", "0"});
    // Unlike the move, this does not wait for the change, so the window may still have its old
    // size on return; poll placement() for the new one.
    xdotool({"windowsize", std::to_string(window), std::to_string(width), std::to_string(height)});
}

void XDisplay::sendKey(unsigned long window, unsigned long keysym) {
    Display* d = Dpy(display_);
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = d;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(d);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(d, keysym);
    // Propagation is on: if no client selected key presses on this window, the event goes up to an
    // ancestor where one did. The mask has to change along with the type for the release.
    XSendEvent(d, window, True, KeyPressMask, &event);
    event.xkey.type = KeyRelease;
    XSendEvent(d, window, True, KeyReleaseMask, &event);
    // Requests sit in Xlib's buffer until something flushes them, which would distort the timing
    // of an answer.
    XFlush(d);
}

Rect XDisplay::placement(unsigned long window) {
    Display* d = Dpy(display_);
    XWindowAttributes attrs{};
    if (!XGetWindowAttributes(d, window, &attrs)) return Rect{};
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be the window manager's
    // frame, so the window's own origin is translated to root coordinates instead.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return Rect{x, y, attrs.width, attrs.height};
}

namespace {

// The first `n` longs of a CARDINAL property, or nothing.
std::vector<long> Cardinals(Display* d, Window w, const char* name, long n) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // All or nothing: a property with fewer than n values, another type or another format gives an
    // empty vector, so callers need only check the size.
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, n, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count >= static_cast<unsigned long>(n))
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + n);
    if (data) XFree(data);
    return values;
}

}  // namespace

Rect XDisplay::outerFrame(unsigned long window) {
    Rect r = placement(window);
    // left, right, top, bottom, as the window manager has put them on the window.
    const std::vector<long> e = Cardinals(Dpy(display_), window, "_NET_FRAME_EXTENTS", 4);
    // Extents of 1, 1, 22, 4 turn a window at 100, 100 of 640 x 480 into 99, 78 of 642 x 506.
    // Without the property the placement is returned unchanged.
    if (e.size() == 4) {
        r.x -= static_cast<int>(e[0]);
        r.y -= static_cast<int>(e[2]);
        r.width += static_cast<int>(e[0] + e[1]);
        r.height += static_cast<int>(e[2] + e[3]);
    }
    return r;
}

Rect XDisplay::usableArea() {
    Display* d = Dpy(display_);
    // The property holds four values for each desktop, so this is the area of the first one.
    const std::vector<long> a = Cardinals(d, DefaultRootWindow(d), "_NET_WORKAREA", 4);
    if (a.size() == 4)
        return Rect{static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3])};
    return Rect{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
}

bool XDisplay::kill(unsigned long window) {
    // As xkill and xdotool windowkill do; the server refuses it (BadValue)
    // when no client holds the window any more.
    Display* d = Dpy(display_);
    // The first sync delivers errors from earlier requests before the record is cleared, so they
    // are not taken for a refusal of this one. The second waits until the server has dealt with
    // the kill and any error has reached the handler.
    XSync(d, False);
    gLastRefusal = Success;
    XKillClient(d, window);
    XSync(d, False);
    return gLastRefusal == Success;
}

void XDisplay::destroy(unsigned long window) {
    XDestroyWindow(Dpy(display_), window);
    // Waits for the server to process the request, so the window is gone on return if it could be
    // destroyed.
    XSync(Dpy(display_), False);
}

void XDisplay::stopServer() {
    // The connection has to close before the server ends, because Xlib exits the process on a lost
    // connection. Clearing it makes ok() false, and the pids set to -1 below keep the destructor
    // from signalling them again.
    if (display_) XCloseDisplay(Dpy(display_));
    display_ = nullptr;
    if (windowManager_ > 0) {
        ::kill(windowManager_, SIGKILL);
        WaitForExit(windowManager_, Seconds(10));
        windowManager_ = -1;
    }
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        WaitForExit(server_, Seconds(10));
        server_ = -1;
    }
}

void XDisplay::close(unsigned long window) {
    Display* d = Dpy(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. That client
    // decides what to do with it, so the window may still be there on return.
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
}

}  // namespace grumwold::window_test
