#pragma once
// Runs level-1 frames of the real code on the headless console: each frame is the
// draw phase and its win test, then the frame update, with the frame's key put in
// the keyboard queue for the update's own PollKey to read.
#include <map>
#include <vector>

#include "console/console.hpp"
#include "level1/frame.hpp"
#include "platform/headless/headless_host.hpp"

namespace grumwold::test {

struct Drawn {
    int row = 0;
    int col = 0;
    int platformCol = 0;
    bool operator==(const Drawn&) const = default;
};

struct FrameLog {
    std::vector<Drawn> draws;  // the hero and the platform as drawn in each frame
    bool won = false;          // the win test held in the last draw
    bool gameOver = false;     // the last update ended the game
};

// Keys by frame index, counted from 0.
using KeysByFrame = std::map<int, KeyText>;

inline FrameLog RunFrames(GameState& game, int frames, const KeysByFrame& keys = {}) {
    FrameLog log;
    for (int frame = 0; frame < frames; ++frame) {
        DrawPhase(game);
        log.draws.push_back(Drawn{game.playerRow, game.playerCol, game.platformCol});
        if (WinTest(game)) {
            log.won = true;
            return log;
        }
        if (const auto key = keys.find(frame); key != keys.end()) TheConsole().keys.push(key->second);
        if (FrameUpdate(game) == FrameEnd::GameOver) {
            log.gameOver = true;
            return log;
        }
    }
    return log;
}

// The level as its set-up leaves it, on a fresh console with the map drawn.
inline GameState StartOfLevel() {
    GameState game;
    game.speedMultiplier = 1;
    SetUp(game);
    DrawMap();
    return game;
}

}  // namespace grumwold::test
