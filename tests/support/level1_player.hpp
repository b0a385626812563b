#pragma once
// A scripted player for level 1. It looks at the screen at every sync of the
// headless host, as a player looks at the monitor, and types SPACE or "s" when the
// picture calls for it: it jumps an enemy that the hero would walk into, waits for
// the platform by standing still, and jumps onto the bomb from the bottom floor.
// It knows the level's rules (how the hero walks, how the platform shuttles) but
// nothing of the game's variables; outside the level-1 screen it types nothing.
//
//   HeadlessHost host;
//   host.setPlayer(Level1Player());
//
// Every frame of level 1 makes two syncs: the key read, right after the draw
// phase, and the frame's delay. The player acts on the first sync that shows a new
// picture, so the key it types is the one that frame reads.
#include <memory>

#include "console/keys.hpp"
#include "console/screen.hpp"
#include "platform/headless/headless_host.hpp"
#include "support/screen_probes.hpp"

namespace grumwold {

namespace level1_player {

inline bool IsAt(const Screen& s, int row, int col, int code) {
    return row >= 1 && row <= kRows && col >= 1 && col <= kCols && s.at(row, col).code == code;
}

// The street of level 1 during play: its status line and boss label, and no mark
// of Mike's defeat yet.
inline bool IsLevel1Screen(const Screen& s) {
    if (!probe::ShowsAt(s, 23, 1, "MIKE'S ENERGY:") || !probe::ShowsAt(s, 16, 42, "MIKE")) return false;
    for (int col = 41; col <= 79; ++col) {
        if (IsAt(s, 19, col, '#')) return false;
    }
    return true;
}

inline bool IsFloorRow(int row) { return row == 4 || row == 9 || row == 14 || row == 19; }
inline bool IsAirRow(int row) { return row == 2 || row == 7 || row == 12 || row == 17; }

inline bool IsEnemy(const Screen& s, int row, int col) {
    return IsAt(s, row, col, 'G') || IsAt(s, row, col, 'B') || IsAt(s, row, col, 'M');
}

// Where the hero is drawn next frame if nothing is typed now: the walking rules,
// the edges, the wall and the drop points.
struct Hero {
    int row = 0;
    int col = 0;
    int dir = 1;  // +1 right, -1 left
    bool standing = false;
};

inline Hero NextHero(Hero h) {
    if (h.standing) return h;
    if ((h.row == 4 && h.col == 79) || (h.row == 14 && h.col == 79)) return Hero{h.row + 5, 78, -1, false};
    if (h.row == 9 && h.col == 1) return Hero{14, 2, 1, false};
    if (h.dir > 0 && h.col >= 79) return Hero{h.row, 77, -1, false};
    if (h.dir < 0 && h.col <= 1) return Hero{h.row, 3, 1, false};
    if (h.dir < 0 && h.col == 41 && (h.row == 17 || h.row == 19)) return Hero{h.row, 41, 1, false};
    h.col += h.dir;
    return h;
}

struct State {
    bool active = false;
    Screen last;
    long frame = 0;
    bool heroKnown = false;
    Hero hero;
    long standTyped = -100;  // frame whose update read our last "s"
    int platformCol = 0;
    long platformFrame = -100;
    bool phaseKnown = false;
    long leftArrival = 0;  // a frame in which the platform is first drawn at column 16
};

// The platform shuttles on a period of 110 frames: 11 draws resting at column 16,
// a step every fourth frame to 28, 11 draws there, and back.
constexpr long kPeriod = 110;

inline long Mod(long a, long m) { return ((a % m) + m) % m; }

// Only the hero's cell turned blank: the jump start inside the same frame.
inline bool OnlyHeroBlanked(const Screen& before, const Screen& now) {
    int changed = 0;
    bool toBlank = true;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) {
            if (before.at(row, col) == now.at(row, col)) continue;
            ++changed;
            toBlank = toBlank && now.at(row, col).code == kBlank;
        }
    }
    return changed == 1 && toBlank;
}

inline int FindPlatform(const Screen& s) {
    for (int col = 16; col <= 28; ++col) {
        if (IsAt(s, 15, col, 223) && IsAt(s, 15, col + 1, 223) && IsAt(s, 15, col + 2, 223)) return col;
    }
    return 0;
}

inline bool FindHero(const Screen& s, int& row, int& col) {
    for (int r = 2; r <= 19; ++r) {
        for (int c = 1; c <= 79; ++c) {
            if (s.at(r, c).code == 'X' && s.at(r, c).colour == 13) {
                row = r;
                col = c;
                return true;
            }
        }
    }
    return false;
}

inline void WatchPlatform(State& st, const Screen& s) {
    const int col = FindPlatform(s);
    if (col != 0 && st.platformFrame == st.frame - 1) {
        // A step seen as it happens fixes the phase: left steps come every fourth
        // frame down to 16; right steps up to 28, then 55 frames back to 16.
        if (col == st.platformCol - 1) {
            st.leftArrival = st.frame + 4L * (col - 16);
            st.phaseKnown = true;
        } else if (col == st.platformCol + 1) {
            st.leftArrival = st.frame + 4L * (28 - col) + 55;
            st.phaseKnown = true;
        }
    }
    st.platformCol = col;
    st.platformFrame = col != 0 ? st.frame : -100;
}

inline void WatchHero(State& st, const Screen& s) {
    int row = 0;
    int col = 0;
    const Hero predicted = NextHero(st.hero);
    if (!FindHero(s, row, col)) {
        // Hidden under an enemy, or blanked for a jump: carry the model on.
        if (st.heroKnown) st.hero = predicted;
        return;
    }
    if (!st.heroKnown) {
        st.hero = Hero{row, col, row == 9 ? -1 : 1, false};
        st.heroKnown = true;
        return;
    }
    Hero seen = st.hero;
    const bool sameFloor = row == st.hero.row || row == st.hero.row - 2 || row == st.hero.row + 2;
    seen.row = row;
    seen.col = col;
    if (row == predicted.row && col == predicted.col) {
        seen.dir = predicted.dir;
        seen.standing = false;
    } else if (sameFloor && col == st.hero.col) {
        seen.standing = true;
    } else if (sameFloor && (col == st.hero.col + 1 || col == st.hero.col - 1)) {
        seen.dir = col - st.hero.col;
        seen.standing = false;
    } else {
        // Put down somewhere new (after the ride): each floor has its way.
        seen.dir = (row == 9 || row == 7 || row == 19 || row == 17) ? -1 : 1;
        seen.standing = false;
    }
    // A stand-still shows ten draws on one cell; the hero steps after the tenth.
    if (seen.standing && st.frame >= st.standTyped + 9) seen.standing = false;
    st.hero = seen;
}

// The key for this frame, or nothing.
inline KeyText Decide(State& st, const Screen& s) {
    if (!st.heroKnown) return KeyText();
    const Hero& h = st.hero;
    const bool onFloor = IsFloorRow(h.row);
    const bool inGap = (h.row == 12 || h.row == 14) && h.col >= 16 && h.col <= 39;
    if (inGap || (!onFloor && !IsAirRow(h.row))) return KeyText();  // ride or fall

    // The bomb: walking left on the bottom floor, a jump from 49 down to 41 lands on it.
    if (h.row == 19 && !h.standing && h.dir < 0 && h.col >= 41 && h.col <= 49) return " ";

    // An enemy on the cell the hero steps onto costs energy in this very update;
    // a jump now lifts him over it. Near a drop point a jump would carry him past
    // it, and on the third floor send him back towards the gap for ever: take the hit.
    if (onFloor && !h.standing) {
        const Hero next = NextHero(h);
        if (next.row == h.row && IsEnemy(s, h.row, next.col)) {
            const bool pastDrop = (h.row != 9 && h.dir > 0 && h.col >= 71) || (h.row == 9 && h.dir < 0 && h.col <= 9);
            if (!pastDrop || h.row == 19) return " ";
        }
    }
    // Standing, jump an enemy as soon as it is beside him: it moves one column a
    // frame, so eight frames later it cannot be on his cell when he lands.
    if (onFloor && h.standing) {
        for (int col = h.col - 1; col <= h.col + 1; ++col) {
            if (IsEnemy(s, h.row, col)) return " ";
        }
    }

    // The gap: arrive at column 16 of the third floor while the platform rests
    // there, with a frame to spare either side. Each stand-still puts the arrival 9
    // frames later; they are best taken on the first floor, where only the baby,
    // who never moves, can touch a hero who stands.
    const bool firstFloorWait = h.row == 4 && h.dir > 0 && h.col <= 74 && (h.col < 33 || h.col > 39);
    const bool lastChance = (h.row == 14 || h.row == 12) && h.dir > 0 && h.col <= 15;
    if ((firstFloorWait || lastChance) && !h.standing) {
        // From (4, c): 79 - c frames to the drop, 78 along the second floor, 15 to column 16.
        const long arrival = st.frame + (h.row == 4 ? 172 - h.col : 16 - h.col);
        const long offset = Mod(arrival - st.leftArrival, kPeriod);
        if (st.phaseKnown ? (offset < 1 || offset > 9) : lastChance) {
            st.standTyped = st.frame;
            return "s";
        }
    }
    return KeyText();
}

inline void See(State& st, const Screen& s, KeyQueue& keys) {
    if (!IsLevel1Screen(s)) {
        st.active = false;
        return;
    }
    if (!st.active) {
        st = State{};
        st.active = true;
    } else if (s.cells == st.last.cells || OnlyHeroBlanked(st.last, s)) {
        st.last = s;
        return;  // the same frame, seen again at its delay
    }
    st.last = s;
    ++st.frame;
    WatchPlatform(st, s);
    WatchHero(st, s);
    if (!keys.empty()) return;
    const KeyText key = Decide(st, s);
    if (!key.empty()) keys.push(key);
}

}  // namespace level1_player

// A player that plays level 1 whenever its screen is showing and types nothing
// anywhere else.
inline HeadlessHost::Player Level1Player() {
    auto state = std::make_shared<level1_player::State>();
    return [state](const Screen& screen, Micros, KeyQueue& keys) { level1_player::See(*state, screen, keys); };
}

}  // namespace grumwold
