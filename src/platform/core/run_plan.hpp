#pragma once
// A run as the command line asks for it: played as ever, recorded to a file,
// or a recording (a file's, or the demo that comes with the game) played back.
// Both programs prepare it before their host takes the terminal or opens the
// window, so a bad file is said in one line and nothing is shown.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "console/host.hpp"
#include "platform/core/command_line.hpp"
#include "platform/core/recorded_host.hpp"

namespace grumwold {

// The text of the winning run that comes with the game.
const char* DemoRecordingText();

class RunPlan {
public:
    // Reads the recording to replay, or creates the file to record to. On a
    // refusal says why on `err` ("program: FILE, line N: what") and gives the
    // status to end with: 2 for a recording that cannot be played, 1 for a
    // file that cannot be written.
    static std::optional<RunPlan> Prepare(const std::string& program, const RunOptions& options, std::FILE* err,
                                          int& refusedStatus);

    RunPlan(RunPlan&&) noexcept;
    RunPlan& operator=(RunPlan&&) noexcept;
    ~RunPlan();

    // The host the game runs on: the program's own, recording or replaying as
    // asked. `hostName` names it in a recording's first line.
    Host& host(Host& inner, const std::string& hostName);

    // After the run, however it ended: the recording's end written and its
    // file closed. What is worth saying after the last picture, if anything.
    std::string finish();

    bool replaying() const { return replay_.has_value(); }
    // Whether a key typed during a replay ended it.
    bool replayEndedByKey() const { return replayer_ && replayer_->endedByKey(); }

private:
    RunPlan() = default;

    std::string program_;
    std::string recordPath_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> recordFile_{nullptr, &std::fclose};
    std::optional<Recording> replay_;
    std::unique_ptr<RecordingHost> recorder_;
    std::unique_ptr<ReplayHost> replayer_;
};

}  // namespace grumwold
