/*
 * Turns the run options into a chain of hosts and looks after the recording file. Prepare loads
 * the replay first and opens the file to write second, so a refused recording leaves an existing
 * output file untouched. host() then wraps the program's own host, and finish() ends the recording
 * after the run; the destructor calls it too, so a plan dropped early still closes its file.
 */
#include "platform/core/run_plan.hpp"

#include <cerrno>
#include <cstring>

namespace grumwold {

// A moved-from plan holds a null recordFile_, so its destructor's finish() does nothing and the
// file stays open for the new owner.
RunPlan::RunPlan(RunPlan&&) noexcept = default;
RunPlan& RunPlan::operator=(RunPlan&&) noexcept = default;
RunPlan::~RunPlan() { finish(); }

std::optional<RunPlan> RunPlan::Prepare(const std::string& program, const RunOptions& options, std::FILE* err,
                                        int& refusedStatus) {
    RunPlan plan;
    plan.program_ = program;
    if (options.demo || !options.replayFrom.empty()) {
        const std::string name = options.demo ? "the demo" : Shown(options.replayFrom);
        RecordingRead read = options.demo ? ParseRecording(DemoRecordingText()) : ReadRecordingFile(options.replayFrom);
        if (!read.recording) {
            std::fprintf(err, "%s: %s\n", program.c_str(), DescribeProblem(name, read.problem).c_str());
            refusedStatus = 2;
            return std::nullopt;
        }
        plan.replay_ = std::move(*read.recording);
    }
    if (!options.recordTo.empty()) {
        plan.recordPath_ = options.recordTo;
        plan.recordFile_.reset(std::fopen(options.recordTo.c_str(), "w"));
        if (!plan.recordFile_) {
            std::fprintf(err, "%s: cannot write the recording to %s: %s\n", program.c_str(),
                         Shown(options.recordTo).c_str(), std::strerror(errno));
            refusedStatus = 1;
            return std::nullopt;
        }
    }
    return plan;
}

Host& RunPlan::host(Host& inner, const std::string& hostName) {
    Host* host = &inner;
    if (replay_) {
        replayer_ = std::make_unique<ReplayHost>(inner, *replay_);
        host = replayer_.get();
    }
    // The recorder wraps the replayer when both are asked for, so a replay can itself be recorded.
    if (recordFile_) {
        std::FILE* file = recordFile_.get();
        // Each line reaches the file at once, so a run ended any way at all
        // keeps every key played.
        recorder_ = std::make_unique<RecordingHost>(*host, hostName, [file](const std::string& lines) {
            return std::fwrite(lines.data(), 1, lines.size(), file) == lines.size() && std::fflush(file) == 0;
        });
        host = recorder_.get();
    }
    return *host;
}

std::string RunPlan::finish() {
    if (!recordFile_) return {};
    bool written = true;
    if (recorder_) {
        recorder_->finish();
        written = !recorder_->failed();
    }
    // release() keeps the deleter from closing the file twice and makes a second finish() return
    // at once. fclose stands before && so that the file is closed even when an earlier write
    // failed.
    written = std::fclose(recordFile_.release()) == 0 && written;
    if (written) return {};
    return program_ + ": the recording " + Shown(recordPath_) + " could not be written whole";
}

}  // namespace grumwold
