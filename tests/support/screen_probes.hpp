#pragma once
// What the tests and benchmarks read off the headless screen: texts at a place,
// the screens of a run recognised by a text of theirs, a script that answers
// them in order, and a watcher that follows the rocks of level 2 frame by frame.
#include <string>
#include <string_view>
#include <vector>

#include "console/key_queue.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "platform/headless/headless_host.hpp"

namespace grumwold::probe {

// True when the cells from (row, col) on hold exactly these character codes.
inline bool ShowsAt(const Screen& screen, int row, int col, std::string_view text) {
    if (row < 1 || row > kRows || col < 1 || col - 1 + static_cast<int>(text.size()) > kCols) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (screen.at(row, col + static_cast<int>(i)).code != static_cast<unsigned char>(text[i])) return false;
    }
    return true;
}

inline HeadlessHost::Condition Shows(int row, int col, std::string text) {
    return [=](const Screen& screen) { return ShowsAt(screen, row, col, text); };
}

inline bool RowIsBlank(const Screen& screen, int row) {
    for (int col = 1; col <= kCols; ++col) {
        if (screen.at(row, col).code != kBlank) return false;
    }
    return true;
}

// Solid blocks (219) among the three cells of a status bar from (row, col).
inline int BlocksAt(const Screen& screen, int row, int col) {
    int blocks = 0;
    for (int c = col; c < col + 3; ++c) blocks += screen.at(row, c).code == 219 ? 1 : 0;
    return blocks;
}

// Keys of a typed text, one per character.
inline std::vector<KeyText> Typed(std::string_view text) {
    std::vector<KeyText> keys;
    for (char c : text) keys.emplace_back(1, c);
    return keys;
}

// Answers the screens of a run in order: each step types its keys once, at the
// first sync at which its screen shows after the step before it has typed.
class Script {
public:
    Script& then(HeadlessHost::Condition when, std::vector<KeyText> keys) {
        steps_.push_back(Step{std::move(when), std::move(keys)});
        return *this;
    }
    Script& then(HeadlessHost::Condition when, std::string_view typed) { return then(std::move(when), Typed(typed)); }
    void play(const Screen& screen, KeyQueue& queue) {
        if (next_ < steps_.size() && steps_[next_].when(screen)) {
            for (const KeyText& key : steps_[next_].keys) queue.push(key);
            ++next_;
        }
    }
    std::size_t stepsTaken() const { return next_; }
    bool done() const { return next_ == steps_.size(); }

private:
    struct Step {
        HeadlessHost::Condition when;
        std::vector<KeyText> keys;
    };
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

// Screens of the front end, recognised by a text of theirs.
inline const HeadlessHost::Condition kSpeedMenu = Shows(11, 1, "Please Select:");
inline const HeadlessHost::Condition kSoundQuestion = Shows(11, 1, "Sound (Y/N)? ");
inline const HeadlessHost::Condition kStartScreen = Shows(17, 21, "For instructions read 'VUB.TXT' (Text)");
inline const HeadlessHost::Condition kPasswordPrompt = Shows(18, 1, "Your password is...? ");
inline const HeadlessHost::Condition kLevel1Card = Shows(10, 1, "* = BOMB");
inline const HeadlessHost::Condition kLevel2Card = Shows(5, 1, "B =BILL");
inline const HeadlessHost::Condition kPressSpace = Shows(2, 1, "Press space...");

inline bool InLevel2(const Screen& screen) { return ShowsAt(screen, 3, 1, "BILL'S ENERGY:"); }

// Level 2 with a SPACE waiting at every poll of the duel.
inline void KeepSpaceWaiting(const Screen& screen, KeyQueue& queue) {
    if (InLevel2(screen) && queue.empty()) queue.push(" ");
}

// The rock's column on row 14 of level 2 (5-48), or 0 when none is there.
inline int RockCol(const Screen& screen) {
    for (int col = 5; col <= 48; ++col) {
        if (screen.at(14, col).code == 'O') return col;
    }
    return 0;
}

// Follows level 2 frame by frame. The draw phase makes no sync, so the first
// sync that shows the rock on a new column is the poll of the frame that drew it.
class Level2Watcher {
public:
    struct Frame {
        int rockCol = 0;
        Micros at = 0;  // virtual time of the frame's poll
        int lives = 0;  // blocks on the three bars as drawn
        int energy = 0;
        int bill = 0;
        bool billShown = false;
        bool heroInAir = false;
    };

    void see(const Screen& screen, Micros now) {
        if (!InLevel2(screen)) return;
        const int col = RockCol(screen);
        if (col == lastCol_) return;
        lastCol_ = col;
        if (col == 0) return;  // the rock is rolling on into Bill
        frames.push_back(Frame{col, now, BlocksAt(screen, 1, 7), BlocksAt(screen, 2, 8), BlocksAt(screen, 3, 15),
                               screen.at(14, 1).code == 'B', screen.at(12, 4).code == 'X'});
    }

    // Frames in which a rock was drawn at its starting column.
    std::vector<Frame> rockStarts() const {
        std::vector<Frame> starts;
        for (const Frame& frame : frames) {
            if (frame.rockCol == 48) starts.push_back(frame);
        }
        return starts;
    }

    std::vector<Frame> frames;

private:
    int lastCol_ = -1;
};

}  // namespace grumwold::probe
