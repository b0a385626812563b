#pragma once
// The host on a real terminal: the session (taking the terminal and giving it
// back), the screen (the grid drawn centred, one write a picture) and the
// input (keys read and decoded): the device work of the core's paced host,
// with tones on the tone output and the beep on the terminal's bell. At the end of the run it leaves the last picture
// on the normal screen.
#include <chrono>
#include <string>
#include <vector>

#include "platform/core/pacing/paced_host.hpp"
#include "platform/terminal/session.hpp"
#include "platform/terminal/terminal_input.hpp"
#include "platform/terminal/terminal_screen.hpp"
#include "platform/terminal/terminfo.hpp"

namespace grumwold {

class TerminalHost : public PacedHost {
public:
    using Clock = std::chrono::steady_clock;

    // Takes over the terminal. `start` is the moment of virtual time 0;
    // `program` names the program in what it says at the end.
    TerminalHost(Clock::time_point start, std::string program);
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    void beep() override;
    // Something the player is to know at once while the game plays on (a
    // recording that cannot be written): said in the terminal's title, where
    // the terminal has one.
    void tell(const std::string& line);
    // The run is a replay: the terminal's title says so, where it has one.
    void replaying();
    // Where a steered replay is: on the row below the picture where the
    // terminal has one, else in its title.
    void showStatus(const std::string& status) override;

    // Gives the terminal back: the last picture (the one given to close, or
    // else the last one synced) on the normal screen, standard error back,
    // and what is worth saying. Safe to call more than once.
    void finish();

private:
    void takeNews() override;
    // Until real time `until` or the next event, dealt with.
    void waitAndTake(Micros until) override;
    // Shows what changed, in one write; whether anything did.
    bool show(const Screen& screen) override;
    void closed(const Screen& last) override;

    struct Events {
        bool input = false;  // the terminal has something to read (or has gone away)
        bool wake = false;   // a signal came
    };

    void checkSignals();
    // Reads the keys; `ready` when a wait has just said input is waiting.
    void readInput(bool ready);
    // Into the console's queue, as they were decoded.
    void queueDecoded();
    void handleResize();
    void handleJobControl();
    void pauseWhileTooSmall();
    Events waitForEvents(Micros realTarget);
    // The tunes asked for are not heard: the title says so at once, and the
    // line at the end as ever.
    void soundWentSilent() override;
    void showTitle();

    std::string program_;
    bool unicode_;
    TerminalSession session_;
    TerminalScreen screen_;
    TerminalInput input_;
    std::vector<KeyText> decoded_;  // keys read, on their way to the queue
    bool noticeShown_ = false;
    bool finished_ = false;
    bool replaying_ = false;
    bool silent_ = false;
    std::string told_;          // the last thing told, for the title
    std::string status_;        // a steered replay's, for the title
    std::string restoreTitle_;  // once the title is set: the bytes that give it back
};

}  // namespace grumwold
