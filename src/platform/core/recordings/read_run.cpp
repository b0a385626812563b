#include "platform/core/recordings/read_run.hpp"

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "console/console.hpp"
#include "platform/core/pacing/run_on_host.hpp"
#include "platform/core/recordings/recorded_host.hpp"

namespace grumwold {

namespace {

// The host a replay is read on: it takes no key, sounds nothing and never
// waits; it only hands each grid to the reader.
class ReadingHost : public Host {
public:
    explicit ReadingHost(RunReader& reader) : reader_(reader) {}

    void waitUntil(Micros t, const Screen& screen, KeyQueue&) override { reader_.see(syncs_.next(t), screen); }
    void tone(int, Micros, Micros) override {}
    void beep() override {}
    void close(const Screen& screen) override {
        closed_ = true;
        closedScreen_ = screen;
    }

    bool closed() const { return closed_; }
    const Screen& closedScreen() const { return closedScreen_; }
    SyncPoint lastSync() const { return syncs_.last(); }

private:
    RunReader& reader_;
    SyncSteps syncs_;
    bool closed_ = false;
    Screen closedScreen_;
};

}  // namespace

ReadRun ReadRunOf(const Recording& recording) {
    RunReader reader;
    ReadingHost host(reader);
    ReplayHost replay(host, recording);
    RunOnHost(replay, [] {
        GameState game;
        RunGame(game);
    });
    ReadRun read;
    read.length = TheConsole().now;
    read.stoppedAtEnd = replay.reachedEnd();
    // The end as the recording writes it: the game's close at its time, a
    // stop at the last sync.
    if (host.closed()) {
        reader.last({read.length, 0}, host.closedScreen(), true);
    } else {
        reader.last(host.lastSync(), TheConsole().screen, false);
    }
    read.markers = reader.markers();
    read.outcome = reader.outcome();
    return read;
}

}  // namespace grumwold
