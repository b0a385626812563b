/*
 * Turns the environment's display names into SDL's driver list or a sentence saying why no window
 * can open. ChooseDisplay settles the cases that need no file system first, then probes the
 * Wayland socket through the caller's isSocket, and words a failure with CannotOpenWindow.
 */
#include "platform/window/display_choice.hpp"

namespace grumwold {

namespace {

bool Named(const char* value) { return value && *value; }

// Why the Wayland display `name` cannot be reached, or nothing: its socket is
// `name` itself when that is a path, else `name` in XDG_RUNTIME_DIR.
std::string WaylandSocketMissing(const std::string& name, const char* runtimeDir, const IsSocket& isSocket) {
    std::string path = name;
    // front() needs a non-empty name, which the caller's Named check ensures.
    if (name.front() != '/') {
        if (!Named(runtimeDir)) return "XDG_RUNTIME_DIR is not set, so the Wayland display's socket is not known";
        path = std::string(runtimeDir) + "/" + name;
    }
    if (!isSocket(path)) return "no Wayland display's socket at " + path;
    return std::string();
}

}  // namespace

DisplayChoice ChooseDisplay(const DisplayEnvironment& environment, const IsSocket& isSocket) {
    if (!Named(environment.x11) && !Named(environment.wayland))
        return {"", "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)"};
    // Both fields stay empty here: no drivers with no whyNone means the player's choice stands,
    // not a failure.
    if (Named(environment.videoDriver)) return {};
    DisplayChoice choice;
    std::string whyNotWayland;
    if (Named(environment.wayland)) {
        whyNotWayland = WaylandSocketMissing(environment.wayland, environment.runtimeDir, isSocket);
        if (whyNotWayland.empty()) choice.drivers = "wayland";
    }
    // With both usable this gives "wayland,x11"; with the Wayland socket missing, "x11" alone, and
    // whyNotWayland is dropped.
    if (Named(environment.x11)) choice.drivers += choice.drivers.empty() ? "x11" : ",x11";
    // Reached without drivers only when Wayland alone was named and failed, so whyNotWayland holds
    // a reason.
    if (choice.drivers.empty()) choice.whyNone = CannotOpenWindow(environment, whyNotWayland);
    return choice;
}

std::string CannotOpenWindow(const DisplayEnvironment& environment, const std::string& why) {
    std::string where;
    if (Named(environment.wayland)) where = environment.wayland;
    if (Named(environment.x11)) where += (where.empty() ? "" : " or ") + std::string(environment.x11);
    return "cannot open a window" + (where.empty() ? std::string() : " on the display " + where) + " (" + why + ")";
}

}  // namespace grumwold
