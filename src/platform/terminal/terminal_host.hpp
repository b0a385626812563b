#pragma once
// The host on a real terminal: the session (taking the terminal and giving it
// back), the screen (the grid drawn centred, one write a picture) and the
// input (keys read and decoded), paced by the platform core's pacer, with
// tones on the tone output. At the end of the run it leaves the last picture
// on the normal screen.
#include <chrono>
#include <optional>

#include "console/host.hpp"
#include "platform/core/pacer.hpp"
#include "platform/core/tone_forwarder.hpp"
#include "platform/terminal/session.hpp"
#include "platform/terminal/terminal_input.hpp"
#include "platform/terminal/terminal_screen.hpp"
#include "platform/terminal/terminfo.hpp"

namespace grumwold {

class TerminalHost : public Host {
public:
    using Clock = std::chrono::steady_clock;

    // Takes over the terminal. `start` is the moment of virtual time 0.
    explicit TerminalHost(Clock::time_point start);
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    void waitUntil(Micros t, const Screen& screen, KeyQueue& keys) override;
    void waitForKey(Micros t, const Screen& screen, KeyQueue& keys) override;
    void tone(int hz, Micros start, Micros length) override;
    void beep() override;
    void close(const Screen& screen) override;

    // Gives the terminal back: the last picture (the one given to close, or
    // else the last one synced) on the normal screen, standard error back,
    // and what is worth saying. Safe to call more than once.
    void finish();

private:
    // What came since the last sync (keys, signals, a resize, a pause), looked
    // at once before the pacer is asked.
    void takeNews(const Screen& screen, KeyQueue& keys);
    struct Events {
        bool input = false;  // the terminal has something to read (or has gone away)
        bool wake = false;   // a signal came
    };

    Micros realNow() const { return pacer_.realNow(); }  // real microseconds since start
    void checkSignals();
    // Reads the keys; `ready` when a wait has just said input is waiting.
    void readInput(KeyQueue& keys, bool ready);
    void handleResize();
    void handleJobControl();
    void pauseWhileTooSmall(KeyQueue& keys);
    // The pacer's wait: until real time `until` or the next event, dealt with;
    // whether keys arrived.
    bool waitAndHandle(Micros until);
    Events waitForEvents(Micros realTarget);
    // Shows what changed, in one write; whether anything did.
    bool present(const Screen& screen);

    Pacer pacer_;
    bool unicode_;
    TerminalSession session_;
    TerminalScreen screen_;
    TerminalInput input_;
    ToneForwarder tones_{nullptr};
    KeyQueue* keys_ = nullptr;        // the console's queue, as of the latest sync
    const Screen* latest_ = nullptr;  // the console's grid, as of the latest sync
    bool keyArrived_ = false;
    bool noticeShown_ = false;
    std::optional<Screen> closed_;
    bool finished_ = false;
};

}  // namespace grumwold
