// The console tells its host when the game does nothing but poll for a key, so
// that a real host may sleep until something comes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/costs.hpp"
#include "console/key_queue.hpp"
#include "console/line_input.hpp"
#include "console/screen.hpp"
#include "console/timing.hpp"

namespace grumwold {
namespace {

// Records each sync as "sync" or "poll" (the game only polling), and types the
// keys given at the sync of the number given.
class RecordingHost : public Host {
public:
    std::vector<std::string> calls;
    std::vector<std::pair<std::size_t, KeyText>> typeAtCall;

    void waitUntil(Micros, const Screen&, KeyQueue& keys) override { record("sync", keys); }
    void waitForKey(Micros, const Screen&, KeyQueue& keys) override { record("poll", keys); }
    void tone(int, Micros, Micros) override {}
    void beep() override {}
    void close(const Screen&) override {}

private:
    void record(const char* what, KeyQueue& keys) {
        calls.push_back(what);
        for (const auto& [at, key] : typeAtCall) {
            if (at == calls.size()) keys.push(key);
        }
    }
};

TEST(Polling, OnlyAPollRightAfterAnEmptyPollIsAWaitForAKey) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, KeyText>> keys;  // typed at the sync of that number
        std::function<void()> game;
        std::vector<std::string> calls;
    };
    const auto polls = [](int n) {
        return [n] {
            for (int i = 0; i < n; ++i) PollKey();
        };
    };
    const Case cases[] = {
        {"polls in a row", {}, polls(4), {"sync", "poll", "poll", "poll"}},
        {"a key found starts afresh", {{2, "x"}}, polls(4), {"sync", "poll", "sync", "poll"}},
        {"printing between polls",
         {},
         [] {
             PollKey();
             PrintText("a");
             PollKey();
             PollKey();
         },
         {"sync", "sync", "poll"}},
        {"every operation between counts",
         {},
         [] {
             PollKey();
             SetCursor(3, 3);
             PollKey();
             SetColor(4);
             PollKey();
             Wait(1);
             PollKey();
             NewLine();
             PollKey();
             PutChar('x');
             PollKey();
             ClearScreen();
             PollKey();
             PollKey();
         },
         {"sync", "sync", "sync", "sync", "sync", "sync", "sync", "sync", "poll"}},
        {"a wait for a key: its first poll is a full sync",
         {{4, "k"}},
         [] {
             PollKey();
             WaitForKey();
             PollKey();
         },
         {"sync", "sync", "poll", "poll", "sync"}},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        host.typeAtCall = c.keys;
        StartConsole(host);
        c.game();
        EXPECT_EQ(host.calls, c.calls) << c.name;
    }
}

TEST(Polling, TheLineInputShowsItsCursorBeforeItWaits) {
    // The cursor is shown without a cost of its own: the first poll of every key
    // waited for is a full sync, so the host shows it before it may sleep.
    RecordingHost host;
    host.typeAtCall = {{3, "a"}, {6, CharKey(kEnterCode)}};
    StartConsole(host);
    OpenScreen();
    InputText("?", false);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"sync", "poll", "poll", "sync", "poll", "poll"}));
}

TEST(Polling, TheHeadlessWayIsAPlainSync) {
    // A host that does not sleep gets every poll as an ordinary sync: the same
    // syncs at the same virtual times as before.
    class CountingHost : public Host {
    public:
        std::vector<Micros> syncs;
        void waitUntil(Micros t, const Screen&, KeyQueue&) override { syncs.push_back(t); }
        void tone(int, Micros, Micros) override {}
        void beep() override {}
        void close(const Screen&) override {}
    } host;
    StartConsole(host);
    for (int i = 0; i < 3; ++i) PollKey();
    EXPECT_EQ(host.syncs, (std::vector<Micros>{kPollKeyMicros, 2 * kPollKeyMicros, 3 * kPollKeyMicros}));
}

}  // namespace
}  // namespace grumwold
