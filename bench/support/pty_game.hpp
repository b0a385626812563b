#pragma once
// A program run on a pseudo-terminal of its own (80 x 25, TERM=xterm-256color,
// UTF-8 by default), typed at through it, its output kept as it arrives.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace grumwold::bench {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

class PtyGame {
public:
    // Starts `program`; `environment` holds "NAME=value" entries set for it on
    // top of the terminal's own.
    explicit PtyGame(const std::string& program, const std::vector<std::string>& environment = {});
    ~PtyGame();  // stops it, if it still runs
    PtyGame(const PtyGame&) = delete;
    PtyGame& operator=(const PtyGame&) = delete;

    pid_t pid() const { return pid_; }
    Clock::time_point started() const { return started_; }
    // Everything the program has written so far.
    const std::string& output() const { return output_; }
    // When each piece of it was read: the output's length after the piece.
    struct Arrival {
        Clock::time_point at;
        std::size_t end = 0;
    };
    const std::vector<Arrival>& arrivals() const { return arrivals_; }

    // Reads what the program writes for up to `wait`, or until `text` has
    // appeared after position `from`; whether it did (with no text: whether
    // the program's side stayed open).
    bool readUntil(const std::string& text, Seconds wait, std::size_t from = 0);
    void type(const std::string& keys);
    // Milliseconds from typing `key` to the first byte written after it, once
    // nothing has come for `settle`; -1 when nothing comes within 10 s.
    double keyAnswerMs(const std::string& key, Seconds settle = Seconds(0.5));
    // SIGTERM, its last output read, and waited for.
    void stop();

private:
    void take(const char* bytes, std::size_t n);

    pid_t pid_ = -1;
    int master_ = -1;
    std::string output_;
    std::vector<Arrival> arrivals_;
    Clock::time_point started_;
};

}  // namespace grumwold::bench
