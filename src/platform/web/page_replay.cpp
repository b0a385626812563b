/*
 * Passes the state of a replay, and of a rewind in play, to the page's transport bar. Times cross
 * as doubles, and the markers as one flat array of them, which the script unpacks into objects
 * before its call returns.
 */
#include "platform/web/page_replay.hpp"

#include <emscripten.h>

// The transport bar (page/transport.js) is Module.page.replay.

EM_JS(void, grumwold_page_replay_started, (double length, const double* markers, int count), {
    const list = [];
    for (let i = 0; i < count; ++i) {
        // The shift by 3 turns a byte address into an index of 64-bit doubles. Each marker takes
        // three, so marker 2 has its time at offset 6, its kind at 7 and its level at 8.
        const at = HEAPF64[(markers >> 3) + 3 * i];
        list.push({at, kind : HEAPF64[(markers >> 3) + 3 * i + 1], level : HEAPF64[(markers >> 3) + 3 * i + 2]});
    }
    Module.page.replay.started(length, list);
});
EM_JS(void, grumwold_page_replay_shown, (double at, double length, int num, int den, int paused),
      { Module.page.replay.shown(at, length, num, den, Boolean(paused)); });
EM_JS(void, grumwold_page_replay_taken_over, (double at), { Module.page.replay.takenOver(at); });
EM_JS(void, grumwold_page_play_started, (), { Module.page.replay.playing(); });
EM_JS(void, grumwold_page_rewound, (double at), { Module.page.replay.rewound(at); });
EM_JS(void, grumwold_page_rewind_left, (double at), { Module.page.replay.rewindLeft(at); });

namespace grumwold::page {

namespace {
// Game times go to the page in microseconds, as doubles (exact far beyond any run).
double AsDouble(Micros t) { return static_cast<double>(t); }
}  // namespace

void ReplayStarted(Micros length, const std::vector<ReplayMarker>& markers) {
    // The order at, kind, level must match the script's reading. The array dies with this
    // function, which is enough because the script copies the values out.
    std::vector<double> flat;
    flat.reserve(markers.size() * 3);
    for (const ReplayMarker& marker : markers) {
        flat.push_back(AsDouble(marker.at));
        flat.push_back(marker.kind);
        flat.push_back(marker.level);
    }
    // The count is of markers, not doubles: two markers pass 2 with six values.
    grumwold_page_replay_started(AsDouble(length), flat.data(), static_cast<int>(markers.size()));
}

void ReplayShown(Micros at, Micros length, Speed speed, bool paused) {
    grumwold_page_replay_shown(AsDouble(at), AsDouble(length), speed.num, speed.den, paused ? 1 : 0);
}

void ReplayTakenOver(Micros at) { grumwold_page_replay_taken_over(AsDouble(at)); }

void PlayStarted() { grumwold_page_play_started(); }
void Rewound(Micros at) { grumwold_page_rewound(AsDouble(at)); }
void RewindLeft(Micros at) { grumwold_page_rewind_left(AsDouble(at)); }

}  // namespace grumwold::page
