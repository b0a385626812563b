// The game in a web page. The page's script loads this module and gives it the
// canvas, the keys and the sound; the run starts at once, played or, when the
// page was opened on a recording, replayed. Every run is recorded, for the
// page to offer at its end.
#include <exception>
#include <optional>
#include <string>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "console/console.hpp"
#include "platform/core/demo_recording.hpp"
#include "platform/core/recorded_host.hpp"
#include "platform/core/run_on_host.hpp"
#include "platform/web/page_bridge.hpp"
#include "platform/web/page_runs.hpp"
#include "platform/web/web_host.hpp"

namespace {

// These live on after main returns: the page keeps showing its last picture.
grumwold::WebHost& TheHost() {
    static grumwold::WebHost host;
    return host;
}
std::optional<grumwold::ReplayHost>& TheReplay() {
    static std::optional<grumwold::ReplayHost> replay;
    return replay;
}
std::optional<grumwold::RecordingHost>& TheRecorder() {
    static std::optional<grumwold::RecordingHost> recorder;
    return recorder;
}
std::string& TheRecording() {
    static std::string text;
    return text;
}

// The host of this run: the page's, replaying the run it was opened on (a
// recording it cannot play is said under the picture, and the game starts as
// usual), recorded.
grumwold::Host& HostOfThisRun() {
    using namespace grumwold;
    Host* host = &TheHost();
    if (const auto chosen = page::Chosen()) {
        const RecordingRead read = chosen->demo ? ParseRecording(DemoRecordingText()) : ParseRecording(chosen->text);
        if (read.recording) {
            host = &TheReplay().emplace(TheHost(), *read.recording);
        } else {
            page::Say(DescribeProblem(chosen->name, read.problem));
        }
    }
    return TheRecorder().emplace(*host, "page", [](const std::string& lines) {
        TheRecording() += lines;
        return true;
    });
}

}  // namespace

int main() {
    using namespace grumwold;
    try {
        Host& host = HostOfThisRun();
        const int status = RunOnHost(host, [] {
            page::Attach(&TheConsole().screen, TheHost().renderer().pixels().data());
            GameState game;
            RunGame(game);
        });
        TheRecorder()->finish();
        page::Ended(status);
        page::Recorded(TheRecording());
        return status;
    } catch (const std::exception& e) {
        page::Fault(e.what());
    } catch (...) {
        page::Fault("the game stopped on an unexpected error");
    }
    return 1;
}
