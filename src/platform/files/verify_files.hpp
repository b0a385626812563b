#pragma once
// --verify: each recording replayed headless and held against what it says of
// itself, one line a file.
#include <cstdio>
#include <string>
#include <vector>

namespace grumwold {

struct VerifyTarget {
    std::string path;  // empty for the demo that comes with the game
    bool demo = false;
};

// Says on `out`, for each file, "NAME: what the run was, verified", "...
// (nothing claimed)" or "NAME: does not verify: ..."; a file that cannot be
// read as a recording is refused on `err` as a replay refuses it. Returns 0
// when every file verifies or claims nothing, 1 when one does not verify, 2
// when one cannot be checked at all.
int VerifyRecordings(const std::string& program, const std::vector<VerifyTarget>& targets, std::FILE* out,
                     std::FILE* err);

}  // namespace grumwold
