// The programs' command lines as a player meets them: --help, --version, an
// unknown option, and every kind of bad recording refused in one line naming
// the file and the line, with status 2 and nothing played.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace grumwold {
namespace {

// Runs the built programs as child processes through the shell and checks their exit status,
// standard output and standard error word for word or by prefix. RunProgram builds the command,
// sends both streams to scratch files under GRUMWOLD_TEST_OUTPUT and hands them back in a Ran
// through Slurp. The tests walk tables of cases over the lists from Programs and Verifiers, and
// two parameterised suites feed broken recordings and altered copies of the demo. In these tables
// status 2 is a refusal of what was given, 1 a run that could not start or a recording that does
// not verify. The scratch names are fixed per process, so calls of RunProgram must not overlap.
struct Ran {
    // Stays -1 unless the shell exited normally, so no expected status (0, 1 or 2) can match by
    // accident.
    int status = -1;
    std::string out, err;
};

// A file that does not exist reads as an empty string, not as an error. The pipe test relies on
// this when it polls for output that may not be there yet.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes one shell word of any text. Inside single quotes the shell leaves everything alone except
// the quote itself, which is closed, escaped and reopened: it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// `environment`: settings put before the program, as env takes them ("NAME=value").
Ran RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& environment = {}) {
    // The process id keeps test processes that share the output folder apart. The writer thread in
    // the pipe test builds the same name to read the .err file during a run, so a change here must
    // be made there too.
    const std::string base = std::string(GRUMWOLD_TEST_OUTPUT) + "/program." + std::to_string(getpid());
    std::string command = Quoted(program);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    // No display and no terminal: whatever got past the command line would
    // say so instead of playing.
    std::string settings;
    // env takes its options first, then NAME=value settings, then the command, so these words must
    // stand between the -u options and the program.
    for (const std::string& setting : environment) settings += Quoted(setting) + " ";
    command =
        "env -u DISPLAY -u WAYLAND_DISPLAY " + settings + command + " </dev/null >" + base + ".out 2>" + base + ".err";
    // Returns only when the program has ended, so both files are complete before they are read and
    // removed.
    const int status = std::system(command.c_str());
    Ran ran;
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ran.out = Slurp(base + ".out");
    ran.err = Slurp(base + ".err");
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return ran;
}

// The name is what the program calls itself at the start of its messages, and the tests build
// their expected text from it; the path is what is run.
struct Program {
    const char* name;
    const char* path;
    std::vector<std::string> before;  // arguments before the recording's
};

// The two game programs take the recording as the value of --replay, so that option must come last
// in the list. The renderer takes it as a plain argument after its output option, and the bad
// recordings it is given this way should leave never.png unmade.
std::vector<Program> Programs() {
    return {{"grumwold", GRUMWOLD_EXECUTABLE, {"--replay"}},
            {"grumwold-window", GRUMWOLD_WINDOW_EXECUTABLE, {"--replay"}},
            {"grumwold-render", GRUMWOLD_RENDER_EXECUTABLE, {"--png", GRUMWOLD_TEST_OUTPUT "/never.png"}}};
}

// The programs' --verify, which reads a recording as a replay reads it.
std::vector<Program> Verifiers() {
    return {{"grumwold", GRUMWOLD_EXECUTABLE, {"--verify"}},
            {"grumwold-window", GRUMWOLD_WINDOW_EXECUTABLE, {"--verify"}},
            {"grumwold-render", GRUMWOLD_RENDER_EXECUTABLE, {"--verify"}}};
}

// True when the first newline is also the last character: "a\n" passes, "a" and "a\nb\n" fail. The
// empty test is needed because size() - 1 wraps round to npos for an empty string, which would
// equal a failed find.
bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

TEST(Programs, HelpVersionAndAnUnknownOption) {
    for (const Program& program : Programs()) {
        SCOPED_TRACE(program.name);
        const Ran help = RunProgram(program.path, {"--help"});
        EXPECT_EQ(help.status, 0);
        // rfind with position 0 can match only at the very start, so a result of 0 means "begins
        // with". The same test is used throughout for messages whose tail is left open.
        EXPECT_EQ(help.out.rfind(std::string("Usage: ") + program.name + " [OPTION]...", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("  --version "), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");

        const Ran version = RunProgram(program.path, {"--version"});
        EXPECT_EQ(version.status, 0);
        // Compares the first line with its newline. Without any newline, npos + 1 is 0, the
        // substring is empty and the comparison fails, as it should.
        EXPECT_EQ(version.out.substr(0, version.out.find('\n') + 1),
                  std::string(program.name) + " " GRUMWOLD_PROJECT_VERSION "\n");
        EXPECT_NE(version.out.find("\"V. 0.09\""), std::string::npos) << version.out;

        const Ran shortHelp = RunProgram(program.path, {"-h"});
        EXPECT_EQ(shortHelp.status, 0);
        EXPECT_EQ(shortHelp.out, help.out);

        const Ran unknown = RunProgram(program.path, {"--faster"});
        EXPECT_EQ(unknown.status, 2);
        EXPECT_EQ(unknown.out, "");
        EXPECT_TRUE(OneLine(unknown.err)) << unknown.err;
        EXPECT_EQ(unknown.err, std::string(program.name) + ": unknown option '--faster' (" + program.name +
                                   " --help lists the options)\n");
    }
}

// The player's keys and slow motion: each bad option refused in one line,
// status 2, before anything starts.
TEST(Programs, BadKeysAndPacesAreRefusedInOneLineWithStatusTwo) {
    // No keys file at all, so that only the options speak.
    const std::vector<std::string> noKeysFile = {"XDG_CONFIG_HOME=" GRUMWOLD_TEST_OUTPUT "/no-such-folder"};
    struct Case {
        // Matched as a prefix, so an entry may stop before the end of the message, as the one that
        // ends in "the game's own" does.
        std::vector<std::string> args;
        const char* says;  // after "program: "
    };
    // The spelling matters: --slow=-1 hands over -1 as a value and gets "not a pace", while -1 as
    // a word of its own is not taken as the value and the pace counts as missing. A key clash
    // between two options names neither of them, but a clash with a key the player did not set
    // names the option that caused it.
    const Case cases[] = {
        {{"--slow", "0"}, "--slow: '0' is not a pace"},
        {{"--slow=-1"}, "--slow: '-1' is not a pace"},
        {{"--slow", "-1"}, "--slow needs a PACE"},
        {{"--slow", "abc"}, "--slow: 'abc' is not a pace"},
        {{"--slow", "0.5", "--demo"}, "--slow is for a run that is played"},
        {{"--jump-key", "j", "--stand-key", "j"}, "j is chosen for both jump and stand"},
        {{"--jump-key", "s"}, "--jump-key: s is chosen for both jump and stand (stand is s, pad-x, the game's own"},
        {{"--stand-key", "space"}, "--stand-key: space is chosen for both jump and stand"},
        {{"--jump-key", "ctrl+w"}, "--jump-key: 'ctrl+w' is not a key"},
        {{"--jump-key", "f5,"}, "--jump-key: a key name is missing at the end"},
        {{"--jump-key", "f8"}, "--jump-key: f8 is slow motion's key"},
        {{"--stand-key", "2"}, "--stand-key: 2 is the speed menu's own key"},
        {{"--jump-key", "j", "--jump-key", "k"}, "--jump-key given twice"},
    };
    for (const Program& program : Programs()) {
        if (std::string(program.name) == "grumwold-render") continue;  // it plays nothing
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.name) + " " + c.args.front());
            const Ran ran = RunProgram(program.path, c.args, noKeysFile);
            EXPECT_EQ(ran.status, 2);
            EXPECT_EQ(ran.out, "");
            EXPECT_TRUE(OneLine(ran.err)) << ran.err;
            EXPECT_EQ(ran.err.rfind(std::string(program.name) + ": " + c.says, 0), 0u) << ran.err;
        }
    }
}

// A keys file with faults: each named with its line, the first few of them,
// and the program goes on with the keys it could read (here to say that it
// has no terminal or display to play on).
TEST(Programs, AKeysFileWithFaultsIsNamedLineByLineAndTheGameGoesOn) {
    // A configuration folder for this process alone. It is passed as XDG_CONFIG_HOME, under which
    // the programs look for grumwold/keys, so the keys of whoever runs the tests play no part.
    const std::string config = std::string(GRUMWOLD_TEST_OUTPUT) + "/keys-config-" + std::to_string(getpid());
    const std::string file = config + "/grumwold/keys";
    ASSERT_EQ(std::system(("mkdir -p " + Quoted(config + "/grumwold")).c_str()), 0);
    struct Case {
        const char* name;
        std::string text;
        // Each entry starts with ": " because the program's name is put in front when the lines
        // are compared.
        std::vector<std::string> said;  // the lines before the program's own last one
        bool refused = false;
    };
    std::string nonsense;
    // Forty faults are more than the programs will name: five lines are spelled out and a sixth
    // counts the other 35.
    for (int i = 0; i < 40; ++i) nonsense += "nonsense " + std::to_string(i) + "\n";
    const Case cases[] = {
        {"readable", "jump = j\nstand = k\n", {}},
        {"faults",
         "# my keys\njump = j, banana\nstand = k\nspeed = 3\n\x1b[31m\n",
         {": " + file + ", line 2: 'banana' is not a key (see the manual for the names of keys); the line is left out",
          ": " + file + ", line 4: 'speed' is not a setting (jump and stand are); the line is left out",
          ": " + file +
              ", line 5: not a setting (a setting is \"jump = KEYS\" or \"stand = KEYS\"); the line is left out"}},
        {"forty lines of nonsense", nonsense, {}, false},
        {"a megabyte",
         std::string(1 << 20, 'k'),
         {": " + file + ": larger than 64 KiB, so not a keys file; none of it is taken"}},
        {"a key for both",
         "jump = j\nstand = j\n",
         {": " + file + ", line 2: j is chosen for both jump and stand; the file's keys are left out"}},
    };
    for (const Program& program : Programs()) {
        if (std::string(program.name) == "grumwold-render") continue;
        for (const Case& c : cases) {
            // The inner block closes the stream, which writes out its buffer before the program
            // opens the file.
            SCOPED_TRACE(std::string(program.name) + ": " + c.name);
            {
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                out << c.text;
            }
            const Ran ran = RunProgram(program.path, {}, {"XDG_CONFIG_HOME=" + config});
            // Status 1, not 2: the faults in the keys file refuse nothing, and the run ends only
            // for want of somewhere to play.
            EXPECT_EQ(ran.status, 1) << "no terminal or display to play on: " << ran.err;
            std::vector<std::string> lines;
            std::istringstream err(ran.err);
            for (std::string line; std::getline(err, line);) lines.push_back(line);
            // Must stop the test here, because pop_back on an empty vector is undefined.
            ASSERT_FALSE(lines.empty());
            lines.pop_back();  // the program's own: no terminal, no display
            // This case is checked by count and by its last line alone, so its empty list of
            // expected lines must not reach the comparison below.
            if (std::string(c.name) == "forty lines of nonsense") {
                ASSERT_EQ(lines.size(), 6u) << ran.err;
                EXPECT_EQ(lines.back(),
                          std::string(program.name) + ": " + file + ": 35 more faults, each line left out");
                continue;
            }
            std::vector<std::string> said;
            for (const std::string& line : c.said) said.push_back(program.name + line);
            EXPECT_EQ(lines, said) << ran.err;
        }
    }
    std::system(("rm -rf " + Quoted(config)).c_str());
}

struct BadFile {
    const char* name;
    std::string text;
    int line;
    long long sparseSize = 0;  // made this large, unwritten, when not 0
};

class BadRecordingFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadRecordingFile, IsRefusedByEveryProgramInOneLineWithStatusTwo) {
    const BadFile& bad = GetParam();
    const std::string path = std::string(GRUMWOLD_TEST_OUTPUT) + "/bad_" + bad.name + ".rec";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bad.text;
    }
    // truncate lengthens the file with a hole, so it reports gigabytes without the test writing
    // them. This has to follow the block above, which closes the stream.
    if (bad.sparseSize > 0) {
        ASSERT_EQ(truncate(path.c_str(), bad.sparseSize), 0);
    }
    // Six runs for each bad file: every program once with its replaying or drawing option and once
    // with --verify. All must name the same line, whichever way the file is read.
    std::vector<Program> programs = Programs();
    for (const Program& verifier : Verifiers()) programs.push_back(verifier);
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name + std::string(" ") + program.before.front());
        std::vector<std::string> args = program.before;
        args.push_back(path);
        const Ran ran = RunProgram(program.path, args);
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.out, "");
        EXPECT_TRUE(OneLine(ran.err)) << ran.err;
        const std::string names = std::string(program.name) + ": " + path + ", line " + std::to_string(bad.line) + ": ";
        EXPECT_EQ(ran.err.rfind(names, 0), 0u) << ran.err;
    }
    std::remove(path.c_str());
}

const std::string kHeader = "grumwold-recording 1 0.9 terminal\n";

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadRecordingFile,
    ::testing::Values(BadFile{"empty", "", 1}, BadFile{"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1},
                      BadFile{"newerFormat", "grumwold-recording 7 3.0 terminal\n10 end game\n", 1},
                      BadFile{"truncated", kHeader + "100 a\n200 \\x2", 3},
                      BadFile{"timesGoingBackwards", kHeader + "100 a\n200 b\n150 c\n300 end game\n", 4},
                      BadFile{"notAPcKey", kHeader + "100 \\x00\\xF0\n300 end game\n", 2},
                      BadFile{"gigabytes", kHeader, 1, 3LL << 30}),
    [](const auto& tested) { return std::string(tested.param.name); });

// --verify of the demo and of copies made to lie: the keys cut with the end
// line kept, a claim changed, a stop moved past the game's end.
struct VerifyCase {
    const char* name;
    // Makes the file to verify from the text of the demo. It is a function because the demo is
    // read only when the test runs.
    std::function<std::string(const std::string& demo)> made;
    int status;
    // Matched as a prefix: an entry that ends in a space leaves open the figure that follows.
    std::string says;  // the line after "FILE: "
};

// Copies the text line by line, asking keep about the line as it was before any change. An empty
// change copies the line as it stands. Each line written ends in a newline, even if the last one
// in the text had none.
std::string Lines(const std::string& text, const std::function<bool(const std::string&)>& keep,
                  const std::function<std::string(const std::string&)>& change = {}) {
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) {
        if (keep(line)) out += (change ? change(line) : line) + "\n";
    }
    return out;
}

// The time a key line starts with (0 for the first line).
unsigned long long TimeOf(const std::string& line) {
    // stoull stops at the first character that is not a digit, so the rest of the line does no
    // harm. A header starts with a letter and gives 0, which keeps it on the early side of any cut
    // by time.
    return line.empty() || line[0] < '0' || line[0] > '9' ? 0 : std::stoull(line);
}

// Times are in microseconds, so 40'000'000 is 40 s. The end line is left out of the match even
// though its time is later, so that a caller can drop the keys and keep the claim.
bool KeyAfter40s(const std::string& line) {
    return line.find(" end ") == std::string::npos && TimeOf(line) > 40'000'000;
}

// The demo as format 1 wrote it: the end line says only that the game ended it.
std::string AsFormat1(const std::string& demo) {
    return Lines(
        demo, [](const std::string&) { return true; },
        [](const std::string& line) {
            // 21 is the length of "grumwold-recording 3 ", so everything after the format number
            // is kept.
            if (line.rfind("grumwold-recording 3 ", 0) == 0) return "grumwold-recording 1 " + line.substr(21);
            const auto end = line.find(" end game");
            // 9 is the length of " end game"; the claims that follow it on the line are dropped.
            // Lines without it pass through unchanged.
            return end == std::string::npos ? line : line.substr(0, end + 9);
        });
}

// Changes the first match only. Text without a match comes back as it was, so a case built on it
// would then verify where a failure is expected.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The claims the altered copies are built from. VerifiedRun checks that the demo still holds them
// before it changes anything, so a demo recorded anew fails there with a clear cause.
const std::string kDemoEnd = "won level 2 from 1 lives 3 energy 3 bill 0 rewinds 0 slowed no grid ";

const std::vector<VerifyCase> kVerifyCases = {
    {"theDemo", [](const std::string& demo) { return demo; }, 0,
     "won, both levels, 3 lives, 82.8 s, no rewind, verified"},
    {"theDemoInFormat1", AsFormat1, 0, "won, both levels, 3 lives, 82.8 s, no rewind (nothing claimed)"},
    {"keysCutEndKeptFormat1",
     [](const std::string& demo) {
         // The format 1 end line claims only that the game ended, so the lie shows up as a
         // different ending: without its later keys the replay is lost in level 1.
         return Lines(AsFormat1(demo), [](const std::string& l) { return !KeyAfter40s(l); });
     },
     1, "does not verify: it says the game ended it at 82.8 s; the replay gives lost in level 1 at "},
    {"keysCutEndKept",
     [](const std::string& demo) { return Lines(demo, [](const std::string& l) { return !KeyAfter40s(l); }); }, 1,
     "does not verify: it says the game ended it at 82.8 s, outcome won, "},
    {"keysCutNoEnd",
     [](const std::string& demo) {
         // With the end line gone as well there is no claim to contradict, so the same missing
         // keys now give status 0 and "cut short".
         return Lines(demo,
                      [](const std::string& l) { return !KeyAfter40s(l) && l.find(" end ") == std::string::npos; });
     },
     0, "cut short in level 1, 39.4 s, no rewind (nothing claimed)"},
    {"livesChanged", [](const std::string& demo) { return Replaced(demo, " lives 3 ", " lives 2 "); }, 1,
     "does not verify: it says lives 2; the replay gives lives 3"},
    {"lastPictureChanged",
     [](const std::string& demo) { return demo.substr(0, demo.find(" grid ") + 6) + "0000000000000000\n"; }, 1,
     "does not verify: it says last picture 0000000000000000; the replay gives last picture "},
    {"stoppedInLevel2",
     [](const std::string& demo) {
         return Lines(demo,
                      [](const std::string& l) {
                          // Strictly before the stop: a key at 79'614'580 itself is dropped and
                          // the new end line takes its place at that time, reported as 79.6 s.
                          return l.find(" end ") == std::string::npos && TimeOf(l) < 79'614'580;
                      }) +
                "79614580 end stop rewinds 0 slowed no\n";  // a sync of the run: a key was taken there
     },
     0, "stopped in level 2, 79.6 s, no rewind, verified"},
    {"stoppedAfterTheGameEnded",
     [](const std::string& demo) {
         // All the keys stay, so the replay still wins at 82.8 s, and a stop claimed at 90.0 s
         // cannot have happened.
         return Lines(demo, [](const std::string& l) { return l.find(" end ") == std::string::npos; }) +
                "90000000 end stop rewinds 2 slowed yes\n";
     },
     1, "does not verify: it says stopped at 90.0 s; the replay gives won, both levels, 3 lives at 82.8 s"},
};

class VerifiedRun : public ::testing::TestWithParam<VerifyCase> {};

TEST_P(VerifiedRun, IsSaidInOneLineByEveryProgram) {
    const VerifyCase& c = GetParam();
    const std::string demo = Slurp(GRUMWOLD_DEMO_RECORDING);
    // Stops here if the demo has changed, since Replaced would then silently leave the copies
    // unaltered.
    ASSERT_NE(demo.find(kDemoEnd), std::string::npos) << demo;
    const std::string path = std::string(GRUMWOLD_TEST_OUTPUT) + "/verify_" + c.name + ".rec";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << c.made(demo);
    }
    for (const Program& program : Verifiers()) {
        SCOPED_TRACE(program.name);
        const Ran ran = RunProgram(program.path, {"--verify", path});
        EXPECT_EQ(ran.status, c.status);
        // A recording that does not verify is still an answer, so it goes to standard output with
        // status 1. Only a file that cannot be read as a recording is reported on standard error
        // with status 2.
        EXPECT_EQ(ran.err, "");
        EXPECT_TRUE(OneLine(ran.out)) << ran.out;
        EXPECT_EQ(ran.out.rfind(path + ": " + c.says, 0), 0u) << ran.out;
    }
    std::remove(path.c_str());
}

// The case names become test names, for which gtest accepts only letters, digits and underscores,
// each used once.
INSTANTIATE_TEST_SUITE_P(Files, VerifiedRun, ::testing::ValuesIn(kVerifyCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The renderer verifies several files in one go: a line each, the worst status.
TEST(Programs, TheRendererVerifiesEachFileGivenAndTheDemo) {
    const std::string good = std::string(GRUMWOLD_TEST_OUTPUT) + "/verify_good.rec";
    const std::string lying = std::string(GRUMWOLD_TEST_OUTPUT) + "/verify_lying.rec";
    const std::string missing = std::string(GRUMWOLD_TEST_OUTPUT) + "/verify_missing.rec";
    const std::string demo = Slurp(GRUMWOLD_DEMO_RECORDING);
    // The temporary stream is destroyed at the end of the statement, so the file is complete
    // before the program reads it.
    std::ofstream(good, std::ios::binary) << demo;
    std::ofstream(lying, std::ios::binary) << Replaced(demo, " energy 3 bill", " energy 1 bill");
    // The answers come in the order given, the demo first. The results 0, 0 and 1 make the whole
    // run 1.
    const Ran ran = RunProgram(GRUMWOLD_RENDER_EXECUTABLE, {"--verify", "--demo", good, lying});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.out, "the demo: won, both levels, 3 lives, 82.8 s, no rewind, verified\n" + good +
                           ": won, both levels, 3 lives, 82.8 s, no rewind, verified\n" + lying +
                           ": does not verify: it says energy 1; the replay gives energy 3\n");
    // The missing file is never created. Its failure raises the status to 2 but does not hold back
    // the answer for the good one.
    const Ran withMissing = RunProgram(GRUMWOLD_RENDER_EXECUTABLE, {"--verify", good, missing});
    EXPECT_EQ(withMissing.status, 2);
    EXPECT_EQ(withMissing.out, good + ": won, both levels, 3 lives, 82.8 s, no rewind, verified\n");
    EXPECT_EQ(withMissing.err, "grumwold-render: " + missing + ": cannot be opened: No such file or directory\n");
    // The renderer either verifies or draws: an output option beside --verify is refused, and
    // without --verify a second recording is one argument too many.
    const Ran drawing =
        RunProgram(GRUMWOLD_RENDER_EXECUTABLE, {"--verify", good, "--png", GRUMWOLD_TEST_OUTPUT "/x.png"});
    EXPECT_EQ(drawing.status, 2);
    const Ran twoToDraw = RunProgram(GRUMWOLD_RENDER_EXECUTABLE, {good, lying, "--png", GRUMWOLD_TEST_OUTPUT "/x.png"});
    EXPECT_EQ(twoToDraw.status, 2);
    EXPECT_NE(twoToDraw.err.find("unexpected argument"), std::string::npos) << twoToDraw.err;
    // --verify goes alone in the game's programs.
    const Ran mixed = RunProgram(GRUMWOLD_EXECUTABLE, {"--verify", good, "--demo"});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_NE(mixed.err.find("--verify goes alone"), std::string::npos) << mixed.err;
    std::remove(good.c_str());
    std::remove(lying.c_str());
}

TEST(Programs, ARecordingThatCannotBeWrittenIsSaidBeforeAnythingStarts) {
    for (const Program& program : Programs()) {
        if (std::string(program.name) == "grumwold-render") continue;  // it records nothing
        SCOPED_TRACE(program.name);
        // Status 1, since the command line itself is in order and it is the folder that does not
        // exist.
        const Ran ran = RunProgram(program.path, {"--record", "/nonexistent-dir/run.rec"});
        EXPECT_EQ(ran.status, 1);
        EXPECT_TRUE(OneLine(ran.err)) << ran.err;
        EXPECT_NE(ran.err.find("cannot write the recording to /nonexistent-dir/run.rec"), std::string::npos) << ran.err;
    }
}

TEST(Programs, AnEarlierRecordingIsNeverWrittenOverOrEmptied) {
    const std::string earlier = std::string(GRUMWOLD_TEST_OUTPUT) + "/earlier.rec";
    const std::string text = "grumwold-recording 2 0.9 terminal\n100 a\n200 end game\n";
    {
        std::ofstream out(earlier, std::ios::binary | std::ios::trunc);
        out << text;
    }
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // The second case shows that --force does not lift the ban on recording over the run being
    // replayed. The third names the same file by another spelling, so the comparison cannot be of
    // the path text alone. It also lacks --force, yet is told about the replay and not that the
    // file exists.
    const Case cases[] = {
        {{"--record", earlier}, earlier + " already exists (--force writes over it)"},
        {{"--replay", earlier, "--record", earlier, "--force"},
         earlier + " is the recording being replayed: record to another file"},
        {{"--replay", earlier, "--record", std::string(GRUMWOLD_TEST_OUTPUT) + "/./earlier.rec"},
         "is the recording being replayed"},
    };
    for (const Program& program : Programs()) {
        if (std::string(program.name) == "grumwold-render") continue;  // it records nothing
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.name) + " " + c.args.back());
            // Refused before the terminal or the display is asked for.
            const Ran ran = RunProgram(program.path, c.args);
            EXPECT_EQ(ran.status, 2);
            EXPECT_TRUE(OneLine(ran.err)) << ran.err;
            EXPECT_EQ(ran.err.rfind(std::string(program.name) + ": ", 0), 0u) << ran.err;
            EXPECT_NE(ran.err.find(c.says), std::string::npos) << ran.err;
            EXPECT_EQ(Slurp(earlier), text);
        }
        // Forced, it still keeps the earlier run when the game cannot start.
        const Ran forced = RunProgram(program.path, {"--record", earlier, "--force"});
        EXPECT_EQ(forced.status, 1) << forced.err;
        EXPECT_EQ(Slurp(earlier), text);
        // access gives 0 for a file that exists, so this asks that no .part file is left beside
        // the recording.
        EXPECT_NE(access((earlier + ".part").c_str(), F_OK), 0);
    }
    std::remove(earlier.c_str());
}

TEST(Programs, TheRendererKeepsItsInputAndWhatExistsAndDrawsWithinItsLimits) {
    const std::string dir = std::string(GRUMWOLD_TEST_OUTPUT) + "/render_limits";
    mkdir(dir.c_str(), 0755);
    const std::string run = dir + "/run.rec", cut = dir + "/cut.rec", endless = dir + "/endless.rec";
    const std::string earlier = dir + "/earlier.png", made = dir + "/made.png";
    // Run.rec is compared with this text after each case, so it serves both as the input and as
    // proof that the input was left alone. Its stop is at 3 s.
    const std::string won = "grumwold-recording 2 0.9 terminal\n100 2\n3000000 end stop\n";
    const auto put = [](const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    };
    put(run, won);
    // No end line: the last key, at 41,200,000 microseconds, is the 41.2 s of the message.
    put(cut, "grumwold-recording 2 0.9 terminal\n100 2\n41200000 y\n");
    // The largest number 64 bits can hold, as microseconds more than half a million years. It must
    // be refused by the limit on hours, not wrapped round to a short time.
    put(endless, "grumwold-recording 2 0.9 terminal\n18446744073709551615 end stop\n");
    put(earlier, "an earlier picture");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"itsInput", {run, "--gif", run}, 2, run + " is the recording to draw: --gif names another file"},
        {"oneFileTwice", {run, "--gif", made, "--cast", dir + "/./made.png"}, 2, "--gif and --cast name one file"},
        {"existing", {run, "--png", earlier}, 2, earlier + " already exists (--force writes over it)"},
        {"endless", {endless, "--png", made}, 2, "more than the 4.0 drawn (--max-hours raises the limit)"},
        {"cutShort", {cut, "--png", made}, 0, "the recording has no end line: replayed to its last key at 41.2 s"},
        {"notANumber", {run, "--png", made, "--max-hours", "0"}, 2, "--max-hours: '0' is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each run, so that finding it afterwards says something about this case
        // and not about one before it.
        std::remove(made.c_str());
        const Ran ran = RunProgram(GRUMWOLD_RENDER_EXECUTABLE, c.args);
        EXPECT_EQ(ran.status, c.status);
        EXPECT_TRUE(OneLine(ran.err)) << ran.err;
        EXPECT_NE(ran.err.find(c.says), std::string::npos) << ran.err;
        EXPECT_EQ(Slurp(run), won);
        EXPECT_EQ(Slurp(earlier), "an earlier picture");
        // The picture must exist exactly when the run succeeded: a refusal leaves no file behind.
        EXPECT_EQ(access(made.c_str(), F_OK) == 0, c.status == 0);
    }
    // A named pipe with no writer yet: the wait is said, and the recording
    // written later is drawn.
    const std::string pipe = dir + "/pipe.rec";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string waiting =
        "grumwold-render: " + pipe + " is a pipe that no program writes to yet: waiting (Ctrl+C ends)\n";
    // The thread uses the locals by reference, and destroying a std::thread that was not joined
    // ends the process. Nothing between here and the join may therefore leave the test early.
    std::thread writer([&] {
        // Written once the program says it waits (its standard error as RunProgram keeps it).
        const std::string err = std::string(GRUMWOLD_TEST_OUTPUT) + "/program." + std::to_string(getpid()) + ".err";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Waits for the whole message, since a shorter read may catch it half written. If the
        // program ends without it, RunProgram removes the file and the loop runs out at the
        // deadline.
        while (Slurp(err) != waiting && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Never waiting for a reader that has gone: a few hundred bytes fit the pipe.
        const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            EXPECT_EQ(write(fd, won.data(), won.size()), static_cast<ssize_t>(won.size()));
            // Closing the last writer gives the program its end of file, without which it could
            // not tell that the recording is complete.
            close(fd);
        }
    });
    const Ran piped = RunProgram(GRUMWOLD_RENDER_EXECUTABLE, {pipe, "--png", "/dev/null"});
    writer.join();
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err,
              "grumwold-render: " + pipe + " is a pipe that no program writes to yet: waiting (Ctrl+C ends)\n");
    std::remove(pipe.c_str());
    // A device holds nothing to lose: written as it is, without --force.
    const Ran device = RunProgram(GRUMWOLD_RENDER_EXECUTABLE, {run, "--png", "/dev/null"});
    EXPECT_EQ(device.status, 0) << device.err;
    // Forced, it writes over the earlier picture, whole.
    const Ran forced = RunProgram(GRUMWOLD_RENDER_EXECUTABLE, {run, "--png", earlier, "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    // The file held plain text before, so the opening bytes of a PNG show that it was replaced.
    EXPECT_EQ(Slurp(earlier).rfind("\x89PNG", 0), 0u);
    EXPECT_NE(access((earlier + ".part").c_str(), F_OK), 0);
    // The files go first because rmdir removes only an empty folder. Removing made.png does no
    // harm when the last case left none.
    for (const std::string& path : {run, cut, endless, earlier, made}) std::remove(path.c_str());
    rmdir(dir.c_str());
}

}  // namespace
}  // namespace grumwold
