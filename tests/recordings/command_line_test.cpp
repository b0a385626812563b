// The programs' command line: the options of a run, a program's own options,
// the help, the version, and one line naming --help for anything else.
#include "platform/core/cli/command_line.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace grumwold {
namespace {

// What one parse left behind. An empty `status` means the program should go on and play; a number
// means it should end with that status, so 0 (help, version) and empty are different answers.
struct Parsed {
    std::optional<int> status;
    std::string out, err;
    RunOptions run;
    std::string scale;
};

// Reads a stream back from its start and closes it, so each stream can be passed here only once.
// `c` is an int so that a byte 0xFF is not taken for EOF.
std::string Contents(std::FILE* file) {
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

// Runs one command line through a fresh parser, with the shared run options and one option of the
// program's own. The parser fills `parsed` through the references it is given here, and its two
// outputs go to temporary files so that the tests can compare them as text.
Parsed Parse(const std::vector<std::string>& args) {
    Parsed parsed;
    CommandLine line("prog", "Plays the game somewhere.");
    AddRunOptions(line, parsed.run);
    line.addChoice("scale", {"integer", "smooth"}, "how the picture is scaled", parsed.scale);
    std::vector<const char*> argv{"prog"};
    // The pointers borrow from `args`, hence the loop by reference: a copy would die at the end of
    // each turn and leave its pointer dangling.
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    parsed.status = line.parse(static_cast<int>(argv.size()), argv.data(), out, err);
    parsed.out = Contents(out);
    parsed.err = Contents(err);
    return parsed;
}

TEST(CommandLine, NoOptionsIsThePlainGame) {
    const Parsed p = Parse({});
    // This asks that the optional is empty; a status of 0 would fail here.
    EXPECT_FALSE(p.status);
    EXPECT_EQ(p.out + p.err, "");
    EXPECT_TRUE(p.run.recordTo.empty() && p.run.replayFrom.empty() && !p.run.demo && p.scale.empty());
}

// A command line that is accepted, with the options it must leave set. Fields of `run` that a case
// does not give keep their defaults.
struct TakenCase {
    const char* name;
    std::vector<std::string> args;
    RunOptions run;
    std::string scale;
};

class TakenOptions : public ::testing::TestWithParam<TakenCase> {};

// Digits after the sixth decimal are dropped, not rounded: 1.0000009 gives 1'000'000 microseconds,
// not 1'000'001. A digit must come before the point, and blanks, signs and commas are refused. The
// last case would be about 10^20 microseconds, more than a 64-bit integer holds.
TEST(CommandLine, AtTakesSecondsOfGameTime) {
    const struct {
        const char* text;
        std::optional<Micros> at;
    } cases[] = {{"31.4", 31'400'000},
                 {"0", 0},
                 {"82", 82'000'000},
                 {"0.000001", 1},
                 {"1.0000009", 1'000'000},
                 {"", std::nullopt},
                 {"-1", std::nullopt},
                 {"3,5", std::nullopt},
                 {" 3", std::nullopt},
                 {".5", std::nullopt},
                 {"99999999999999", std::nullopt}};
    // Comparing the optionals keeps a refused text apart from a time of 0.
    for (const auto& c : cases) EXPECT_EQ(ReadSeconds(c.text), c.at) << c.text;
    // A replay is named as well because `--at` is refused without `--replay` or `--demo`.
    const Parsed p = Parse({"--replay", "a.rec", "--at", "31.4"});
    EXPECT_FALSE(p.status) << p.err;
    EXPECT_EQ(p.run.at, std::optional<Micros>(31'400'000));
}

// `run.at` is not compared here; the test of `--at` above checks it.
TEST_P(TakenOptions, SetWhatTheyName) {
    const TakenCase& c = GetParam();
    const Parsed p = Parse(c.args);
    EXPECT_FALSE(p.status) << p.err;
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.run.recordTo, c.run.recordTo);
    EXPECT_EQ(p.run.replayFrom, c.run.replayFrom);
    EXPECT_EQ(p.run.demo, c.run.demo);
    EXPECT_EQ(p.run.verify, c.run.verify);
    EXPECT_EQ(p.scale, c.scale);
}

// The RunOptions values are given by position: file to record to, file to replay, demo, and for
// `verify` on to the seventh field. A field added or moved among these shifts the cases. A value
// after '=' is taken whole, so `--replay=--demo` names a file, while `--replay --demo` is refused
// below.
INSTANTIATE_TEST_SUITE_P(
    Options, TakenOptions,
    ::testing::Values(
        TakenCase{"record", {"--record", "run.rec"}, {"run.rec", "", false}, ""},
        TakenCase{"recordWithEquals", {"--record=a b.rec"}, {"a b.rec", "", false}, ""},
        TakenCase{"replay", {"--replay", "old.rec"}, {"", "old.rec", false}, ""},
        TakenCase{"fileNamedLikeAnOptionWithEquals", {"--replay=--demo"}, {"", "--demo", false}, ""},
        TakenCase{"demo", {"--demo"}, {"", "", true}, ""},
        TakenCase{"replayRecorded", {"--replay", "a.rec", "--record", "b.rec"}, {"b.rec", "a.rec", false}, ""},
        TakenCase{"programsOwnChoice", {"--scale", "integer"}, {}, "integer"},
        TakenCase{"ownChoiceWithARun", {"--demo", "--scale=smooth"}, {"", "", true}, "smooth"},
        TakenCase{"verify", {"--verify", "run.rec"}, RunOptions{"", "", false, false, {}, {}, "run.rec"}, ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    const char* says;  // what the one line must name
};

class RefusedCommandLine : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommandLine, IsOneLineNamingHelpAndStatusTwo) {
    const RefusedCase& c = GetParam();
    const Parsed p = Parse(c.args);
    ASSERT_TRUE(p.status);
    EXPECT_EQ(*p.status, 2);
    EXPECT_EQ(p.out, "");
    ASSERT_FALSE(p.err.empty());
    // The first newline is also the last character, so there is exactly one line and it is ended.
    EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << p.err;  // one line
    // With position 0, rfind matches only at the very start.
    EXPECT_EQ(p.err.rfind("prog: ", 0), 0u) << p.err;
    EXPECT_NE(p.err.find("prog --help"), std::string::npos) << p.err;
    EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
    // control characters.
    for (const char ch : p.err) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 && ch != '\n') << p.err;
}

// Each text is only a part of the line, so the wording around it may change. With `--help --fast`
// the mistake wins over the help. The escape case passes a real ESC byte and expects the four
// characters \x1B in its place.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedCommandLine,
    ::testing::Values(RefusedCase{"unknownOption", {"--fast"}, "unknown option '--fast'"},
                      RefusedCase{"unknownWithValue", {"--fast=yes"}, "unknown option '--fast'"},
                      RefusedCase{"shortOption", {"-d"}, "unknown option '-d'"},
                      RefusedCase{"plainArgument", {"run.rec"}, "unexpected argument 'run.rec'"},
                      RefusedCase{"optionAfterTheEndOfOptions", {"--", "--demo"}, "unexpected argument '--demo'"},
                      RefusedCase{"forceWithoutARecording", {"--force"}, "--force goes with --record"},
                      RefusedCase{"fileMissing", {"--record"}, "--record needs a FILE"},
                      RefusedCase{"fileMissingBeforeAnOption", {"--replay", "--demo"}, "--replay needs a FILE"},
                      RefusedCase{"emptyFile", {"--record="}, "--record needs a FILE"},
                      RefusedCase{"switchWithAValue", {"--demo=yes"}, "--demo takes no value"},
                      RefusedCase{"givenTwice", {"--demo", "--demo"}, "--demo given twice"},
                      RefusedCase{"replayAndDemo", {"--demo", "--replay", "b"}, "one at a time"},
                      RefusedCase{"verifyAndReplay", {"--verify", "a", "--replay", "b"}, "--verify goes alone"},
                      RefusedCase{"verifyAndRecord", {"--record", "a", "--verify", "b"}, "--verify goes alone"},
                      RefusedCase{"verifyWithoutAFile", {"--verify"}, "--verify needs a FILE"},
                      RefusedCase{"choiceNotOffered", {"--scale", "huge"}, "'huge' is not one of integer|smooth"},
                      RefusedCase{"controlCharactersShownEscaped", {"--\x1b[2J"}, "'--\\x1B[2J'"},
                      RefusedCase{"helpDoesNotHideAMistake", {"--help", "--fast"}, "'--fast'"},
                      RefusedCase{"atNotANumber", {"--demo", "--at", "soon"}, "'soon' is not a time in seconds from 0"},
                      RefusedCase{"atNegative", {"--demo", "--at=-3"}, "'-3' is not a time in seconds from 0"},
                      RefusedCase{"atWithAnExponent", {"--demo", "--at", "1e3"}, "not a time in seconds"},
                      RefusedCase{"atPointAlone", {"--demo", "--at", "4."}, "not a time in seconds"},
                      RefusedCase{"atWithoutAReplay", {"--at", "31.4"}, "--at goes with --replay or --demo"}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(CommandLine, HelpListsEveryOptionAndEndsWithStatusZero) {
    const Parsed p = Parse({"--help"});
    ASSERT_TRUE(p.status);
    EXPECT_EQ(*p.status, 0);
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.out.rfind("Usage: prog [OPTION]...\nPlays the game somewhere.\n", 0), 0u) << p.out;
    for (const char* option :
         {"--record FILE", "--replay FILE", "--demo", "--scale integer|smooth", "-h, --help", "--version"}) {
        // The newline, two blanks and the blank after it tie the match to an entry's own line; an
        // option merely mentioned in another's description does not count.
        EXPECT_NE(p.out.find("\n  " + std::string(option) + " "), std::string::npos) << option << " in\n" << p.out;
    }
}

TEST(CommandLine, VersionIsTheGamesVersionAndSaysHowTheBannersRelates) {
    const Parsed p = Parse({"--version"});
    ASSERT_TRUE(p.status);
    EXPECT_EQ(*p.status, 0);
    // The first line with its newline. Without any newline, npos + 1 wraps to 0, the substring is
    // empty and the comparison fails.
    EXPECT_EQ(p.out.substr(0, p.out.find('\n') + 1), std::string("prog ") + GRUMWOLD_PROJECT_VERSION + "\n");
    EXPECT_NE(p.out.find("\"V. 0.09\""), std::string::npos) << p.out;
    EXPECT_EQ(p.err, "");
}

TEST(CommandLine, TheShortHelpIsTheHelp) {
    const Parsed shortHelp = Parse({"-h"});
    const Parsed help = Parse({"--help"});
    ASSERT_TRUE(shortHelp.status);
    EXPECT_EQ(*shortHelp.status, 0);
    EXPECT_EQ(shortHelp.out, help.out);
    EXPECT_NE(help.out.find("\n  -h, --help "), std::string::npos) << help.out;
    EXPECT_EQ(shortHelp.err, "");
}

}  // namespace
}  // namespace grumwold
