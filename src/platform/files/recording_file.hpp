#pragma once
// A recording as the programs write it. The run goes into a new file beside
// the one asked for (FILE.part), each line reaching the disk as it is played,
// and the file is put in its place when the run ends: a run cut short (a
// kill, a crash) keeps every key in FILE.part, and whatever was at FILE stays
// until a run is there to take its place. An existing file is written over
// only when asked (--force); a device or a pipe is written to as it is. The
// part file is locked while the run is written, so a second program asked to
// record to the same file is refused.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/recordings/recording.hpp"

namespace grumwold {

class RecordingFile {
public:
    // The file, or why it cannot be written and the status to end with: 2
    // for what is refused (a file that would be written over, a recording in
    // progress, a run cut short left in FILE.part), 1 for a file the system
    // cannot write.
    struct Opened {
        std::unique_ptr<RecordingFile> file;
        std::string refusal;
        int status = 0;
    };
    static Opened Open(const std::string& path, bool force);

    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // Writes lines whole: on a failure nothing of them stays (the file so far
    // stays readable), and false; error() then says why.
    bool write(std::string_view lines);
    const std::string& error() const { return error_; }
    // The file keeps its first `length` bytes, the rest cut off (a run
    // rewound: the lines after the moment it went on from); the next write
    // goes after them. False for a device or a pipe, which cannot be cut
    // back, or when it fails (error() says why).
    bool cutBack(std::size_t length);

    // Where a run stopped now would stop: what a fatal signal writes as the
    // run's end (RescueRecording).
    void synced(SyncPoint at);
    // The run ends here by the program's own way: a signal no longer writes
    // the end line for it.
    void disarm();

    // Closes the file and puts it in place: what is worth saying about it, or
    // nothing. A file that never had a line is removed.
    std::string finish();

    // What a player names the file by, and where the run is while it is written.
    const std::string& path() const { return path_; }
    const std::string& partPath() const { return part_; }

private:
    RecordingFile() = default;

    std::string path_, part_;  // part_ empty: written at path_ itself (a device, a pipe)
    bool force_ = false;
    int fd_ = -1;
    unsigned long long written_ = 0;
    std::string error_;
    bool finished_ = false;
};

// For a handler of a signal that ends the program: the live recording gets
// its end line ("stop" at the last sync) and is put in place. Only
// async-signal-safe calls; does nothing without a recording or a second time.
void RescueRecording();

}  // namespace grumwold
