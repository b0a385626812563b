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
#include "support/demo_player.hpp"
#include "support/screen_probes.hpp"

namespace grumwold {
namespace {

using namespace probe;

struct Observed {
    Micros titleEnd = 0;   // the speed menu's first poll
    Micros tuneStart = 0;  // title tune, first tone to the end of the last
    Micros tuneEnd = 0;
    std::vector<Micros> rockFrames;  // poll times of level-2 frames, Bill absent
    std::vector<Micros> billFrames;  // poll times of level-2 frames, Bill present
};

HeadlessRun WonRun(Observed* observed) {
    HeadlessHost host;
    HeadlessHost::Player winner = SpaceEveryPollPlayer();
    Level2Watcher level2;
    host.setPlayer([&](const Screen& screen, Micros now, KeyQueue& keys) {
        winner(screen, now, keys);
        if (observed == nullptr) return;
        if (observed->titleEnd == 0 && kSpeedMenu(screen)) observed->titleEnd = now;
        level2.see(screen, now);
    });
    const HeadlessRun run = RunOnHeadless(host, [] {
        GameState game;
        RunGame(game);
    });
    if (observed != nullptr) {
        for (const Level2Watcher::Frame& frame : level2.frames) {
            (frame.billShown ? observed->billFrames : observed->rockFrames).push_back(frame.at);
        }
        if (host.tones().size() >= 100) {
            observed->tuneStart = host.tones()[0].start;
            observed->tuneEnd = host.tones()[99].start + host.tones()[99].length;
        }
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
    std::vector<Micros> firstRock(
        observed.rockFrames.begin(),
        observed.rockFrames.begin() + std::min<std::ptrdiff_t>(44, std::ssize(observed.rockFrames)));
    state.counters["l2_frame_first_rock_ms"] = MeanFrameMs(firstRock);
    // The twentieth rock, rockDelay 5 (frames 19 x 44 + 1 to 20 x 44).
    if (observed.rockFrames.size() >= 20 * 44) {
        std::vector<Micros> lastRock(observed.rockFrames.begin() + 19 * 44, observed.rockFrames.begin() + 20 * 44);
        state.counters["l2_frame_rock20_ms"] = MeanFrameMs(lastRock);
    }
    // Bill present: no pause; one rock of 44 frames without a hit inside it.
    std::vector<Micros> billRock(
        observed.billFrames.begin(),
        observed.billFrames.begin() + std::min<std::ptrdiff_t>(44, std::ssize(observed.billFrames)));
    state.counters["l2_frame_bill_ms"] = MeanFrameMs(billRock);
}
BENCHMARK(BM_VirtualPace)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grumwold
