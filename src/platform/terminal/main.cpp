// The game on a terminal. Everything about a run is asked in play; the command
// line records a run, replays one or shows the demo, and chooses the keys for
// jump and stand and slow motion.
#include <cstdio>
#include <exception>
#include <optional>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "platform/audio/tone_player.hpp"
#include "platform/core/cli/command_line.hpp"
#include "platform/core/pacing/run_on_host.hpp"
#include "platform/files/prepared_run.hpp"
#include "platform/files/verify_files.hpp"
#include "platform/terminal/session.hpp"
#include "platform/terminal/terminal_host.hpp"

namespace {

constexpr const char* kProgram = "grumwold";

}  // namespace

int main(int argc, char** argv) {
    using namespace grumwold;
    // The same file plays the tunes in a process of their own.
    if (IsTonePlayerCall(argc, argv)) return RunTonePlayer(argc, argv);
    EnsureStandardDescriptors();

    RunOptions options;
    CommandLine line(kProgram, "Plays Grumwold in this terminal; everything else is asked in play.");
    AddRunOptions(line, options);
    PlayOptions playOptions;
    AddPlayOptions(line, playOptions, options);
    if (const auto status = line.parse(argc, argv, stdout, stderr)) return *status;
    if (!options.verify.empty()) return VerifyRecordings(kProgram, {{options.verify}}, stdout, stderr);
    int refused = 0;
    auto run = PrepareRun(kProgram, options, playOptions, stderr, refused);
    if (!run) return refused;
    RunPlan* plan = &run->plan;
    const auto start = TerminalHost::Clock::now();  // virtual time 0

    if (const auto problem = TerminalProblem()) {
        std::fprintf(stderr, "%s: %s\n", kProgram, problem->c_str());
        return 1;
    }

    int status = 0;
    std::exception_ptr error;
    try {
        TerminalHost host(start, kProgram);
        PlayOn(host, *run);
        try {
            status = RunOnHost(plan->host(
                                   host, "terminal", [&host](const std::string& told) { host.tell(told); }, &host),
                               [] {
                                   GameState game;
                                   RunGame(game);
                               });
        } catch (...) {
            error = std::current_exception();
        }
        host.finish();  // the terminal back and the last picture on it, on every path
    } catch (...) {
        error = std::current_exception();
    }
    const std::string notice = plan->finish();  // the recording ends with what was played
    if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
    return error ? ReportFailure(kProgram, error) : status;
}
