#pragma once
// Which of the displays the environment names the window opens on, decided
// once, before SDL starts, from the environment alone (no SDL calls, so that
// it can be tested): only the displays named, so that with a wrong one SDL
// fails instead of going on to others (the console's, an off-screen one); a
// Wayland display only where its socket is (the Wayland library would
// otherwise say why it is not, in a line of its own).
#include <functional>
#include <string>

namespace grumwold {

// The environment's word on displays; a null or empty value is not set.
struct DisplayEnvironment {
    const char* videoDriver = nullptr;  // SDL_VIDEODRIVER: the player's own choice of SDL's drivers
    const char* x11 = nullptr;          // DISPLAY
    const char* wayland = nullptr;      // WAYLAND_DISPLAY
    const char* runtimeDir = nullptr;   // XDG_RUNTIME_DIR, where a Wayland display's socket is
};

struct DisplayChoice {
    // SDL's video drivers to try, in order ("wayland,x11"); empty when the
    // player chose them (SDL_VIDEODRIVER) or there is no window.
    std::string drivers;
    // Why no window can open, as the program says it; empty when one can.
    std::string whyNone;
};

// Whether a path is a socket: asked of the file system by the host.
using IsSocket = std::function<bool(const std::string& path)>;

DisplayChoice ChooseDisplay(const DisplayEnvironment& environment, const IsSocket& isSocket);

// Why no window opened, naming the displays asked for.
std::string CannotOpenWindow(const DisplayEnvironment& environment, const std::string& why);

}  // namespace grumwold
