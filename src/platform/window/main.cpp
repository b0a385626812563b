// The game in a window of its own. It takes no arguments; everything is asked
// in play.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "platform/core/run_on_host.hpp"
#include "platform/window/window_host.hpp"

int main() {
    using namespace grumwold;
    const auto start = WindowHost::Clock::now();  // virtual time 0

    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        std::fprintf(stderr,
                     "grumwold-window: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)\n");
        return 1;
    }
    const Uint32 signalEvent = SDL_RegisterEvents(1);
    WatchEndSignals(signalEvent);

    int status = 0;
    std::exception_ptr error;
    std::string notice;
    try {
        WindowHost host(start, signalEvent);
        try {
            status = RunOnHost(host, [] {
                GameState game;
                RunGame(game);
            });
            // The window closed or a signal ends the program at once; after the
            // game's own end the last picture stays until a key or closing.
            if (!host.endedFromOutside()) {
                if (const auto signalled = host.keepLastPicture()) status = *signalled;
            }
        } catch (...) {
            error = std::current_exception();
        }
        notice = host.finishSound();
    } catch (const NoWindow& e) {
        std::fprintf(stderr, "grumwold-window: %s\n", e.what());
        return 1;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) return ReportFailure("grumwold-window", error);
    if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
    return status;
}
