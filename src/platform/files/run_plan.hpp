#pragma once
// A run as the command line asks for it: played as ever, recorded to a file,
// or a recording (a file's, or the demo that comes with the game) played back.
// Both programs prepare it before their host takes the terminal or opens the
// window, so a bad file, or one that would be written over, is said in one
// line and nothing is shown.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/host.hpp"
#include "platform/core/cli/command_line.hpp"
#include "platform/core/recordings/demo_recording.hpp"
#include "platform/core/recordings/recorded_host.hpp"
#include "platform/core/recordings/rewind_host.hpp"
#include "platform/core/recordings/steered_replay.hpp"
#include "platform/files/recording_file.hpp"

namespace grumwold {

class RunPlan {
public:
    // Reads the recording to replay, or makes the file to record to. On a
    // refusal says why on `err` ("program: FILE, line N: what") and gives the
    // status to end with: 2 for a recording that cannot be played or a file
    // that is not to be written (one that exists, without --force; the file
    // being replayed; one another program records to), 1 for a file the
    // system cannot write.
    static std::optional<RunPlan> Prepare(const std::string& program, const RunOptions& options, std::FILE* err,
                                          int& refusedStatus);

    RunPlan(RunPlan&&) noexcept;
    RunPlan& operator=(RunPlan&&) noexcept;
    ~RunPlan();

    // The host the game runs on: the program's own, recording or replaying as
    // asked. `hostName` names it in a recording's first line. `told` hears,
    // at once, the line of a recording that could not be written (the run
    // plays on); the program shows it where the player looks.
    // A replay on a device that can be steered is the player's to steer; a
    // run played there can be rewound (F9).
    using Told = std::function<void(const std::string& line)>;
    Host& host(Host& inner, const std::string& hostName, Told told = {}, SteeringDevice* steering = nullptr);

    // After the run, however it ended: the recording's end written and its
    // file put in place. What is worth saying after the last picture, if
    // anything (one line a thing, without the last line end).
    std::string finish();

    bool replaying() const { return replay_.has_value(); }
    // Whether a key typed during a replay ended it.
    bool replayEndedByKey() const {
        return (replayer_ && replayer_->endedByKey()) || (steered_ && steered_->endedByKey());
    }
    // Whether the player took a steered replay over (the run is the player's now).
    bool takenOver() const { return steered_ && steered_->takenOver(); }

private:
    RunPlan() = default;

    std::string program_;
    std::string replayName_;
    std::unique_ptr<RecordingFile> recordFile_;
    std::optional<Recording> replay_;
    std::unique_ptr<RecordingHost> recorder_;
    std::unique_ptr<ReplayHost> replayer_;
    std::unique_ptr<SteeredReplayHost> steered_;
    std::unique_ptr<RewindHost> rewinder_;
    std::optional<Micros> startAt_;
    std::string hostName_;
    Host* inner_ = nullptr;
    // The recording's lines, said at once when one cannot be written.
    RecordingHost::Sink sink(Told told);
    bool told_ = false;
    bool finished_ = false;
};

}  // namespace grumwold
