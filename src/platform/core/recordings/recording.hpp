#pragma once
// A recorded run: the keys the game's key queue took, each with the virtual
// time at which it took it, and the time the run ended. The game's random
// numbers repeat from run to run, so these decide the whole run; every host
// that delivers the keys at their times shows the same pictures.
//
// On disk it is text (docs/recording.md):
//
//   grumwold-recording 2 0.9 terminal
//   2771100 2
//   4318500 y
//   4318500+1 \x0D
//   ...
//   183260400 end game
//
// The first line names the format and its version, the game's version and the
// host it was played on. Each key line is the time in whole microseconds of the
// sync that took the key, a blank and the key text: a character ! to ~ (but \)
// as it is, any other as \xHH, and a key without a character as \x00 and its
// scan code (Up is \x00\x48). The clock can stand still across syncs, so a
// time is followed by +N when the key was taken at a later sync of that time
// than the first: N syncs came before it at that time. The last line is the
// end: its time, and "game" when the game ended the run itself or "stop" when
// it was stopped from outside (at the sync it names). A file whose run was
// cut short (the program killed, a crash, a power cut) has no end line: it
// is played up to its last key. From format 3 the end line also states how
// the run ended (won, lost or a break, the level, the lives and energies, a
// hash of the last grid) and how it was played (the rewinds, slow motion):
//
//   82805090 end game won level 2 from 1 lives 3 energy 3 bill 0 rewinds 0 slowed no grid 8d2f...
//   41200000+2 end stop rewinds 1 slowed yes
//
// Format 2 was the same without the statement, format 1 also without the +N.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock.hpp"
#include "console/keys.hpp"

namespace grumwold {

inline constexpr int kRecordingFormat = 3;
inline constexpr std::string_view kRecordingMagic = "grumwold-recording";
// A won run takes a few kilobytes and an hour of frantic typing a few
// megabytes; anything longer is not read at all.
inline constexpr std::size_t kMaxRecordingBytes = 8u << 20;
inline constexpr std::size_t kMaxRecordingLine = 200;

// Where a sync falls in a run: its virtual time, and how many syncs the game
// made at that same time before it (the clock can stand still across syncs:
// a tune's first note starts at the moment of the sync before it).
struct SyncPoint {
    Micros at = 0;
    std::uint64_t step = 0;
    auto operator<=>(const SyncPoint&) const = default;
};

struct RecordedKey {
    Micros at = 0;
    KeyText key;
    std::uint64_t step = 0;  // the sync at `at` that took it, from 0
    SyncPoint point() const { return {at, step}; }
    bool operator==(const RecordedKey&) const = default;
};

enum class RunEndedBy {
    Game,      // the game ended itself (the credits, "WHOOPS!", the break at a prompt)
    Outside,   // a signal, a closed window, a key typed during a replay
    CutShort,  // no end line: the program was killed, or the machine went down
};

// How the game ended a run, as its last picture shows it.
enum class RunResult { Won, Lost, Break, Other };

// What a format 3 recording states of a run the game ended.
struct RunClaim {
    RunResult result = RunResult::Other;
    int level = 0;      // the level it ended in: 0 in the front end
    int fromLevel = 0;  // the level it started at: 1, 2 by the password, 0 if none
    int lives = 0;
    int energy = 0;
    std::optional<int> mikeEnergy{}, billEnergy{};  // the guard of the level it ended in
    std::uint64_t gridHash = 0;                     // of the last picture (GridHash)
    bool operator==(const RunClaim&) const = default;
};

struct Recording {
    std::string gameVersion;
    std::string host;
    std::vector<RecordedKey> keys;  // in time order
    Micros endAt = 0;
    RunEndedBy endedBy = RunEndedBy::Game;
    // The sync at endAt that a run stopped from outside stopped at; for a run
    // cut short, its last key's sync.
    std::uint64_t endStep = 0;
    SyncPoint end() const { return {endAt, endStep}; }
    // The file's format: what was read, kRecordingFormat for a run recorded now.
    std::uint64_t format = kRecordingFormat;
    // From format 3: how the game ended the run (nothing for a stop or a run
    // cut short), and the assists it was played with.
    std::optional<RunClaim> claim{};
    int rewinds = 0;
    bool slowed = false;
    bool operator==(const Recording&) const = default;
};

// The lines of the file, each with its line end.
std::string RecordingHeader(const std::string& gameVersion, const std::string& host,
                            std::uint64_t format = kRecordingFormat);
std::string RecordingKeyLine(const RecordedKey& key);
// The end line: a run the game ended states its claim, and either kind its
// rewinds and whether it was slowed.
std::string RecordingEndLine(SyncPoint at, RunEndedBy endedBy, const std::optional<RunClaim>& claim = {},
                             int rewinds = 0, bool slowed = false);
// "won", "lost", "break", "other".
std::string ResultWord(RunResult result);
// In the recording's own format; a run cut short has no end line.
std::string FormatRecording(const Recording& recording);

// A key text as the file writes it, and back (nothing for a text that is not
// written that way).
std::string EscapeKeyText(const KeyText& key);
std::optional<KeyText> UnescapeKeyText(std::string_view written);

// Why a recording cannot be played: the line (from 1; 0 when the file as a
// whole cannot be opened or read) and what is wrong.
struct RecordingProblem {
    std::size_t line = 1;
    std::string what;
};

struct RecordingRead {
    std::optional<Recording> recording;
    RecordingProblem problem;  // when there is no recording
};

// Reads a recording strictly: anything that is not exactly the format (a line
// cut short, binary data, a newer format, times going back, a key the PC has
// not got) is refused with the line at fault. A file of whole lines that
// stops before its end line is a run cut short (RunEndedBy::CutShort).
RecordingRead ParseRecording(std::string_view text);
// The same from a file, which is not read beyond kMaxRecordingBytes.
RecordingRead ReadRecordingFile(const std::string& path);

// "FILE, line N: what" ("FILE: what" for line 0), for the one line a program
// says about a refused file.
std::string DescribeProblem(const std::string& name, const RecordingProblem& problem);

// What a program says after replaying a run cut short ("the recording has no
// end line: replayed to its last key at 41.2 s"); nothing for a whole one.
std::string CutShortNotice(const Recording& recording);

}  // namespace grumwold
