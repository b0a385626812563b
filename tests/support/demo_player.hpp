#pragma once
// The player of the demo run the game comes with: through the front end with
// the tunes on, level 1 played by the scripted level-1 player, and in level 2
// one jump for each rock, when it is a few columns from the hero. It types
// only what the screens call for, so the recording stays a few kilobytes.
#include <memory>

#include "support/level1_player.hpp"
#include "support/screen_probes.hpp"

namespace grumwold {

namespace demo_player {

// A jump that starts while the rock is drawn here is still in the air when the
// rock reaches the hero on column 4, and lands before the next rock comes.
constexpr int kJumpAtRockCol = 8;

struct State {
    probe::Script script;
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
    state->script.then(probe::kSpeedMenu, "2")
        .then(probe::kSoundQuestion, "y\r")
        .then(probe::kStartScreen, " ")
        .then(probe::kLevel1Card, " ")
        .then(probe::kPressSpace, " ")
        .then(probe::kLevel2Card, " ");
    return [state](const Screen& screen, Micros now, KeyQueue& keys) { demo_player::See(*state, screen, now, keys); };
}

}  // namespace grumwold
