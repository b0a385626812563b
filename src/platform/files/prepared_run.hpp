#pragma once
// A run as both programs prepare it before their host takes the terminal or
// opens the window: the recording to replay or the file to record to, and for
// a run that is played, the player's keys and pace (a replay is played with
// the PC's keys, which steer it).
#include <cstdio>
#include <optional>
#include <string>

#include "platform/core/cli/command_line.hpp"
#include "platform/core/cli/play_options.hpp"
#include "platform/files/play_choice.hpp"
#include "platform/files/run_plan.hpp"

namespace grumwold {

struct PreparedRun {
    RunPlan plan;
    std::optional<PlayChoice> play;  // none for a replay
};

// Says why on `err` and gives the status to end with when the run cannot be
// prepared (see RunPlan::Prepare and ChoosePlay). The keys file is found from
// the environment (KeysFilePath).
std::optional<PreparedRun> PrepareRun(const std::string& program, const RunOptions& options,
                                      const PlayOptions& playOptions, std::FILE* err, int& refusedStatus);

// The host is told how the run is played: as a replay, or with the player's
// keys and pace (the recording told when the run is slowed, the title of the
// keys file's first fault).
template <class ProgramHost>
void PlayOn(ProgramHost& host, PreparedRun& run) {
    if (run.plan.replaying()) host.replaying();
    if (!run.play) return;
    host.playWith(run.play->keys, run.play->pace, [&run] { run.plan.markSlowed(); });
    if (!run.play->keysFileFault.empty()) host.tell(run.play->keysFileFault);
}

}  // namespace grumwold
