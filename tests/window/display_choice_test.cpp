// Which display the window opens on, from the environment alone: only the
// displays named, a Wayland display only where its socket is, and one line
// saying why when there is none.
#include "platform/window/display_choice.hpp"

#include <gtest/gtest.h>

#include <string>

namespace grumwold {
namespace {

// The sockets there are in the test's file system.
bool SocketAt(const std::string& path) { return path == "/run/user/1000/wayland-0" || path == "/run/wl"; }

TEST(DisplayChoice, OnlyTheDisplaysNamedAndAWaylandOneOnlyWhereItsSocketIs) {
    struct Case {
        const char* what;
        // Filled by position: the player's SDL driver, DISPLAY, WAYLAND_DISPLAY, then the runtime
        // folder. Swapping fields in the struct would still compile and quietly change what the
        // rows test.
        DisplayEnvironment environment;
        // A row expects either drivers or a reason. Both are empty only for "offscreen", where the
        // player's own choice of driver is left to stand.
        DisplayChoice expected;
    };
    // Joined with a bare display name to find the socket: "wayland-0" gives
    // /run/user/1000/wayland-0, which SocketAt knows, and "wayland-9" gives a path it does not.
    // "/run/wl" is already a path and needs no folder.
    const char* runtime = "/run/user/1000";
    const Case cases[] = {
        {"X alone", {nullptr, ":0", nullptr, runtime}, {"x11", ""}},
        {"Wayland alone", {nullptr, nullptr, "wayland-0", runtime}, {"wayland", ""}},
        {"both: Wayland first", {nullptr, ":0", "wayland-0", runtime}, {"wayland,x11", ""}},
        {"a Wayland socket named by its path", {nullptr, nullptr, "/run/wl", nullptr}, {"wayland", ""}},
        {"a Wayland display without its socket, and X", {nullptr, ":1", "wayland-9", runtime}, {"x11", ""}},
        {"an empty WAYLAND_DISPLAY is none", {nullptr, ":0", "", runtime}, {"x11", ""}},
        {"the player's own choice of SDL's drivers", {"offscreen", ":0", nullptr, runtime}, {"", ""}},
        {"neither named",
         {nullptr, nullptr, nullptr, runtime},
         {"", "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)"}},
        {"both empty, whatever SDL is told",
         {"x11", "", "", runtime},
         {"", "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)"}},
        {"a Wayland display without its socket",
         {nullptr, nullptr, "wayland-9", runtime},
         {"",
          "cannot open a window on the display wayland-9 (no Wayland display's socket at /run/user/1000/wayland-9)"}},
        {"a Wayland display and no runtime folder",
         {nullptr, nullptr, "wayland-0", ""},
         {"",
          "cannot open a window on the display wayland-0 (XDG_RUNTIME_DIR is not set, so the Wayland display's "
          "socket is not known)"}},
    };
    for (const Case& c : cases) {
        // SocketAt stands in for the file system, so the result does not hang on the machine's own
        // displays.
        const DisplayChoice choice = ChooseDisplay(c.environment, SocketAt);
        EXPECT_EQ(choice.drivers, c.expected.drivers) << c.what;
        EXPECT_EQ(choice.whyNone, c.expected.whyNone) << c.what;
    }
}

TEST(DisplayChoice, WhyNoWindowOpenedNamesTheDisplaysAskedFor) {
    EXPECT_EQ(CannotOpenWindow({nullptr, ":999", nullptr, nullptr}, "no such display"),
              "cannot open a window on the display :999 (no such display)");
    // With both displays named the message gives Wayland first, the same order as the driver list
    // "wayland,x11". No socket is looked for here; the reason is passed in.
    EXPECT_EQ(CannotOpenWindow({nullptr, ":1", "wayland-0", nullptr}, "refused"),
              "cannot open a window on the display wayland-0 or :1 (refused)");
    // The SDL driver is not a display, so with neither display set the message names none and
    // keeps only the reason.
    EXPECT_EQ(CannotOpenWindow({"offscreen", nullptr, nullptr, nullptr}, "no driver"),
              "cannot open a window (no driver)");
}

}  // namespace
}  // namespace grumwold
