// Records the demo the game comes with: the demo player's winning run on the
// headless host, written as a recording.
//
//   record_demo src/platform/core/recordings/demo/won_run.rec
#include <cstdio>
#include <string>

#include "platform/headless/golden.hpp"
#include "support/demo_player.hpp"

int main(int argc, char** argv) {
    using namespace grumwold;
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_demo OUT.rec\n");
        return 2;
    }
    const RecordedRun run = RecordDemoRun();
    if (!run.won()) {
        if (run.closed) std::fprintf(stderr, "%s", ScreenToGolden(*run.closed).c_str());
        std::fprintf(stderr, "record_demo: the demo player did not win (status %d)\n", run.status);
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out || std::fputs(run.text.c_str(), out) < 0 || std::fclose(out) != 0) {
        std::fprintf(stderr, "record_demo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
