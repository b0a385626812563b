// The game on a terminal. It takes no arguments; everything is asked in play.
#include <cstdio>
#include <exception>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "platform/core/run_on_host.hpp"
#include "platform/terminal/session.hpp"
#include "platform/terminal/terminal_host.hpp"

int main() {
    using namespace grumwold;
    const auto start = TerminalHost::Clock::now();  // virtual time 0
    EnsureStandardDescriptors();

    if (const auto problem = TerminalProblem()) {
        std::fprintf(stderr, "grumwold: %s\n", problem->c_str());
        return 1;
    }

    int status = 0;
    std::exception_ptr error;
    try {
        TerminalHost host(start);
        try {
            status = RunOnHost(host, [] {
                GameState game;
                RunGame(game);
            });
        } catch (...) {
            error = std::current_exception();
        }
        host.finish();  // the terminal back and the last picture on it, on every path
    } catch (...) {
        error = std::current_exception();
    }
    return error ? ReportFailure("grumwold", error) : status;
}
