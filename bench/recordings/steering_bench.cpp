// A replay in the player's hands: how long a seek takes from the key to its
// picture, anywhere in the demo; how long a step back one picture takes at
// the end of a long run; and how often a paused replay wakes (counted on a
// clock that moves only when the host waits).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "platform/core/pacing/paced_host.hpp"
#include "platform/core/pacing/run_on_host.hpp"
#include "platform/core/recordings/demo_recording.hpp"
#include "platform/core/recordings/steered_replay.hpp"
#include "support/goals.hpp"

namespace grumwold {
namespace {

using WallClock = std::chrono::steady_clock;

void PlayTheGame() {
    GameState game;
    RunGame(game);
}

// Answers each wait of a paused replay with the next key, and times each key
// to the picture it brings.
class TimedDevice : public Host, public SteeringDevice {
public:
    std::deque<SteeringKey> keys;
    std::vector<double> millis;  // from each key to its picture

    void waitUntil(Micros, const Screen&, KeyQueue&) override {}
    void tone(int, Micros, Micros) override {}
    void beep() override {}
    void close(const Screen&) override {}
    void steerKeys(Typed typed) override { typed_ = std::move(typed); }
    void showAt(Micros, const Screen&) override {
        if (typedAt_) millis.push_back(std::chrono::duration<double, std::milli>(WallClock::now() - *typedAt_).count());
        typedAt_.reset();
    }
    void waitForSteering() override {
        if (keys.empty()) throw RunEnd{0};
        const SteeringKey key = keys.front();
        keys.pop_front();
        typedAt_ = WallClock::now();
        typed_(key);
    }
    void setSpeed(Speed) override {}
    void silence() override {}
    void showStatus(const std::string&) override {}

private:
    Typed typed_;
    std::optional<WallClock::time_point> typedAt_;
};

double Worst(const std::vector<double>& values) {
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

// From the end of the demo, each tenth of the run and back again, then every
// 5 s back from the end: each a seek from wherever the last one went.
void SeekAnywhereInTheDemo() {
    const Recording demo = *ParseRecording(DemoRecordingText()).recording;
    TimedDevice device;
    for (int round = 0; round < 3; ++round) {
        for (const char tenth : std::string("9081726354")) device.keys.push_back({std::string(1, tenth), false});
        device.keys.push_back({"9", false});
        for (int i = 0; i < 16; ++i) device.keys.push_back({ScanKey(scan::kLeft), false});
    }
    ReplaySteering steering;
    steering.startAt = demo.endAt;
    SteeredReplayHost replay(device, device, demo, steering);
    RunOnHost(replay, PlayTheGame);
    bench::Figure("seeks in the demo", static_cast<double>(device.millis.size()), "");
    bench::Figure("seek anywhere in the demo, key to picture (worst)", Worst(device.millis), "ms", bench::AtMost(50));
}

void StepBackAtTheEnd(const Recording& run, const std::string& what) {
    TimedDevice device;
    for (int i = 0; i < 5; ++i) device.keys.push_back({",", false});
    ReplaySteering steering;
    steering.startAt = run.endAt;
    SteeredReplayHost replay(device, device, run, steering);
    RunOnHost(replay, PlayTheGame);
    bench::Figure(what + ": game time", static_cast<double>(run.endAt) / 1e6, "s");
    const double worst = Worst(device.millis);
    bench::Figure(what + ": step back one picture at its end (worst)", worst, "ms");
    // A step back replays the run from its start: its cost grows with the game
    // time before it. The goal is for a run of ten minutes; this one's cost,
    // taken at that rate, stands for it.
    bench::Figure("step back one picture at the end of 10 minutes, at that rate", worst * 600e6 / double(run.endAt),
                  "ms", bench::AtMost(100));
}

// Paused for ten minutes of real time, then a key: the waits of the host.
class CountedHost : public PacedHost {
public:
    CountedHost() : PacedHost([this] { return now_; }) {}
    int waits = 0;
    int endless = 0;
    std::deque<SteeringKey> typed;

private:
    void takeNews() override {}
    void waitAndTake(Micros until) override {
        ++waits;
        if (until == kNever) {
            ++endless;
            now_ += 600'000'000;
            if (typed.empty()) throw RunEnd{0};
            const SteeringKey key = typed.front();
            typed.pop_front();
            pushKey(key.key, key.shift);
        } else {
            now_ = std::max(now_, until);
        }
    }
    bool show(const Screen&) override { return true; }
    Micros now_ = 0;
};

void WakeUpsWhilePaused() {
    const Recording demo = *ParseRecording(DemoRecordingText()).recording;
    CountedHost host;
    host.typed = {{"q", false}};
    ReplaySteering steering;
    steering.startAt = 30'000'000;
    SteeredReplayHost replay(host, host, demo, steering);
    RunOnHost(replay, PlayTheGame);
    // Every wait but the one the key ended is a wake-up of its own.
    bench::Figure("a paused replay: wake-ups in 10 minutes", static_cast<double>(host.waits - host.endless), "",
                  bench::Exactly(0), 0);
}

}  // namespace
}  // namespace grumwold

int main() {
    using namespace grumwold;
    bench::Heading("A replay in the player's hands (steering_bench)");
    SeekAnywhereInTheDemo();
    StepBackAtTheEnd(*ParseRecording(DemoRecordingText()).recording, "the demo");
    WakeUpsWhilePaused();
    return 0;
}
