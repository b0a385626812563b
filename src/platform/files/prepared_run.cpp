/*
 * Prepares the recording or replay first, then the player's keys and pace, and gives nothing as
 * soon as either step refuses.
 */
#include "platform/files/prepared_run.hpp"

#include <cstdlib>

namespace grumwold {

std::optional<PreparedRun> PrepareRun(const std::string& program, const RunOptions& options,
                                      const PlayOptions& playOptions, std::FILE* err, int& refusedStatus) {
    auto plan = RunPlan::Prepare(program, options, err, refusedStatus);
    if (!plan) return std::nullopt;
    PreparedRun run{std::move(*plan), std::nullopt};
    // A replay skips this, so the keys file is not even read and its faults go unsaid.
    if (!run.plan.replaying()) {
        run.play = ChoosePlay(program, playOptions, KeysFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
                              err, refusedStatus);
        if (!run.play) return std::nullopt;
    }
    return run;
}

}  // namespace grumwold
