#pragma once
// Whether a recording is the run it claims to be: it is replayed headless and
// read from its pictures, and what the replay gives is held against what the
// file says (its end, and from format 3 the outcome its end line states).
#include <string>

#include "platform/core/recordings/read_run.hpp"

namespace grumwold {

enum class RunVerdict {
    Verified,        // format 3: the replay ends as the file says, outcome and all
    NothingClaimed,  // format 1 or 2, or a run cut short: no outcome to check
    DoesNotVerify,   // the replay ends otherwise than the file says
    TooLong,         // not replayed: more game time than kMaxCheckedGameTime
};

// A run of more game time than this is not checked: replaying it would take
// seconds (the longest recordings hold days of game time).
inline constexpr Micros kMaxCheckedGameTime = 4ull * 3600 * 1'000'000;

struct RunCheck {
    RunVerdict verdict = RunVerdict::DoesNotVerify;
    // What the run was, as its replay gives it ("won, both levels, 3 lives,
    // 82.8 s, no rewind").
    std::string what;
    // For a run that does not verify: what the file says against what the
    // replay gives, of each thing that differs.
    std::string difference;
    ReadRun read;
};

RunCheck CheckRun(const Recording& recording);

// The one line a program says of a checked file, after its name: "won, ...,
// verified", "..., (nothing claimed)" or "does not verify: ...".
std::string CheckLine(const RunCheck& check);

// The same as the page's line says it, a sentence: "A won run, 82.8 s,
// verified.", "This recording does not verify: ...; it is replayed all the same."
std::string CheckSentence(const RunCheck& check);

// A game time in seconds with one decimal ("82.8 s").
std::string SecondsText(Micros at);

}  // namespace grumwold
