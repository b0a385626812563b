/*
 * Turns argv into values held in variables the caller owns. The add calls register options, an
 * operand and rules, which keep references or pointers to those variables; parse then runs read,
 * which stores each value as it meets it and applies the rules at the end. Checks, rules and read
 * all report in the same way: a non-empty string says why something is refused, an empty one lets
 * it pass. Registration comes before parse, and the caller's variables have to live at least until
 * parse returns.
 */
#include "platform/core/cli/command_line.hpp"

#include <algorithm>

#include "platform/core/cli/game_version.hpp"

namespace grumwold {

std::string Shown(const std::string& argument) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : argument) {
        // Unsigned, because a negative char shifted right would index in front of kHex. Byte 0x1B
        // comes out as \x1B: 1 from its high four bits, B from its low four.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        }
    }
    return shown;
}

namespace {

// "--record --demo" is a forgotten file name, not a file called "--demo"
// (which --record=--demo still names).
bool LooksLikeAnOption(const char* argument) { return argument[0] == '-' && argument[1] != '\0'; }

}  // namespace

CommandLine::CommandLine(std::string program, std::string purpose)
    : program_(std::move(program)), purpose_(std::move(purpose)) {}

// The empty valueName is what marks a switch, for read and for help alike. The lambda ignores the
// empty string read passes it and has nothing to refuse.
void CommandLine::addSwitch(const std::string& name, const std::string& help, bool& on) {
    options_.push_back(Option{name, "", help, [&on](const std::string&) {
                                  on = true;
                                  return std::string();
                              }});
}

void CommandLine::addValue(const std::string& name, const std::string& valueName, const std::string& help,
                           std::string& value, Check check) {
    options_.push_back(Option{name, valueName, help, [&value, check](const std::string& given) {
                                  // The check runs before the store, so a refused value leaves the
                                  // caller's variable as it was.
                                  if (check) {
                                      std::string why = check(given);
                                      if (!why.empty()) return why;
                                  }
                                  value = given;
                                  return std::string();
                              }});
}

void CommandLine::addChoice(const std::string& name, const std::vector<std::string>& words, const std::string& help,
                            std::string& value) {
    // The words on and off become "on|off", which serves as the value's name in the help and as
    // the list in the refusal.
    std::string list;
    for (const std::string& word : words) list += (list.empty() ? "" : "|") + word;
    // words and list are captured by copy: the check runs during parse, long after this call's
    // arguments are gone.
    addValue(name, list, help, value, [words, list](const std::string& given) {
        if (std::find(words.begin(), words.end(), given) != words.end()) return std::string();
        return "'" + Shown(given) + "' is not one of " + list;
    });
}

// There is one operand at most, so a second call replaces the first. An empty value means "not
// filled yet" to read, so it has to be empty when parsing starts.
void CommandLine::addOperand(const std::string& name, const std::string& help, std::string& value) {
    operand_ = Operand{name, help, &value};
}

void CommandLine::addRule(std::function<std::string()> rule) { rules_.push_back(std::move(rule)); }

// The pointer leads into options_, so it holds only until another option is added.
CommandLine::Option* CommandLine::find(const std::string& name) {
    for (Option& option : options_) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// Stops at the first refusal. Values met before it are already stored by then, so after a refusal
// the caller's variables may be half filled.
std::string CommandLine::read(int argc, const char* const* argv, std::string& asked) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        if (optionsEnded) {
            // After "--" everything is an operand, a file called "-x" too.
            if (operand_ && more_ && !operand_->value->empty() && !argument.empty()) {
                more_->push_back(argument);
                continue;
            }
            // An empty argument is refused, since stored in the operand it would look like one not
            // filled yet.
            if (!operand_ || !operand_->value->empty() || argument.empty()) {
                return "unexpected argument '" + Shown(argument) + "'";
            }
            *operand_->value = argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Reading goes on after these, so an unknown option later in the line still ends in a
        // refusal instead of the help. If both are asked for, the first one counts.
        if (argument == "--help" || argument == "-h" || argument == "--version") {
            if (asked.empty()) asked = argument == "-h" ? "--help" : argument;
            continue;
        }
        // A lone "-" is not dashed, so it can be an operand.
        const bool dashed = argument.size() > 1 && argument[0] == '-';
        if (!dashed && operand_ && operand_->value->empty() && !argument.empty()) {
            *operand_->value = argument;
            continue;
        }
        if (!dashed && operand_ && more_ && !argument.empty()) {
            more_->push_back(argument);
            continue;
        }
        // Only a long option can follow from here. "-x" is an unknown option; an empty argument,
        // or a word no operand takes, is unexpected.
        if (argument.size() < 3 || argument.compare(0, 2, "--") != 0) {
            return dashed ? "unknown option '" + Shown(argument) + "'"
                          : "unexpected argument '" + Shown(argument) + "'";
        }
        const auto equals = argument.find('=');
        // In "--at=31.4" equals is 4, so two characters from position 2 give "at".
        const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        Option* option = find(name);
        // An unknown name is raw typed text and goes through Shown; past this line the name equals
        // a registered one and is printed as it is.
        if (option == nullptr) return "unknown option '--" + Shown(name) + "'";
        if (option->given) return "--" + name + " given twice";
        option->given = true;
        std::string value;
        if (option->valueName.empty()) {
            if (equals != std::string::npos) return "--" + name + " takes no value";
        } else if (equals != std::string::npos) {
            // Everything after the first equals sign is the value, a leading dash or further
            // equals signs included.
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc && argv[i + 1] && !LooksLikeAnOption(argv[i + 1])) {
            // Advancing i keeps the loop from reading the value again as an argument of its own.
            value = argv[++i];
        }
        // The value is empty after "--record=", at the end of the line, or when the next argument
        // looks like an option. Testing valueName first also makes its first letter available to
        // choose between "a FILE" and "an" before a vowel.
        if (!option->valueName.empty() && value.empty()) {
            const bool vowel = std::string("AEIOUaeiou").find(option->valueName[0]) != std::string::npos;
            return "--" + name + " needs " + (vowel ? "an " : "a ") + option->valueName;
        }
        if (std::string why = option->take(value); !why.empty()) return "--" + name + ": " + why;
    }
    // Asked for the help or the version, nothing else is to go together.
    if (!asked.empty()) return {};
    // Rules look at the caller's variables, so they wait until every argument is stored. They run
    // in the order added, and the first complaint is the one reported.
    for (const auto& rule : rules_) {
        if (std::string why = rule(); !why.empty()) return why;
    }
    return {};
}

std::optional<int> CommandLine::parse(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    std::string asked;
    const std::string refused = read(argc, argv, asked);
    if (!refused.empty()) {
        std::fprintf(err, "%s: %s (%s --help lists the options)\n", program_.c_str(), refused.c_str(),
                     program_.c_str());
        return 2;
    }
    if (asked == "--help") {
        std::fputs(help().c_str(), out);
        return 0;
    }
    if (asked == "--version") {
        std::fprintf(out, "%s %s\n%s\n", program_.c_str(), GameVersion(), kVersionsExplained);
        return 0;
    }
    return std::nullopt;
}

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const is otherwise local to its source file.
const char* const kVersionsExplained =
    "The title banner's \"V. 0.09\" is the same version: the game's screens write its minor number\n"
    "with two digits, as 09.";

std::string CommandLine::help() const {
    struct Line {
        std::string left, right;
    };
    std::vector<Line> lines;
    for (const Option& option : options_) {
        lines.push_back({"--" + option.name + (option.valueName.empty() ? "" : " " + option.valueName), option.help});
    }
    // read handles these itself and they are not in options_, so the help has to list them by
    // hand.
    lines.push_back({"-h, --help", "show this help and end"});
    lines.push_back({"--version", "show the version and end"});
    std::size_t width = 0;
    for (const Line& line : lines) width = std::max(width, line.left.size());
    if (operand_) lines.insert(lines.begin(), {operand_->name, operand_->help});
    std::string text = "Usage: " + program_ + " [OPTION]..." +
                       (operand_ ? " [" + operand_->name + (more_ ? "]..." : "]") : "") + "\n" + purpose_ + "\n\n";
    for (const Line& line : lines) {
        text += "  " + line.left + std::string(width - line.left.size() + 2, ' ') + line.right + "\n";
    }
    return text;
}

std::optional<Micros> ReadSeconds(const std::string& text) {
    // Digits, and a point with digits after it: no sign, no exponent, no blank.
    Micros whole = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Tested before each further digit, so whole can reach 10,000,000,009 at most; in
        // microseconds that is about 10^16, well within 64 bits.
        if (whole > 1'000'000'000) return std::nullopt;  // past any run's end by far
        whole = whole * 10 + static_cast<Micros>(text[i] - '0');
    }
    if (i == 0) return std::nullopt;
    Micros fraction = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        Micros scale = 100'000;
        const std::size_t start = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            fraction += static_cast<Micros>(text[i] - '0') * scale;
            // The first digit counts 100,000 microseconds, the sixth 1. After that scale is 0, so
            // further digits are accepted but add nothing: the time is cut, not rounded.
            scale /= 10;
        }
        if (i == start) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    // "31.4" gives 31 * 1,000,000 + 400,000 = 31,400,000. Text left over after the number was
    // refused just above, as were ".5" and "5.".
    return whole * 1'000'000 + fraction;
}

void AddRunOptions(CommandLine& line, RunOptions& run) {
    line.addValue("record", "FILE", "write the run to FILE as it is played (or replayed)", run.recordTo);
    line.addValue("replay", "FILE", "play the run recorded in FILE at its pace (its keys steer it, Esc ends it)",
                  run.replayFrom);
    line.addSwitch("demo", "play the winning run that comes with the game (steered as a replay)", run.demo);
    line.addSwitch("force", "let --record write over a file that exists", run.force);
    line.addValue("at", "SECONDS", "open the replay paused at SECONDS of game time (31.4, say)", run.atText,
                  [&run](const std::string& value) {
                      // The check also does the conversion: it fills run.at, while addValue keeps
                      // the text in run.atText.
                      run.at = ReadSeconds(value);
                      return run.at ? std::string() : "'" + Shown(value) + "' is not a time in seconds from 0";
                  });
    line.addValue("verify", "FILE", "replay FILE headless and say whether it is the run it claims to be, then end",
                  run.verify);
    line.addRule([&run] {
        // run.at is tested for holding a time, not for its size, so "--at 0" counts as given here
        // and in the next rule.
        if (!run.verify.empty() &&
            (!run.replayFrom.empty() || run.demo || !run.recordTo.empty() || run.force || run.at)) {
            return std::string("--verify goes alone");
        }
        if (run.at && run.replayFrom.empty() && !run.demo) return std::string("--at goes with --replay or --demo");
        if (!run.replayFrom.empty() && run.demo) return std::string("--replay and --demo go one at a time");
        if (run.force && run.recordTo.empty()) return std::string("--force goes with --record");
        return std::string();
    });
}

}  // namespace grumwold
