// A whole won run, title to credits with sound on, on the headless host: how long
// it takes for real and how much memory the process peaks at. Alongside, the pace
// of the game on its virtual clock: the title, the title tune, level-2 frames.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

#include "app/run_game.hpp"
#include "console/console.hpp"
#include "platform/headless/headless_host.hpp"
#include "support/level1_player.hpp"

namespace grumwold {
namespace {

bool ShowsAt(const Screen& screen, int row, int col, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (screen.at(row, col + static_cast<int>(i)).code != static_cast<unsigned char>(text[i])) return false;
    }
    return true;
}

// The answers of a won run: each typed once, when its screen first shows.
struct Answer {
    int row;
    int col;
    const char* shows;
    const char* keys;
};
const Answer kAnswers[] = {
    {11, 1, "Please Select:", "2"},         {11, 1, "Sound (Y/N)? ", "y\r"},
    {17, 21, "For instructions", " "},      {10, 1, "* = BOMB", " "},
    {2, 1, "Press space...", " "},          {5, 1, "B =BILL", " "},
};

bool InLevel2(const Screen& screen) { return ShowsAt(screen, 3, 1, "BILL'S ENERGY:"); }

// The rock's column on row 14 in level 2, or 0.
int RockCol(const Screen& screen) {
    for (int col = 5; col <= 48; ++col) {
        if (screen.at(14, col).code == 'O') return col;
    }
    return 0;
}

struct Observed {
    Micros titleEnd = 0;       // the speed menu's first poll
    Micros tuneStart = 0;      // title tune, first tone to the end of the last
    Micros tuneEnd = 0;
    std::vector<Micros> rockFrames;    // poll times of level-2 frames, Bill absent
    std::vector<Micros> billFrames;    // poll times of level-2 frames, Bill present
};

HeadlessRun WonRun(Observed* observed) {
    HeadlessHost host;
    std::size_t next = 0;
    HeadlessHost::Player level1 = Level1Player();
    int lastRock = -1;
    host.setPlayer([&](const Screen& screen, Micros now, KeyQueue& keys) {
        if (next < std::size(kAnswers) && ShowsAt(screen, kAnswers[next].row, kAnswers[next].col, kAnswers[next].shows)) {
            if (observed != nullptr && next == 0) observed->titleEnd = now;
            for (const char* k = kAnswers[next].keys; *k != '\0'; ++k) keys.push(KeyText(1, *k));
            ++next;
        }
        level1(screen, now, keys);
        if (!InLevel2(screen)) return;
        if (keys.empty()) keys.push(" ");
        const int rock = RockCol(screen);
        if (observed != nullptr && rock != lastRock && rock != 0) {
            (screen.at(14, 1).code == 'B' ? observed->billFrames : observed->rockFrames).push_back(now);
        }
        lastRock = rock;
    });
    const HeadlessRun run = RunOnHeadless(host, [] {
        GameState game;
        RunGame(game);
    });
    if (observed != nullptr && host.tones().size() >= 100) {
        observed->tuneStart = host.tones()[0].start;
        observed->tuneEnd = host.tones()[99].start + host.tones()[99].length;
    }
    return run;
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void BM_WholeWonRun(benchmark::State& state) {
    Micros virtualEnd = 0;
    bool finished = true;
    for (auto _ : state) {
        const HeadlessRun run = WonRun(nullptr);
        finished = finished && run.finished && run.status == 0;
        virtualEnd = run.endedAt;
        benchmark::DoNotOptimize(virtualEnd);
    }
    if (!finished) state.SkipWithError("the run did not end on the credits");
    state.counters["virtual_s"] = static_cast<double>(virtualEnd) / 1e6;
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_WholeWonRun)->Unit(benchmark::kMillisecond);

// Mean gap between successive poll times, in milliseconds.
double MeanFrameMs(const std::vector<Micros>& polls) {
    if (polls.size() < 2) return 0;
    return static_cast<double>(polls.back() - polls.front()) / static_cast<double>(polls.size() - 1) / 1000.0;
}

// The game's pace on the virtual clock (the same every run; real time is not measured).
void BM_VirtualPace(benchmark::State& state) {
    Observed observed;
    for (auto _ : state) {
        observed = Observed{};
        WonRun(&observed);
    }
    state.counters["title_s"] = static_cast<double>(observed.titleEnd) / 1e6;
    state.counters["title_tune_s"] = static_cast<double>(observed.tuneEnd - observed.tuneStart) / 1e6;
    // The first rock's 44 frames, rockDelay 100 at multiplier 1.
    std::vector<Micros> firstRock(observed.rockFrames.begin(),
                                  observed.rockFrames.begin() + std::min<std::ptrdiff_t>(44, std::ssize(observed.rockFrames)));
    state.counters["l2_frame_first_rock_ms"] = MeanFrameMs(firstRock);
    // The twentieth rock, rockDelay 5 (frames 19 x 44 + 1 to 20 x 44).
    if (observed.rockFrames.size() >= 20 * 44) {
        std::vector<Micros> lastRock(observed.rockFrames.begin() + 19 * 44, observed.rockFrames.begin() + 20 * 44);
        state.counters["l2_frame_rock20_ms"] = MeanFrameMs(lastRock);
    }
    // Bill present: no pause; one rock of 44 frames without a hit inside it.
    std::vector<Micros> billRock(observed.billFrames.begin(),
                                 observed.billFrames.begin() + std::min<std::ptrdiff_t>(44, std::ssize(observed.billFrames)));
    state.counters["l2_frame_bill_ms"] = MeanFrameMs(billRock);
}
BENCHMARK(BM_VirtualPace)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grumwold
