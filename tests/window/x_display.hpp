#pragma once
// A virtual X display of its own for the window tests (Xvfb on a free display
// number), the game's window on it, keys typed with xdotool, and the window's
// pixels read back through Xlib.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/picture/pc_colours.hpp"

namespace grumwold::window_test {

using Seconds = std::chrono::duration<double>;

// The window's pixels, row after row.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<Rgb> dots;
    const Rgb& at(int x, int y) const {
        return dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool inside(const Rect& r) const {
        return x >= r.x && y >= r.y && x + width <= r.x + r.width && y + height <= r.y + r.height;
    }
};

class XDisplay {
public:
    // Starts Xvfb with a screen of width x height (check ok()); with
    // `windowManager`, openbox runs on it too, framing the windows.
    explicit XDisplay(int width = 1280, int height = 1024, bool windowManager = false);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool ok() const { return display_ != nullptr; }
    // Starts openbox on the display, framing the windows already there too;
    // whether it came up.
    bool startWindowManager();
    const std::string& name() const { return name_; }

    // Runs a program with DISPLAY set to this display; its standard error goes
    // to `errFile`.
    pid_t spawn(const std::string& program, const std::string& errFile);
    // The same with arguments (`args[0]` the program) and the environment
    // changed as SpawnWithEnvironment does.
    pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                const std::string& errFile);

    // The top-level window of process `pid` whose title starts with `title`,
    // waited for (a window of a program that has just ended may still be there);
    // with `shownOnly` false, as soon as it is made, before it is shown.
    std::optional<unsigned long> findWindow(const std::string& title, pid_t pid, Seconds deadline,
                                            bool shownOnly = true);
    std::string title(unsigned long window);
    // Where the window stands on the screen, and with the window manager's frame.
    Rect placement(unsigned long window);
    Rect outerFrame(unsigned long window);
    // The part of the screen that windows may take (_NET_WORKAREA), else the screen.
    Rect usableArea();
    // The Xlib connection (a Display*), for the benchmarks' own requests.
    void* connection() const { return display_; }
    Shot shot(unsigned long window);
    // Part of the window only (cheap enough to poll at a high rate).
    Shot shot(unsigned long window, int x, int y, int width, int height);
    // One key press and release sent straight to the window (no program to
    // start first), for timing the answer to a key. `keysym` is an X keysym.
    void sendKey(unsigned long window, unsigned long keysym);
    // Keys by xdotool's names ("Return", "ctrl+Pause"), into the window.
    void keys(unsigned long window, const std::vector<std::string>& names);
    void type(unsigned long window, const std::string& text, int delayMs = 30);
    // A key pressed and held, and let go (a modifier held across other keys).
    void keyDown(unsigned long window, const std::string& name);
    void keyUp(unsigned long window, const std::string& name);
    // Unmaps and maps the window again, as minimising and restoring do.
    void hide(unsigned long window);
    void show(unsigned long window);
    void resize(unsigned long window, int width, int height);
    // Asks the window to close, as a window manager's close button does.
    void close(unsigned long window);
    // Cuts the window's client off the display, as xkill does; whether the
    // window was still there to say whose it is.
    bool kill(unsigned long window);
    // Destroys the window itself, from the test's own connection.
    void destroy(unsigned long window);
    // Ends the X server itself; the display is gone.
    void stopServer();

private:
    void xdotool(std::vector<std::string> args);

    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    std::string name_;
    void* display_ = nullptr;  // Display*
};

// Runs a program with the environment changed: "NAME=value" set, "NAME" left
// out; its standard error goes to `errFile`.
pid_t SpawnWithEnvironment(const std::string& program, const std::vector<std::string>& environment,
                           const std::string& errFile);

// Waits for a child to end; its status as a shell gives it (128 + signal).
std::optional<int> WaitForExit(pid_t pid, Seconds deadline);

// Polls until `ready` holds, or the deadline passes; whether it held.
bool WaitFor(const std::function<bool()>& ready, Seconds deadline,
             std::chrono::milliseconds interval = std::chrono::milliseconds(20));

}  // namespace grumwold::window_test
