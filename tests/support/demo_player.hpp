#pragma once
// The players of won runs, and a run recorded as the programs record it.
//
// The player of the demo run the game comes with: through the front end with
// the tunes on, level 1 played by the scripted level-1 player, and in level 2
// one jump for each rock, when it is a few columns from the hero. It types
// only what the screens call for, so the recording stays a few kilobytes.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "platform/core/pacing/run_on_host.hpp"
#include "platform/core/recordings/recorded_host.hpp"
#include "platform/headless/golden.hpp"
#include "support/level1_player.hpp"
#include "support/screen_probes.hpp"

namespace grumwold {

// The answers of a won run through the front end, the tunes on: each typed
// once, when its screen first shows.
inline probe::Script WonRunAnswers() {
    probe::Script script;
    script.then(probe::kSpeedMenu, "2")
        .then(probe::kSoundQuestion, "y\r")
        .then(probe::kStartScreen, " ")
        .then(probe::kLevel1Card, " ")
        .then(probe::kPressSpace, " ")
        .then(probe::kLevel2Card, " ");
    return script;
}

namespace demo_player {

// A jump that starts while the rock is drawn here is still in the air when the
// rock reaches the hero on column 4, and lands before the next rock comes.
constexpr int kJumpAtRockCol = 8;

struct State {
    probe::Script script = WonRunAnswers();
    HeadlessHost::Player level1 = Level1Player();
    int lastRockCol = -1;
};

inline void See(State& st, const Screen& screen, Micros now, KeyQueue& keys) {
    st.script.play(screen, keys);
    st.level1(screen, now, keys);
    if (!probe::InLevel2(screen)) return;
    const int col = probe::RockCol(screen);
    if (col != st.lastRockCol && col == kJumpAtRockCol && keys.empty()) keys.push(" ");
    st.lastRockCol = col;
}

}  // namespace demo_player

inline HeadlessHost::Player DemoPlayer() {
    auto state = std::make_shared<demo_player::State>();
    return [state](const Screen& screen, Micros now, KeyQueue& keys) { demo_player::See(*state, screen, now, keys); };
}

// The whole-run tests' winner: the same answers and level-1 player, and a
// SPACE waiting at every poll of level 2, thousands of keys where the demo
// player types one a rock.
inline HeadlessHost::Player SpaceEveryPollPlayer() {
    struct State {
        probe::Script script = WonRunAnswers();
        HeadlessHost::Player level1 = Level1Player();
    };
    auto state = std::make_shared<State>();
    return [state](const Screen& screen, Micros now, KeyQueue& keys) {
        state->script.play(screen, keys);
        state->level1(screen, now, keys);
        probe::KeepSpaceWaiting(screen, keys);
    };
}

// A run of the game on the headless host, played by a player and recorded as
// the programs record it.
struct RecordedRun {
    std::string text;              // the recording
    int status = 0;                // the run's exit status
    std::optional<Screen> closed;  // the last picture, when the game closed its screen
    bool won() const { return status == 0 && closed && RowText(*closed, 1).rfind("CONGRATULATIONS!", 0) == 0; }
};

inline RecordedRun RecordRun(HeadlessHost::Player player) {
    HeadlessHost host;
    host.setPlayer(std::move(player));
    RecordedRun run;
    RecordingHost recorder(host, "headless", [&run](const std::string& lines) {
        run.text += lines;
        return true;
    });
    GameState game;
    run.status = RunOnHost(recorder, [&game] { RunGame(game); });
    recorder.finish();
    if (host.closed()) run.closed = host.closedScreen();
    return run;
}

// The demo run as the demo player plays it on this game.
inline RecordedRun RecordDemoRun() { return RecordRun(DemoPlayer()); }

}  // namespace grumwold
