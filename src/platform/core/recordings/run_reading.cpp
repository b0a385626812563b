/*
 * Tells which stage a screen shows from fixed texts at fixed cells, and builds a run's markers and
 * outcome from a series of such screens. StageOf is the base: ReadGrid adds the bar counts to it,
 * and RunReader::read holds each grid against what it remembers of earlier ones to notice changes.
 * Grids must therefore come in order through see, with last closing the run; grids after that are
 * ignored. The remembered state is summed up by outcome, which ClaimOf turns into a claim.
 */
#include "platform/core/recordings/run_reading.hpp"

#include <string_view>

namespace grumwold {

namespace {

constexpr std::uint8_t kBlock = 219;

// Rows and columns count from 1. Only the cells under the text are compared, so whatever follows
// it on the row does not matter; Alone adds that test.
bool ShowsAt(const Screen& screen, int row, int col, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (screen.at(row, col + static_cast<int>(i)).code != static_cast<unsigned char>(text[i])) return false;
    }
    return true;
}

bool RowBlankFrom(const Screen& screen, int row, int col) {
    for (int c = col; c <= kCols; ++c) {
        if (screen.at(row, c).code != kBlank) return false;
    }
    return true;
}

// A status bar is three cells: as many blocks as its value.
int BarAt(const Screen& screen, int row, int col) {
    // Blocks are counted wherever they stand in the three cells, so the result is 0 to 3 and other
    // characters count as empty.
    int blocks = 0;
    for (int c = col; c < col + 3; ++c) blocks += screen.at(row, c).code == kBlock ? 1 : 0;
    return blocks;
}

// "WHOOPS!" or "ALRIGHT!" stand alone on a cleared screen's first row.
bool Alone(const Screen& screen, std::string_view word) {
    // Both words have 8 letters: they fill columns 1 to 8, and the row must be blank from column
    // 9.
    return ShowsAt(screen, 1, 1, word) && RowBlankFrom(screen, 1, static_cast<int>(word.size()) + 1);
}

bool ShowsBreak(const Screen& screen) {
    for (int row = 1; row <= kRows; ++row) {
        if (ShowsAt(screen, row, 1, "Hit any key to return to system")) return true;
    }
    return false;
}

// Level 1 is won: Mike is beaten and the street gives way to this.
bool ShowsLevel1Won(const Screen& screen) {
    return Alone(screen, "ALRIGHT!") && ShowsAt(screen, 2, 1, "Press space...");
}

// Where the bars stand: level 1 has them at the foot, level 2 at the top.
struct Bars {
    int livesRow, energyRow, guardRow;
};
constexpr Bars kLevel1Bars{21, 22, 23};
constexpr Bars kLevel2Bars{1, 2, 3};

}  // namespace

// The order of the tests decides. A grid with the break prompt is the break whatever else it
// shows. "ALRIGHT!" alone on row 1 fits both a won level 1 and the ending, so the narrower test,
// with "Press space..." on row 2, must come first.
RunStage StageOf(const Screen& screen) {
    if (ShowsBreak(screen)) return RunStage::Break;
    if (Alone(screen, "WHOOPS!")) return RunStage::GameOver;
    if (ShowsLevel1Won(screen)) return RunStage::Level1;
    if (Alone(screen, "ALRIGHT!") || ShowsAt(screen, 1, 1, "CONGRATULATIONS!")) return RunStage::Ending;
    if (ShowsAt(screen, 3, 1, "BILL'S ENERGY:")) return RunStage::Level2;
    if (ShowsAt(screen, 23, 1, "MIKE'S ENERGY:")) return RunStage::Level1;
    if (ShowsAt(screen, 1, 1, "LEVEL 2: THE SEWERS")) return RunStage::Level2Card;
    if (ShowsAt(screen, 1, 1, "Level 1: BOING CITY STREETS")) return RunStage::Level1Card;
    if (ShowsAt(screen, 17, 21, "For instructions read 'VUB.TXT' (Text)")) return RunStage::StartScreen;
    // The setup questions are asked from row 11 on, under the title's logo.
    if (!RowBlankFrom(screen, 11, 1)) return RunStage::Setup;
    // A wholly blank screen ends up here too, which is why RunReader::read does not take this
    // answer at face value later in a run.
    return RunStage::Title;
}

GridShows ReadGrid(const Screen& screen) {
    GridShows shows;
    shows.stage = StageOf(screen);
    // The "ALRIGHT!" screen counts as level 1 but has no bars, so its lives and energies stay
    // empty instead of reading as 0.
    const bool street = shows.stage == RunStage::Level1 && !ShowsLevel1Won(screen);
    if (street || shows.stage == RunStage::Level2) {
        const Bars bars = street ? kLevel1Bars : kLevel2Bars;
        shows.lives = BarAt(screen, bars.livesRow, 7);
        // Each bar starts right after its label: "MIKE'S ENERGY:" and "BILL'S ENERGY:" take 14
        // columns, so the guard's bar is in columns 15 to 17.
        shows.energy = BarAt(screen, bars.energyRow, 8);
        (street ? shows.mikeEnergy : shows.billEnergy) = BarAt(screen, bars.guardRow, 15);
    }
    return shows;
}

std::string StageName(RunStage stage) {
    switch (stage) {
        case RunStage::Title: return "title";
        case RunStage::Setup: return "setup";
        case RunStage::StartScreen: return "start screen";
        case RunStage::Level1Card: return "level 1 card";
        case RunStage::Level1: return "level 1";
        case RunStage::Level2Card: return "level 2 card";
        case RunStage::Level2: return "level 2";
        case RunStage::Ending: return "ending";
        case RunStage::GameOver: return "game over";
        case RunStage::Break: return "break";
    }
    // Reached only by a value outside the enum. With no default in the switch, a compiler can warn
    // of a stage added without a name.
    return "?";
}

std::string MarkerName(MarkerKind kind) {
    switch (kind) {
        case MarkerKind::LevelStart: return "level start";
        case MarkerKind::LifeLost: return "life lost";
        case MarkerKind::BillArrives: return "Bill arrives";
        case MarkerKind::LevelEnd: return "level end";
        case MarkerKind::RunEnd: return "run end";
    }
    return "?";
}

// The cursor is not mixed in, so grids that differ only there hash alike. The multiplication wraps
// at 64 bits, as the hash intends.
std::uint64_t GridHash(const Screen& screen) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (const auto& row : screen.cells) {
        for (const Cell& cell : row) {
            mix(cell.code);
            mix(cell.colour);
        }
    }
    return hash;
}

RunClaim ClaimOf(const RunOutcome& outcome) {
    RunClaim claim;
    switch (outcome.stage) {
        case RunStage::Ending: claim.result = RunResult::Won; break;
        case RunStage::GameOver: claim.result = RunResult::Lost; break;
        case RunStage::Break: claim.result = RunResult::Break; break;
        default: claim.result = RunResult::Other; break;
    }
    claim.level = outcome.level;
    // A run that skipped level 1 started where it ended: level 2 gives 2, and a run that never
    // reached a level gives 0.
    claim.fromLevel = outcome.playedLevel1 ? 1 : outcome.level;
    claim.lives = outcome.lives;
    claim.energy = outcome.energy;
    claim.mikeEnergy = outcome.mikeEnergy;
    claim.billEnergy = outcome.billEnergy;
    claim.gridHash = outcome.lastGridHash;
    return claim;
}

void RunReader::see(SyncPoint at, const Screen& screen) {
    if (ended_) return;
    read(at, screen);
}

void RunReader::last(SyncPoint at, const Screen& screen, bool closed) {
    if (ended_) return;
    // The last grid is read before the run is closed, so markers it causes, such as a life lost,
    // come before the run end.
    read(at, screen);
    ended_ = true;
    closed_ = closed;
    lastHash_ = GridHash(screen);
    mark(MarkerKind::RunEnd, at);
}

void RunReader::read(SyncPoint at, const Screen& screen) {
    RunStage stage = StageOf(screen);
    // The title and the setup come once, first: a grid that shows nothing
    // known later on (a screen cleared between two stages) or a question
    // asked at row 11 keeps the stage it was in.
    if (seenAny_ && stage <= RunStage::Setup && stage_ > RunStage::Setup) stage = stage_;
    // Cards, the ending and game over may show for many grids; acting only on entry gives their
    // markers once.
    const bool entered = !seenAny_ || stage != stage_;
    seenAny_ = true;
    stage_ = stage;
    switch (stage) {
        case RunStage::Level1Card:
        case RunStage::Level2Card:
            if (entered) {
                level_ = stage == RunStage::Level1Card ? 1 : 2;
                playedLevel1_ = playedLevel1_ || level_ == 1;
                // Forgotten so that the new level's first bar is not compared with the old level's
                // and taken for a lost life.
                lives_.reset();
                guard_.reset();
                billHere_ = false;
                level1Won_ = false;
                mark(MarkerKind::LevelStart, at);
            }
            break;
        case RunStage::Level1:
        case RunStage::Level2: {
            // The level shows in its street or sewer too, should a run come
            // into it without its card (a rewind into it, say).
            level_ = stage == RunStage::Level1 ? 1 : 2;
            playedLevel1_ = playedLevel1_ || level_ == 1;
            if (stage == RunStage::Level1 && ShowsLevel1Won(screen)) {
                // This screen has the same stage as the street before it, so entry cannot tell
                // them apart; the flag keeps the level end to one marker.
                if (!level1Won_) {
                    level1Won_ = true;
                    guard_ = 0;
                    mark(MarkerKind::LevelEnd, at);
                }
                // Leaves before the bars are read: ReadGrid gives none here, and the dereferences
                // below need them.
                break;
            }
            const GridShows shows = ReadGrid(screen);
            // The first bar of a level has nothing to compare with and marks nothing. A fall from
            // 3 to 2 between two grids marks one life lost.
            if (lives_ && *shows.lives < *lives_) mark(MarkerKind::LifeLost, at);
            lives_ = shows.lives;
            energy_ = *shows.energy;
            guard_ = stage == RunStage::Level1 ? shows.mikeEnergy : shows.billEnergy;
            // Bill stands at the sewer's left end once he has come.
            if (stage == RunStage::Level2 && !billHere_ && screen.at(14, 1).code != kBlank) {
                billHere_ = true;
                mark(MarkerKind::BillArrives, at);
            }
            break;
        }
        case RunStage::Ending:
            if (entered) {
                guard_ = 0;
                mark(MarkerKind::LevelEnd, at);
            }
            break;
        case RunStage::GameOver:
            if (entered) {
                // The last life: the bar is not drawn again with none left.
                lives_ = 0;
                // A player's last life ends the level too, so two markers share this moment, the
                // lost life first.
                mark(MarkerKind::LifeLost, at);
                mark(MarkerKind::LevelEnd, at);
            }
            break;
        case RunStage::Title:
        case RunStage::Setup:
        case RunStage::StartScreen:
        // Lives and energies keep what the level last showed, so a run broken off still reports
        // them.
        case RunStage::Break: break;
    }
}

RunOutcome RunReader::outcome() const {
    RunOutcome outcome;
    outcome.ended = closed_;
    outcome.stage = stage_;
    outcome.won = closed_ && stage_ == RunStage::Ending;
    outcome.level = level_;
    outcome.playedLevel1 = playedLevel1_;
    outcome.lives = lives_.value_or(0);
    outcome.energy = energy_;
    // One field holds the guard's energy for both levels, and the level says whose it is. At level
    // 0 both stay empty.
    if (level_ == 1) outcome.mikeEnergy = guard_.value_or(0);
    if (level_ == 2) outcome.billEnergy = guard_.value_or(0);
    outcome.lastGridHash = lastHash_;
    return outcome;
}

}  // namespace grumwold
