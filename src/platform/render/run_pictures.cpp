#include "platform/render/run_pictures.hpp"

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "console/console.hpp"
#include "platform/core/pacing/run_on_host.hpp"
#include "platform/core/recordings/recorded_host.hpp"
#include "platform/headless/headless_host.hpp"

namespace grumwold {

RunEnding PlayForPictures(const Recording& recording,
                          const std::function<void(Micros at, const Screen& screen)>& picture) {
    HeadlessHost host;
    // A recording ends by itself; a game that ran on much past its end would
    // be a fault of the replay, not a run to draw.
    host.setDeadline(SaturatingAdd(recording.endAt, 60'000'000));
    host.setPlayer([&](const Screen& screen, Micros now, KeyQueue&) { picture(now, screen); });
    ReplayHost replay(host, recording);
    RunEnding ending;
    ending.status = RunOnHost(replay, [] {
        GameState game;
        RunGame(game);
    });
    ending.at = TheConsole().now;
    ending.closed = host.closed();
    ending.screen = ending.closed ? host.closedScreen() : TheConsole().screen;
    picture(ending.at, ending.screen);
    return ending;
}

}  // namespace grumwold
