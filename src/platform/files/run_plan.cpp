#include "platform/files/run_plan.hpp"

#include "platform/files/file_places.hpp"

namespace grumwold {

RunPlan::RunPlan(RunPlan&&) noexcept = default;
RunPlan& RunPlan::operator=(RunPlan&&) noexcept = default;
RunPlan::~RunPlan() { finish(); }

std::optional<RunPlan> RunPlan::Prepare(const std::string& program, const RunOptions& options, std::FILE* err,
                                        int& refusedStatus) {
    RunPlan plan;
    plan.program_ = program;
    const auto refuse = [&](const std::string& why, int status) {
        std::fprintf(err, "%s: %s\n", program.c_str(), why.c_str());
        refusedStatus = status;
        return std::nullopt;
    };
    if (options.demo || !options.replayFrom.empty()) {
        plan.replayName_ = options.demo ? "the demo" : Shown(options.replayFrom);
        const PipeWatch watch(program, options.demo ? std::string() : options.replayFrom, err);
        RecordingRead read = options.demo ? ParseRecording(DemoRecordingText()) : ReadRecordingFile(options.replayFrom);
        if (!read.recording) return refuse(DescribeProblem(plan.replayName_, read.problem), 2);
        plan.replay_ = std::move(*read.recording);
    }
    if (!options.recordTo.empty()) {
        if (!options.replayFrom.empty() && SamePlace(options.recordTo, options.replayFrom)) {
            return refuse(Shown(options.recordTo) + " is the recording being replayed: record to another file", 2);
        }
        RecordingFile::Opened opened = RecordingFile::Open(options.recordTo, options.force);
        if (!opened.file) return refuse(opened.refusal, opened.status);
        plan.recordFile_ = std::move(opened.file);
    }
    return plan;
}

Host& RunPlan::host(Host& inner, const std::string& hostName, Told told) {
    Host* host = &inner;
    if (replay_) {
        replayer_ = std::make_unique<ReplayHost>(inner, *replay_);
        host = replayer_.get();
    }
    if (recordFile_) {
        RecordingFile* file = recordFile_.get();
        // Each line reaches the file at once, so a run ended any way at all
        // keeps every key played. A line that cannot be written is said at
        // once, and the game plays on.
        recorder_ = std::make_unique<RecordingHost>(
            *host, hostName,
            [this, file, told](const std::string& lines) {
                if (file->write(lines)) return true;
                if (!told_ && told) {
                    told_ = true;
                    told("the recording " + Shown(file->path()) + " cannot be written: " + file->error());
                }
                return false;
            },
            [file](SyncPoint at) { file->synced(at); },
            [file](int rewinds, bool slowed) { file->assisted(rewinds, slowed); });
        host = recorder_.get();
    }
    return *host;
}

std::string RunPlan::finish() {
    if (finished_) return {};
    finished_ = true;
    std::string said;
    const auto add = [&](const std::string& line) {
        if (!line.empty()) said += (said.empty() ? "" : "\n") + program_ + ": " + line;
    };
    if (recordFile_) {
        recordFile_->disarm();
        if (recorder_) recorder_->finish();
        add(recordFile_->finish());
    }
    // Said only of a replay that was played to where the file stops.
    if (replay_ && replayer_ && replayer_->reachedEnd()) {
        if (const std::string notice = CutShortNotice(*replay_); !notice.empty()) add(replayName_ + ": " + notice);
    }
    return said;
}

}  // namespace grumwold
