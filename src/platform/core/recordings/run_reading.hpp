#pragma once
// What a run showed, read from its pictures alone, as the player sees them:
// the stage from the screen's texts (the title, the setup questions, the start
// screen, the cards, the status lines, "ALRIGHT!", "WHOOPS!", the credits,
// the break at a prompt), the lives and energies from the bars, and the
// moments worth finding again (markers): the start of each level, each life
// lost, Bill's arrival, the end of each level, the end of the run. Nothing of
// the game's own state is looked at, so any host's grids can be read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.hpp"
#include "platform/core/recordings/recording.hpp"

namespace grumwold {

enum class RunStage {
    Title,
    Setup,        // the speed menu, the multiplier, the sound question
    StartScreen,  // with its password question
    Level1Card,
    Level1,  // its street, and "ALRIGHT! Press space..." once Mike is beaten
    Level2Card,
    Level2,
    Ending,    // "ALRIGHT!" and the credits
    GameOver,  // "WHOOPS!"
    Break,     // the break at a prompt: "Hit any key to return to system"
};

// The stage a grid shows, by its texts alone.
RunStage StageOf(const Screen& screen);
// What one grid shows: its stage, and the bars where they are drawn (the
// street's at its foot, the sewer's at its top; Mike's bar is blank once he
// is beaten).
struct GridShows {
    RunStage stage = RunStage::Title;
    std::optional<int> lives{}, energy{}, mikeEnergy{}, billEnergy{};
};
GridShows ReadGrid(const Screen& screen);

// The stage as a word or two ("level 2 card").
std::string StageName(RunStage stage);

enum class MarkerKind { LevelStart, LifeLost, BillArrives, LevelEnd, RunEnd };

struct RunMarker {
    MarkerKind kind = MarkerKind::RunEnd;
    int level = 0;  // 0 before level 1 (a run ended in the front end)
    SyncPoint at;   // at.at is its game time
    bool operator==(const RunMarker&) const = default;
};

std::string MarkerName(MarkerKind kind);

// How a run ended, as its last picture and the bars before it show.
struct RunOutcome {
    bool ended = false;                // the game ended the run itself (it closed its screen)
    bool won = false;                  // the credits
    RunStage stage = RunStage::Title;  // of the last picture
    int level = 0;                     // the level it ended in (0: the front end)
    bool playedLevel1 = false;         // false for a run that the password took to level 2
    int lives = 0;                     // 0 after "WHOOPS!"
    int energy = 0;
    // The energy of the level's guard, in the level the run ended in (Bill's
    // is 0 once the credits show).
    std::optional<int> mikeEnergy{}, billEnergy{};
    std::uint64_t lastGridHash = 0;
    bool operator==(const RunOutcome&) const = default;
};

// What a format 3 end line states of a run with this outcome.
RunClaim ClaimOf(const RunOutcome& outcome);

// A hash of the grid's characters and colours (FNV-1a, 64 bits), row by row:
// two grids that look different have different hashes, whatever host drew them.
std::uint64_t GridHash(const Screen& screen);

// Reads a run grid by grid: shown the grid at every sync, in order, and the
// last picture at the end.
class RunReader {
public:
    void see(SyncPoint at, const Screen& screen);
    // The last picture: `closed` when the game closed its screen (the run
    // ended by itself), not when it was stopped from outside or cut short.
    void last(SyncPoint at, const Screen& screen, bool closed);

    const std::vector<RunMarker>& markers() const { return markers_; }
    RunOutcome outcome() const;
    RunStage stage() const { return stage_; }
    int level() const { return level_; }

private:
    void mark(MarkerKind kind, SyncPoint at) { markers_.push_back({kind, level_, at}); }
    void read(SyncPoint at, const Screen& screen);

    std::vector<RunMarker> markers_;
    bool seenAny_ = false;
    RunStage stage_ = RunStage::Title;
    bool level1Won_ = false;
    int level_ = 0;
    bool playedLevel1_ = false;
    std::optional<int> lives_;
    int energy_ = 0;
    std::optional<int> guard_;
    bool billHere_ = false;
    bool ended_ = false;
    bool closed_ = false;
    std::uint64_t lastHash_ = 0;
};

}  // namespace grumwold
