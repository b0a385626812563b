// The game in a web page. The page's script loads this module and gives it the
// canvas, the keys and the sound; the run starts at once, played or, when the
// page was opened on a recording, replayed. Every run is recorded, for the
// page to offer at its end.
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "console/console.hpp"
#include "platform/core/pacing/run_on_host.hpp"
#include "platform/core/recordings/demo_recording.hpp"
#include "platform/core/recordings/recorded_host.hpp"
#include "platform/core/recordings/rewind_host.hpp"
#include "platform/core/recordings/run_check.hpp"
#include "platform/core/recordings/steered_replay.hpp"
#include "platform/web/page_bridge.hpp"
#include "platform/web/page_reading.hpp"
#include "platform/web/page_replay.hpp"
#include "platform/web/page_runs.hpp"
#include "platform/web/web_host.hpp"

namespace {

// These live on after main returns: the page keeps showing its last picture.
grumwold::WebHost& TheHost() {
    static grumwold::WebHost host;
    return host;
}
std::optional<grumwold::SteeredReplayHost>& TheReplay() {
    static std::optional<grumwold::SteeredReplayHost> replay;
    return replay;
}
std::optional<grumwold::RecordingHost>& TheRecorder() {
    static std::optional<grumwold::RecordingHost> recorder;
    return recorder;
}
std::optional<grumwold::RewindHost>& TheRewinder() {
    static std::optional<grumwold::RewindHost> rewinder;
    return rewinder;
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

// Past the largest recording a program reads the run plays on, and its
// recording so far (without its end) replays to its last key.
grumwold::RecordingHost::Sink PageSink() {
    return [](const std::string& lines) {
        if (TheRecording().add(lines)) return true;
        grumwold::page::Say("This run's recording is kept to its first 8 MiB; the game plays on.");
        return false;
    };
}

// A replay the player steers from the bar under the picture or the keys. A
// run taken over is recorded from there: the keys replayed up to that sync,
// then the player's.
grumwold::Host& SteeredReplayOf(grumwold::Recording recording, std::optional<grumwold::Micros> startAt,
                                const std::vector<grumwold::RunMarker>& markers) {
    using namespace grumwold;
    ReplaySteering steering;
    steering.startAt = startAt;
    std::vector<page::ReplayMarker> ticks;
    for (const RunMarker& marker : markers) {
        steering.markers.push_back(marker.at);
        ticks.push_back({marker.at.at, static_cast<int>(marker.kind), marker.level});
    }
    steering.takeOver = [](Host& under, const std::vector<RecordedKey>& replayed, SyncPoint at) -> Host& {
        page::ReplayTakenOver(at.at);
        RecordingHost& recorder =
            TheRecorder().emplace(under, "page", PageSink(), RecordingHost::Synced{}, replayed, at);
        // Its end line states the whole run: read on from where the replay got to.
        recorder.readOnFrom(TheReplay()->reader());
        return recorder;
    };
    SteeredReplayHost& replay = TheReplay().emplace(TheHost(), TheHost(), std::move(recording), std::move(steering));
    TheHost().onReplayChange([] {
        using namespace grumwold;
        const SteeredReplayHost& steered = *TheReplay();
        if (steered.takenOver()) return;
        // At the run's end the last picture stands where the game closed its screen.
        const Micros at = steered.closedAt().value_or(steered.reached().at);
        // Told once for each change: a replay playing is told every tenth of
        // a second it shows, a paused one every picture it steps to.
        static struct {
            Micros at = ~Micros{0};
            Speed speed{};
            bool paused = false;
        } told;
        const bool paused = steered.paused();
        const Micros shownAt = paused ? at : at / 100'000;
        if (shownAt == told.at && steered.speed() == told.speed && paused == told.paused) return;
        told = {shownAt, steered.speed(), paused};
        page::ReplayShown(at, steered.length(), steered.speed(), paused);
    });
    page::ReplayStarted(replay.length(), ticks);
    return replay;
}

// Tells the page where a rewind in play stands: each moment it is sought to,
// and the moment the run goes on from when a key of the game is typed.
class PageRewind : public grumwold::Host {
public:
    explicit PageRewind(grumwold::RewindHost& rewinder) : rewinder_(rewinder) {}

    void waitUntil(grumwold::Micros t, const grumwold::Screen& screen, grumwold::KeyQueue& keys) override {
        rewinder_.waitUntil(t, screen, keys);
        tell();
    }
    void waitForKey(grumwold::Micros t, const grumwold::Screen& screen, grumwold::KeyQueue& keys) override {
        rewinder_.waitForKey(t, screen, keys);
        tell();
    }
    void tone(int hz, grumwold::Micros start, grumwold::Micros length) override { rewinder_.tone(hz, start, length); }
    void beep() override { rewinder_.beep(); }
    void close(const grumwold::Screen& screen) override { rewinder_.close(screen); }

    // A rewind's replay says where it is (the device's status) while paused.
    void rewindShown() {
        if (const grumwold::SteeredReplayHost* replay = rewinder_.replay(); replay && rewinder_.rewinding()) {
            if (!shownAt_ || *shownAt_ != replay->reached().at) {
                shownAt_ = replay->reached().at;
                grumwold::page::Rewound(*shownAt_);
            }
        }
    }

private:
    // The run goes on from the rewind: once, at the first wait of the game
    // taken over.
    void tell() {
        if (shownAt_ && !rewinder_.rewinding()) {
            grumwold::page::RewindLeft(*shownAt_);
            shownAt_.reset();
        }
    }

    grumwold::RewindHost& rewinder_;
    std::optional<grumwold::Micros> shownAt_;
};
std::optional<PageRewind>& ThePageRewind() {
    static std::optional<PageRewind> rewind;
    return rewind;
}

// A run played: recorded, F9 rewinds it (the recording is its final timeline,
// the page's kept text cut back with it).
grumwold::Host& PlayedRun() {
    using namespace grumwold;
    RecordingHost& recorder = TheRecorder().emplace(TheHost(), "page", PageSink());
    recorder.setCutBack([](std::size_t length) { return TheRecording().cutBack(length); });
    RewindHost& rewinder = TheRewinder().emplace(TheHost(), TheHost(), recorder);
    PageRewind& told = ThePageRewind().emplace(rewinder);
    TheHost().onReplayChange([] { ThePageRewind()->rewindShown(); });
    page::PlayStarted();
    return told;
}

// The host of this run: the page's, replaying the run it was opened on (a
// recording it cannot play is said under the picture, and the game starts as
// usual), or played, recorded.
grumwold::Host& HostOfThisRun() {
    using namespace grumwold;
    if (const auto chosen = page::Chosen()) {
        page::ChosenRead read = page::ReadChosen(chosen->name, chosen->demo ? DemoRecordingText() : chosen->text);
        if (read.recording) {
            // Checked before it plays: replayed headless to its end, which
            // takes a moment, and said after "Replaying ..." on the line.
            // The same replay finds the markers of the replay's seek bar.
            const RunCheck check = CheckRun(*read.recording);
            page::Note(CheckSentence(check));
            TheCutShortNotice() = read.cutShort;
            return SteeredReplayOf(std::move(*read.recording), chosen->startAt, check.read.markers);
        }
        page::Say(read.refusal);
    }
    return PlayedRun();
}

// The recording the page offers at the end: the run's, or for a replay never
// taken over, the replay's again up to where it was left.
void FinishTheRecording() {
    using namespace grumwold;
    if (TheReplay() && !TheRecorder()) {
        const SteeredReplayHost& replay = *TheReplay();
        RecordingHost& again = TheRecorder().emplace(TheHost(), "page", PageSink(), RecordingHost::Synced{},
                                                     replay.replayed(), replay.reached());
        again.readOnFrom(replay.reader());
        if (const auto closed = replay.closedAt()) again.closedAt(*closed);
    }
    if (TheRewinder()) TheRewinder()->finish();
    TheRecorder()->finish();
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
        FinishTheRecording();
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
