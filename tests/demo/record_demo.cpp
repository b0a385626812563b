// Records the demo the game comes with: the demo player's winning run on the
// headless host, written as a recording.
//
//   record_demo src/platform/core/demo/won_run.rec
#include <cstdio>
#include <string>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "platform/core/recorded_host.hpp"
#include "platform/core/run_on_host.hpp"
#include "platform/headless/golden.hpp"
#include "support/demo_player.hpp"

int main(int argc, char** argv) {
    using namespace grumwold;
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_demo OUT.rec\n");
        return 2;
    }
    HeadlessHost host;
    host.setPlayer(DemoPlayer());
    std::string text;
    RecordingHost recorder(host, "headless", [&text](const std::string& lines) {
        text += lines;
        return true;
    });
    GameState game;
    const int status = RunOnHost(recorder, [&game] { RunGame(game); });
    recorder.finish();
    const bool won = host.closed() && RowText(host.closedScreen(), 1).rfind("CONGRATULATIONS!", 0) == 0;
    if (status != 0 || !won) {
        if (host.closed()) std::fprintf(stderr, "%s", ScreenToGolden(host.closedScreen()).c_str());
        std::fprintf(stderr, "record_demo: the demo player did not win (status %d)\n", status);
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out || std::fputs(text.c_str(), out) < 0 || std::fclose(out) != 0) {
        std::fprintf(stderr, "record_demo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
