// The game in a web page. The page's script loads this module and gives it the
// canvas, the keys and the sound; the run starts at once.
#include <exception>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "console/console.hpp"
#include "platform/core/run_on_host.hpp"
#include "platform/web/page_bridge.hpp"
#include "platform/web/web_host.hpp"

namespace {

// Lives on after main returns: the page keeps showing its last picture.
grumwold::WebHost& TheHost() {
    static grumwold::WebHost host;
    return host;
}

}  // namespace

int main() {
    using namespace grumwold;
    try {
        const int status = RunOnHost(TheHost(), [] {
            page::Attach(&TheConsole().screen, TheHost().renderer().pixels().data());
            GameState game;
            RunGame(game);
        });
        page::Ended(status);
        return status;
    } catch (const std::exception& e) {
        page::Fault(e.what());
    } catch (...) {
        page::Fault("the game stopped on an unexpected error");
    }
    return 1;
}
