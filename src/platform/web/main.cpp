// The game in a web page. The page's script loads this module and gives it the
// canvas, the keys and the sound; the run starts at once, played or, when the
// page was opened on a recording, replayed. Every run is recorded, for the
// page to offer at its end.
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "console/console.hpp"
#include "platform/core/pacing/run_on_host.hpp"
#include "platform/core/recordings/demo_recording.hpp"
#include "platform/core/recordings/recorded_host.hpp"
#include "platform/core/recordings/run_check.hpp"
#include "platform/web/page_bridge.hpp"
#include "platform/web/page_reading.hpp"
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
grumwold::page::KeptRecording& TheRecording() {
    static grumwold::page::KeptRecording kept;
    return kept;
}
// What a replay played to where its file stops says (a file without its end line).
std::string& TheCutShortNotice() {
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
        page::ChosenRead read = page::ReadChosen(chosen->name, chosen->demo ? DemoRecordingText() : chosen->text);
        if (read.recording) {
            // Checked before it plays: replayed headless to its end, which
            // takes a moment, and said after "Replaying ..." on the line.
            page::Note(CheckSentence(CheckRun(*read.recording)));
            TheCutShortNotice() = read.cutShort;
            host = &TheReplay().emplace(TheHost(), std::move(*read.recording));
        } else {
            page::Say(read.refusal);
        }
    }
    // Past the largest recording a program reads the run plays on, and its
    // recording so far (without its end) replays to its last key.
    return TheRecorder().emplace(*host, "page", [](const std::string& lines) {
        if (TheRecording().add(lines)) return true;
        page::Say("This run's recording is kept to its first 8 MiB; the game plays on.");
        return false;
    });
}

}  // namespace

int main() {
    using namespace grumwold;
    try {
        Host& host = HostOfThisRun();
        // A run played has the player's keys (the page hands them over as it
        // starts) and slow motion; a replay every key ends.
        if (!TheReplay()) {
            TheHost().playWith(PlayKeys{}, {1, 1}, [] { TheRecorder()->markSlowed(); });
            page::Pace(1, 1);
        }
        const int status = RunOnHost(host, [] {
            page::Attach(&TheConsole().screen, TheHost().renderer().pixels().data());
            GameState game;
            RunGame(game);
        });
        TheRecorder()->finish();
        page::Ended(status);
        // A replay played to where its file stops says so.
        if (TheReplay() && TheReplay()->reachedEnd() && !TheCutShortNotice().empty()) page::Note(TheCutShortNotice());
        page::Recorded(TheRecording().text());
        return status;
    } catch (const std::exception& e) {
        page::Fault(e.what());
    } catch (...) {
        page::Fault("the game stopped on an unexpected error");
    }
    return 1;
}
