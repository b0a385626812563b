// The game in a window of its own. Everything about a run is asked in play;
// the command line records a run, replays one, shows the demo, chooses the
// keys for jump and stand and slow motion, and sets how the window draws.
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "platform/core/cli/command_line.hpp"
#include "platform/core/pacing/run_on_host.hpp"
#include "platform/files/fatal_signals.hpp"
#include "platform/files/prepared_run.hpp"
#include "platform/files/verify_files.hpp"
#include "platform/window/window_host.hpp"

namespace {

constexpr const char* kProgram = "grumwold-window";

}  // namespace

int main(int argc, char** argv) {
    using namespace grumwold;
    // A write to a display connection that has been cut fails instead of
    // ending the program unannounced: Xlib then sees the connection broken,
    // and the run ends with the game's line.
    std::signal(SIGPIPE, SIG_IGN);
    RunOptions options;
    CommandLine line(kProgram, "Plays Grumwold in a window of its own; everything else is asked in play.");
    AddRunOptions(line, options);
    PlayOptions playOptions;
    AddPlayOptions(line, playOptions, options);
    std::string scale = "sharp";
    line.addChoice("scale", {"sharp", "integer"},
                   "how the picture fills the window: sharp (even dots at any size, the default) or integer (whole "
                   "multiples only, black bars around)",
                   scale);
    if (const auto status = line.parse(argc, argv, stdout, stderr)) return *status;
    if (!options.verify.empty()) return VerifyRecordings(kProgram, {{options.verify}}, stdout, stderr);
    int refused = 0;
    auto run = PrepareRun(kProgram, options, playOptions, stderr, refused);
    if (!run) return refused;
    RunPlan* plan = &run->plan;
    const auto start = WindowHost::Clock::now();  // virtual time 0
    const Uint32 signalEvent = SDL_RegisterEvents(1);
    WatchEndSignals(signalEvent);
    RescueRecordingOnFatalSignals();

    int status = 0;
    std::exception_ptr error;
    std::string notice;
    try {
        WindowHost host(start, signalEvent, scale == "integer" ? ScaleMode::kInteger : ScaleMode::kSharp);
        PlayOn(host, *run);
        try {
            status = RunOnHost(plan->host(
                                   host, "window", [&host](const std::string& told) { host.tell(told); }, &host),
                               [] {
                                   GameState game;
                                   RunGame(game);
                               });
            // The window closed or a signal ends the program at once; after the
            // game's own end the last picture stays until a key or closing
            // (a key that ended a replay has already been that key).
            if (!host.endedFromOutside() && !plan->replayEndedByKey()) {
                if (const auto signalled = host.keepLastPicture()) status = *signalled;
            }
        } catch (...) {
            error = std::current_exception();
        }
        notice = host.finishSound();
    } catch (const NoWindow& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 1;
    } catch (...) {
        error = std::current_exception();
    }
    const std::string recordingNotice = plan->finish();  // the recording ends with what was played
    if (error) return ReportFailure(kProgram, error);
    if (!notice.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, notice.c_str());
    if (!recordingNotice.empty()) std::fprintf(stderr, "%s\n", recordingNotice.c_str());
    return status;
}
