// The game on a terminal. It takes no arguments; everything is asked in play.
#include <cstdio>
#include <exception>

#include "app/game_state.hpp"
#include "app/run_game.hpp"
#include "console/console.hpp"
#include "platform/terminal/terminal_host.hpp"

int main() {
    using namespace grumwold;
    const auto start = TerminalHost::Clock::now();  // virtual time 0

    if (const auto problem = TerminalProblem()) {
        std::fprintf(stderr, "grumwold: %s\n", problem->c_str());
        return 1;
    }

    int status = 0;
    const char* failure = nullptr;
    std::exception_ptr error;
    try {
        TerminalHost host(start);
        try {
            StartConsole(host);
            GameState game;
            RunGame(game);
        } catch (const RunEnd& end) {
            status = end.status;
        } catch (...) {
            error = std::current_exception();
        }
        host.finish();  // the terminal back and the last picture on it, on every path
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            failure = e.what();
            std::fprintf(stderr, "grumwold: %s\n", failure);
        } catch (...) {
            std::fprintf(stderr, "grumwold: stopped by an unexpected error\n");
        }
        return 1;
    }
    return status;
}
