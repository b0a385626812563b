/*
 * Compares and classifies paths by asking the file system rather than by their spelling. Two
 * existing files match by device and inode, two missing ones by resolved folder and name.
 * PipeWatch stands apart from these: it holds a pipe's descriptor from construction to
 * destruction.
 */
#include "platform/files/file_places.hpp"

#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/cli/command_line.hpp"

namespace grumwold {

namespace {

// The path with its folder made absolute and free of links ("" when the
// folder cannot be found).
std::string Resolved(const std::string& path) {
    // The name is kept as spelled because the file need not exist: "out/a" splits into "out" and
    // "a", "a" into "." and "a", "/a" into "/" and "a".
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char resolved[PATH_MAX];
    if (realpath(folder.c_str(), resolved) == nullptr) return {};
    return std::string(resolved) + "/" + name;
}

}  // namespace

bool SamePlace(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    const bool firstThere = stat(a.c_str(), &first) == 0, secondThere = stat(b.c_str(), &second) == 0;
    if (firstThere && secondThere) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    if (firstThere != secondThere) return false;
    const std::string resolvedA = Resolved(a);
    // Two folders that cannot be found both resolve to "", which must not count as a match.
    return !resolvedA.empty() && resolvedA == Resolved(b);
}

bool Exists(const std::string& path) {
    struct stat info {};
    // lstat looks at a link itself, so a link whose target is missing still counts as something
    // there.
    return lstat(path.c_str(), &info) == 0;
}

bool IsDeviceOrPipe(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 &&
           (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

PipeWatch::PipeWatch(const std::string& program, const std::string& path, std::FILE* err) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) return;
    // Opened without waiting, it tells whether anything comes soon: bytes, or
    // the end of a writer that has been and gone.
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return;
    pollfd ready{fd_, POLLIN, 0};
    // Zero means 200 ms went by with no event; data or a hang-up returns nonzero and prints
    // nothing.
    if (poll(&ready, 1, 200) == 0) {
        std::fprintf(err, "%s: %s is a pipe that no program writes to yet: waiting (Ctrl+C ends)\n", program.c_str(),
                     Shown(path).c_str());
        std::fflush(err);
    }
}

PipeWatch::~PipeWatch() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace grumwold
