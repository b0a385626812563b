#include "platform/files/recording_file.hpp"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/cli/command_line.hpp"

namespace grumwold {

namespace {

// What a signal handler needs to end the live recording, filled before it can
// need it. The last sync is kept in two slots, the one not being read written
// and then named, so that a signal never reads one half written.
struct Rescue {
    std::atomic<bool> armed{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> written{false};  // a line reached the file
    int fd = -1;
    bool force = false;
    bool inPlace = false;  // written at its path (a device, a pipe): nothing to rename
    SyncPoint slots[2];
    std::atomic<int> current{0};
    char part[PATH_MAX] = {};
    char path[PATH_MAX] = {};
};
Rescue rescue;

// Puts the part file at its path: over what is there only when forced, else
// by a link that fails if a file came there meanwhile. 0, or the error.
// Async-signal-safe.
int PutInPlace(const char* part, const char* path, bool force) {
    if (force) return rename(part, path) == 0 ? 0 : errno;
    if (link(part, path) == 0) {
        unlink(part);
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    // A file system without links (a FAT stick): the rename, once nothing is there.
    struct stat there {};
    if (lstat(path, &there) == 0) return EEXIST;
    return rename(part, path) == 0 ? 0 : errno;
}

// The digits of a number at `out`, returning the end. Async-signal-safe.
char* WriteNumber(char* out, unsigned long long value) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0) *out++ = digits[--count];
    return out;
}

// The whole of a write, through interruptions; false on a failure.
bool WriteAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool Copy(char (&to)[PATH_MAX], const std::string& from) {
    if (from.size() >= sizeof to) return false;
    std::memcpy(to, from.c_str(), from.size() + 1);
    return true;
}

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

RecordingFile::Opened RecordingFile::Open(const std::string& path, bool force) {
    std::unique_ptr<RecordingFile> file(new RecordingFile());
    file->path_ = path;
    file->force_ = force;
    const std::string shown = Shown(path);
    const auto cannot = [&](int error) {
        return Opened{nullptr, "cannot write the recording to " + shown + ": " + Reason(error), 1};
    };
    struct stat there {};
    if (stat(path.c_str(), &there) == 0) {
        if (S_ISDIR(there.st_mode)) return cannot(EISDIR);
        if (!S_ISREG(there.st_mode)) {
            // A device or a pipe holds no recording to lose: written as it is.
            // A pipe that nobody reads is said at once, not waited on.
            file->fd_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (file->fd_ < 0) {
                if (errno == ENXIO) return Opened{nullptr, shown + " is a pipe that no program reads", 1};
                return cannot(errno);
            }
            fcntl(file->fd_, F_SETFL, fcntl(file->fd_, F_GETFL) & ~O_NONBLOCK);
        } else if (!force) {
            return Opened{nullptr, shown + " already exists (--force writes over it)", 2};
        }
    } else if (errno != ENOENT) {
        return cannot(errno);
    }
    if (file->fd_ < 0) {
        file->part_ = path + ".part";
        const std::string part = Shown(file->part_);
        file->fd_ = open(file->part_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file->fd_ < 0 && errno == EEXIST) {
            // Left there by a run cut short, or being written by another
            // program: its lock tells which, and either way it is kept.
            const int other = open(file->part_.c_str(), O_RDONLY | O_CLOEXEC);
            const bool locked = other >= 0 && flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            if (other >= 0) close(other);
            file->part_.clear();
            if (locked) return Opened{nullptr, shown + " is being recorded by another program (into " + part + ")", 2};
            return Opened{nullptr, part + " holds a run cut short (--replay plays it; move or remove it to record)", 2};
        }
        if (file->fd_ < 0) {
            file->part_.clear();
            return cannot(errno);
        }
        flock(file->fd_, LOCK_EX | LOCK_NB);
    }
    rescue.fd = file->fd_;
    rescue.force = force;
    rescue.inPlace = file->part_.empty();
    rescue.failed = false;
    rescue.written = false;
    rescue.current = 0;
    rescue.slots[0] = SyncPoint{};
    // A path too long to keep is still ended by the program itself.
    rescue.armed = Copy(rescue.part, file->part_) && Copy(rescue.path, path);
    return Opened{std::move(file), {}, 0};
}

RecordingFile::~RecordingFile() { finish(); }

bool RecordingFile::write(std::string_view lines) {
    if (fd_ < 0) return false;
    if (WriteAll(fd_, lines.data(), lines.size())) {
        written_ += lines.size();
        rescue.written = true;
        return true;
    }
    const int error = errno == 0 ? EIO : errno;
    if (error_.empty()) error_ = Reason(error);
    rescue.failed = true;
    // A line written in part would make the file unreadable: it goes, and the
    // file ends with its last whole line (a run cut short there).
    if (!part_.empty() && ftruncate(fd_, static_cast<off_t>(written_)) != 0) {
        // Then the reader says which line is cut short.
    }
    return false;
}

bool RecordingFile::cutBack(std::size_t length) {
    if (fd_ < 0) return false;
    if (part_.empty()) {
        if (error_.empty()) error_ = "a device or a pipe cannot be cut back to a rewound run";
        return false;
    }
    if (length > written_) length = static_cast<std::size_t>(written_);
    // The lines kept are the same as before: a crash meanwhile leaves the
    // run up to there, as a run cut short.
    if (ftruncate(fd_, static_cast<off_t>(length)) != 0 || lseek(fd_, static_cast<off_t>(length), SEEK_SET) < 0) {
        if (error_.empty()) error_ = Reason(errno);
        rescue.failed = true;
        return false;
    }
    written_ = length;
    return true;
}

void RecordingFile::synced(SyncPoint at) {
    const int next = 1 - rescue.current.load(std::memory_order_relaxed);
    rescue.slots[next] = at;
    rescue.current.store(next, std::memory_order_release);
}

void RecordingFile::disarm() { rescue.armed = false; }

std::string RecordingFile::finish() {
    if (finished_) return {};
    finished_ = true;
    disarm();
    std::string said;
    if (!error_.empty()) said = "the recording " + Shown(path_) + " could not be written whole: " + error_;
    if (written_ == 0 && !part_.empty()) {
        // The game never started, or not a line could be written: nothing is
        // left behind, and nothing is written over.
        unlink(part_.c_str());
    } else if (!part_.empty()) {
        if (fsync(fd_) != 0 && said.empty())
            said = "the recording " + Shown(path_) + " could not be written whole: " + Reason(errno);
        if (const int error = PutInPlace(part_.c_str(), path_.c_str(), force_)) {
            said = error == EEXIST ? Shown(path_) + " was made by another program during the run: the run is kept in " +
                                         Shown(part_)
                                   : "the recording could not be put in place at " + Shown(path_) + " (" +
                                         Reason(error) + "): the run is kept in " + Shown(part_);
        }
    }
    close(fd_);  // the lock goes with it, once the file is in place
    fd_ = -1;
    return said;
}

void RescueRecording() {
    if (!rescue.armed.exchange(false)) return;
    if (!rescue.written) {
        // Not a line of a run to keep, and nothing to write over.
        if (!rescue.inPlace) unlink(rescue.part);
        return;
    }
    if (!rescue.failed) {
        const SyncPoint at = rescue.slots[rescue.current.load(std::memory_order_acquire)];
        char line[64];
        char* end = WriteNumber(line, at.at);
        if (at.step != 0) {
            *end++ = '+';
            end = WriteNumber(end, at.step);
        }
        static constexpr char kStop[] = " end stop\n";
        std::memcpy(end, kStop, sizeof kStop - 1);
        end += sizeof kStop - 1;
        WriteAll(rescue.fd, line, static_cast<std::size_t>(end - line));
    }
    fsync(rescue.fd);
    if (!rescue.inPlace) PutInPlace(rescue.part, rescue.path, rescue.force);
}

}  // namespace grumwold
