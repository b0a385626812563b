/*
 * Replays each target in turn and prints one verdict line for it, on out when it could be checked
 * and on err when not. A bad target does not stop the loop; the returned status is the worst one
 * met.
 */
#include "platform/files/verify_files.hpp"

#include <algorithm>

#include "platform/core/cli/command_line.hpp"
#include "platform/core/recordings/demo_recording.hpp"
#include "platform/core/recordings/run_check.hpp"
#include "platform/files/file_places.hpp"

namespace grumwold {

int VerifyRecordings(const std::string& program, const std::vector<VerifyTarget>& targets, std::FILE* out,
                     std::FILE* err) {
    int status = 0;
    for (const VerifyTarget& target : targets) {
        const std::string name = target.demo ? "the demo" : Shown(target.path);
        // The inner function ends the watch as soon as the reading is done, before the run is
        // checked.
        const RecordingRead read = [&] {
            const PipeWatch watch(program, target.demo ? std::string() : target.path, err);
            return target.demo ? ParseRecording(DemoRecordingText()) : ReadRecordingFile(target.path);
        }();
        if (!read.recording) {
            std::fprintf(err, "%s: %s\n", program.c_str(), DescribeProblem(name, read.problem).c_str());
            status = 2;
            continue;
        }
        const RunCheck check = CheckRun(*read.recording);
        if (check.verdict == RunVerdict::TooLong) {
            std::fprintf(err, "%s: %s: %s\n", program.c_str(), name.c_str(), CheckLine(check).c_str());
            status = 2;
            continue;
        }
        std::fprintf(out, "%s: %s\n", name.c_str(), CheckLine(check).c_str());
        // Raises 0 to 1 but keeps a 2 from an earlier target: after 2, max(2, 1) is still 2.
        if (check.verdict == RunVerdict::DoesNotVerify) status = std::max(status, 1);
    }
    std::fflush(out);
    return status;
}

}  // namespace grumwold
