#pragma once
// The command line of the game's programs: the options each takes, its help,
// and one line naming --help for anything it does not take. Both programs
// share the options of a run (recording, replay, the demo); a program adds
// its own with one call each.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/clock.hpp"

namespace grumwold {

// What --version says under the version: how it relates to the "V. 0.09"
// of the title banner.
extern const char* const kVersionsExplained;

class CommandLine {
public:
    // `program` names the program in its messages; `purpose` is the line under
    // the usage in the help.
    CommandLine(std::string program, std::string purpose);

    // --name: a switch that turns `on` on.
    void addSwitch(const std::string& name, const std::string& help, bool& on);
    // --name VALUE or --name=VALUE. `check` returns why a value is refused, or
    // nothing.
    using Check = std::function<std::string(const std::string& value)>;
    void addValue(const std::string& name, const std::string& valueName, const std::string& help, std::string& value,
                  Check check = {});
    // --name WORD with WORD one of `words`.
    void addChoice(const std::string& name, const std::vector<std::string>& words, const std::string& help,
                   std::string& value);
    // One argument that is not an option (a file to read, say), which may be
    // left out. After "--" an argument is never an option.
    void addOperand(const std::string& name, const std::string& help, std::string& value);
    // Arguments after that one go here (FILE...), instead of being refused.
    void takeMoreOperands(std::vector<std::string>& more) { more_ = &more; }
    // A rule across the options, checked once all are read: why the options
    // given cannot go together, or nothing.
    void addRule(std::function<std::string()> rule);

    // Reads the arguments. Nothing when the program is to run as asked; else
    // the status to end with at once: 0 after --help or --version (written to
    // `out`), 2 for a command line refused (one line on `err`).
    std::optional<int> parse(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

    std::string help() const;
    const std::string& program() const { return program_; }

private:
    struct Option {
        std::string name;       // without the dashes
        std::string valueName;  // empty for a switch
        std::string help;
        std::function<std::string(const std::string&)> take;  // takes the value; why refused, or nothing
        bool given = false;
    };
    Option* find(const std::string& name);
    // Why the arguments are refused, or nothing; sets `asked` to --help or --version.
    std::string read(int argc, const char* const* argv, std::string& asked);

    std::string program_;
    std::string purpose_;
    std::vector<Option> options_;
    struct Operand {
        std::string name, help;
        std::string* value = nullptr;
    };
    std::optional<Operand> operand_;
    std::vector<std::string>* more_ = nullptr;
    std::vector<std::function<std::string()>> rules_;
};

// What a run of the game is asked to do besides being played.
struct RunOptions {
    std::string recordTo;    // --record FILE: write the run there as it is played
    std::string replayFrom;  // --replay FILE: play the run recorded there
    bool demo = false;       // --demo: play the winning run that comes with the game
    bool force = false;      // --force: --record may write over a file that exists
    // --at SECONDS: the replay opens paused at this much game time.
    std::optional<Micros> at{};
    std::string atText{};  // as given
    std::string verify{};  // --verify FILE: replay it headless and say whether it is what it claims
};

// A time in seconds of game time as --at takes it ("31.4", "0", "82"): a
// number from 0, in tenths at most finer; nothing for anything else.
std::optional<Micros> ReadSeconds(const std::string& text);

// Adds --record, --replay and --demo to a program's command line: one run to
// replay at most, and a recording of what is played, replays too (a replay
// recorded is its recording again, up to where a key ended it).
void AddRunOptions(CommandLine& line, RunOptions& run);

// An argument as it can be shown in a message: control characters and bytes
// outside ASCII written as \xHH, so nothing typed can reach the terminal raw.
std::string Shown(const std::string& argument);

}  // namespace grumwold
