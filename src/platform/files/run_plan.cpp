/*
 * Builds the chain of hosts a run is played through and closes it down again. Prepare() reads the
 * recording to replay and opens the file to record to; host() then puts a replayer, a recorder or
 * a rewinder around the program's own host as the run needs, and finish() ends them in order and
 * gathers what is left to say. The callbacks made in host() hold the plan's address, so a plan is
 * moved to its final place before host() is called and stays there. The inner host is used again
 * in finish(), so it has to outlive that call.
 */
#include "platform/files/run_plan.hpp"

#include "platform/core/recordings/read_run.hpp"
#include "platform/files/file_places.hpp"

namespace grumwold {

// A moved-from plan is destroyed through finish() too; its pointers are empty by then, so it
// writes and says nothing.
RunPlan::RunPlan(RunPlan&&) noexcept = default;
RunPlan& RunPlan::operator=(RunPlan&&) noexcept = default;
// Covers a run left by an exception or an early return: the recording is still ended, but what
// finish() has to say is dropped.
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
        plan.startAt_ = options.at;
    }
    if (!options.recordTo.empty()) {
        // Compared before Open(), so a run refused here has not yet made or locked a file to
        // record to.
        if (!options.replayFrom.empty() && SamePlace(options.recordTo, options.replayFrom)) {
            return refuse(Shown(options.recordTo) + " is the recording being replayed: record to another file", 2);
        }
        RecordingFile::Opened opened = RecordingFile::Open(options.recordTo, options.force);
        if (!opened.file) return refuse(opened.refusal, opened.status);
        plan.recordFile_ = std::move(opened.file);
    }
    return plan;
}

RecordingHost::Sink RunPlan::sink(Told told) {
    RecordingFile* file = recordFile_.get();
    // Each line reaches the file at once, so a run ended any way at all keeps
    // every key played. A line that cannot be written is said at once, and
    // the game plays on.
    return [this, file, told](const std::string& lines) {
        if (file->write(lines)) return true;
        // told_ is shared with the cut-back callback in host(): the first failure of either kind
        // is told, and later ones only return false to the recorder.
        if (!told_ && told) {
            told_ = true;
            told("the recording " + Shown(file->path()) + " cannot be written: " + file->error());
        }
        return false;
    };
}

Host& RunPlan::host(Host& inner, const std::string& hostName, Told told, SteeringDevice* steering) {
    // Both are kept past this call: a takeover names its recorder with hostName_, and finish() may
    // still build a recorder on inner_.
    hostName_ = hostName;
    inner_ = &inner;
    if (replay_ && steering) {
        ReplaySteering steer;
        steer.startAt = startAt_;
        // The markers ] and [ go to, found by replaying the run headless once
        // (the demo in well under a millisecond).
        for (const RunMarker& marker : ReadRunOf(*replay_).markers) steer.markers.push_back(marker.at);
        // recorder_ stays empty until the player takes over; finish() relies on that to tell an
        // untouched replay from one taken over.
        if (recordFile_) {
            // A run taken over is recorded from there: the keys replayed up to
            // that sync, then the player's.
            steer.takeOver = [this, told](Host& under, const std::vector<RecordedKey>& replayed,
                                          SyncPoint at) -> Host& {
                RecordingFile* file = recordFile_.get();
                recorder_ = std::make_unique<RecordingHost>(
                    under, hostName_, sink(told), [file](SyncPoint point) { file->synced(point); }, replayed, at);
                recorder_->readOnFrom(steered_->reader());
                return *recorder_;
            };
        }
        steered_ = std::make_unique<SteeredReplayHost>(inner, *steering, *replay_, std::move(steer));
        return *steered_;
    }
    if (!replay_ && steering) {
        // The keys a rewind replays are the recorder's, with a file or without.
        RecordingHost::Sink lines = recordFile_ ? sink(told) : [](const std::string&) { return true; };
        RecordingHost::Synced synced;
        RecordingHost::Assisted assisted;
        if (recordFile_) {
            synced = [file = recordFile_.get()](SyncPoint at) { file->synced(at); };
            assisted = [file = recordFile_.get()](int rewinds, bool slowed) { file->assisted(rewinds, slowed); };
        }
        recorder_ =
            std::make_unique<RecordingHost>(inner, hostName, std::move(lines), std::move(synced), std::move(assisted));
        if (slowed_) recorder_->markSlowed();
        if (recordFile_) {
            recorder_->setCutBack([this, told](std::size_t length) {
                // Fails for a device or a pipe as well, which cannot be cut back, so a rewind
                // there ends in the message below.
                if (recordFile_->cutBack(length)) return true;
                if (!told_ && told) {
                    told_ = true;
                    told("the recording " + Shown(recordFile_->path()) +
                         " cannot follow the rewind: " + recordFile_->error());
                }
                return false;
            });
        }
        rewinder_ = std::make_unique<RewindHost>(inner, *steering, *recorder_);
        return *rewinder_;
    }
    // Without a steering device the hosts nest: the game calls the recorder, the recorder calls
    // the replayer, and that calls the inner host. Either link is left out when it was not asked
    // for.
    Host* host = &inner;
    if (replay_) {
        replayer_ = std::make_unique<ReplayHost>(inner, *replay_);
        host = replayer_.get();
    }
    if (recordFile_) {
        RecordingFile* file = recordFile_.get();
        recorder_ = std::make_unique<RecordingHost>(
            *host, hostName, sink(told), [file](SyncPoint at) { file->synced(at); },
            [file](int rewinds, bool slowed) { file->assisted(rewinds, slowed); });
        if (slowed_) recorder_->markSlowed();
        host = recorder_.get();
    }
    return *host;
}

std::string RunPlan::finish() {
    // The destructor calls this again after an explicit call; the second call must not end the
    // recording twice.
    if (finished_) return {};
    finished_ = true;
    std::string said;
    const auto add = [&](const std::string& line) {
        // Line ends go between the messages and not after the last: two messages a and b give
        // "program: a", a line end, "program: b".
        if (!line.empty()) said += (said.empty() ? "" : "\n") + program_ + ": " + line;
    };
    if (recordFile_ && steered_ && !recorder_ && inner_) {
        // A replay recorded and never taken over is its recording again, up
        // to where it was left.
        recorder_ = std::make_unique<RecordingHost>(*inner_, hostName_, sink({}), RecordingHost::Synced{},
                                                    steered_->replayed(), steered_->reached());
        recorder_->readOnFrom(steered_->reader());
        if (const auto closed = steered_->closedAt()) recorder_->closedAt(*closed);
    }
    if (rewinder_) rewinder_->finish();
    if (recordFile_) {
        // The signal handler is disarmed before the recorder writes its own end, or a signal in
        // between could add a second end line. The file is finished last, since that closes it and
        // puts it in place.
        recordFile_->disarm();
        if (recorder_) recorder_->finish();
        add(recordFile_->finish());
    }
    // Said only of a replay that was played to where the file stops.
    if (replay_ && ((replayer_ && replayer_->reachedEnd()) || (steered_ && steered_->reachedEnd()))) {
        // The notice is tested here because add() would no longer see an empty line once the
        // replay's name stands in front.
        if (const std::string notice = CutShortNotice(*replay_); !notice.empty()) add(replayName_ + ": " + notice);
    }
    return said;
}

}  // namespace grumwold
