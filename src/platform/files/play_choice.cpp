/*
 * Finds and reads the keys file, reports its faults, lays the command line's keys over its own and
 * settles the starting pace. A fault in the file does not stop the run: the reading still supplies
 * keys to play with. The choice is refused only when the merged jump and stand keys clash, so that
 * check has to follow the merging.
 */
#include "platform/files/play_choice.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/core/pacing/slow_motion.hpp"

namespace grumwold {

namespace {

// Faults said one a line; past these, how many more there are.
constexpr std::size_t kFaultsSaid = 5;

// A missing file leaves both members empty, so it is treated just like an empty keys file.
struct FileText {
    std::string text;
    std::string problem;  // why the file could not be read; empty when it was, or is not there
};

FileText ReadWhole(const std::string& path) {
    FileText read;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (errno != ENOENT) read.problem = std::strerror(errno);
        return read;
    }
    // One byte more than a keys file may hold tells a file too large.
    read.text.resize(kKeysFileMostBytes + 1);
    file.read(read.text.data(), static_cast<std::streamsize>(read.text.size()));
    // A file shorter than the buffer sets eof and fail but not bad, so its normal end is not taken
    // for a read error.
    if (file.bad()) read.problem = "it cannot be read";
    // Cuts the buffer to the bytes really read, or the parser would be given the zero padding
    // after them.
    read.text.resize(static_cast<std::size_t>(file.gcount()));
    return read;
}

std::string Where(const std::string& path, const KeysFileFault& fault) {
    return Shown(path) + (fault.line > 0 ? ", line " + std::to_string(fault.line) : "");
}

}  // namespace

std::string KeysFilePath(const char* xdgConfigHome, const char* home) {
    // A null or empty value fails this test just as a relative one does, and HOME is held to the
    // same rule below. "/cfg" gives "/cfg/grumwold/keys".
    if (xdgConfigHome && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/grumwold/keys";
    if (home && home[0] == '/') return std::string(home) + "/.config/grumwold/keys";
    return std::string();
}

std::optional<PlayChoice> ChoosePlay(const std::string& program, const PlayOptions& options,
                                     const std::string& keysFile, std::FILE* err, int& refusedStatus) {
    PlayChoice choice;
    KeysFileReading reading;
    if (!keysFile.empty()) {
        const FileText file = ReadWhole(keysFile);
        if (!file.problem.empty()) {
            // Only a fault is added here; the reading's keys stay as they were constructed.
            reading.faults.push_back({0, file.problem, "the game's own keys are used"});
        } else {
            reading = ReadKeysFile(file.text);
        }
    }
    // With 7 faults, the first 5 are printed here and the line after the loop says 2 more.
    for (std::size_t i = 0; i < reading.faults.size() && i < kFaultsSaid; ++i) {
        const KeysFileFault& fault = reading.faults[i];
        std::fprintf(err, "%s: %s: %s; %s\n", program.c_str(), Where(keysFile, fault).c_str(), fault.why.c_str(),
                     fault.outcome.c_str());
    }
    if (reading.faults.size() > kFaultsSaid) {
        std::fprintf(err, "%s: %s: %zu more faults, each line left out\n", program.c_str(), Shown(keysFile).c_str(),
                     reading.faults.size() - kFaultsSaid);
    }
    if (!reading.faults.empty()) {
        const KeysFileFault& first = reading.faults.front();
        choice.keysFileFault =
            "keys file" + (first.line > 0 ? " line " + std::to_string(first.line) : std::string()) + ": " + first.why;
    }
    // The file's keys go in first so that the options can then be read over them.
    choice.keys = reading.keys;
    // The options were checked as they were read.
    if (!options.jumpKeys.empty()) ReadKeyList(options.jumpKeys, choice.keys.jump);
    if (!options.standKeys.empty()) ReadKeyList(options.standKeys, choice.keys.stand);
    if (const std::string clash = KeysClash(choice.keys); !clash.empty()) {
        // One option clashes with the other move's keys, the file's or the game's own.
        const bool jumpGiven = !options.jumpKeys.empty();
        const bool otherFromFile = jumpGiven ? reading.standGiven : reading.jumpGiven;
        // With only --jump-key given, this shows the stand keys, says whether the file set them,
        // and names --stand-key as the way out.
        const std::string other = std::string(jumpGiven ? "stand" : "jump") + " is " +
                                  DescribeKeyList(jumpGiven ? choice.keys.stand : choice.keys.jump) +
                                  (otherFromFile ? " by " + Shown(keysFile) : std::string(", the game's own")) + "; " +
                                  (jumpGiven ? "--stand-key" : "--jump-key") + " moves it";
        std::fprintf(err, "%s: %s: %s (%s)\n", program.c_str(), jumpGiven ? "--jump-key" : "--stand-key", clash.c_str(),
                     other.c_str());
        refusedStatus = 2;
        return std::nullopt;
    }
    // No slow option, or one that cannot be read as a pace, gives full pace.
    choice.pace = options.slow.empty() ? kFullPace : ReadSlowPace(options.slow).value_or(kFullPace);
    return choice;
}

}  // namespace grumwold
