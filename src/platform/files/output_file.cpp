/*
 * Writes the bytes to a part file beside the target and gives it the final name only after write,
 * fsync and close have all succeeded, so a failure before that leaves an existing target as it
 * was. The first error is kept and stops the placing. Devices and pipes take a shorter path and
 * are written directly.
 */
#include "platform/files/output_file.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/cli/command_line.hpp"
#include "platform/files/file_places.hpp"

namespace grumwold {

namespace {

// The whole of `bytes` into `fd`: 0, or the error.
int WriteAll(int fd, std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        // A write may take only some of the bytes, so each pass goes on from `at`. An interrupted
        // write is tried again, and one that takes nothing is reported as EIO, or the loop would
        // never end.
        const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n > 0) {
            at += static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            return n == 0 ? EIO : errno;
        }
    }
    return 0;
}

}  // namespace

std::string WriteWholeFile(const std::string& path, std::string_view bytes, bool force) {
    const auto cannot = [&](int error) { return "cannot write " + Shown(path) + ": " + std::strerror(error); };
    if (IsDeviceOrPipe(path)) {
        // Standard output, a pipe: written as it is.
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return cannot(errno);
        int error = WriteAll(fd, bytes);
        if (close(fd) != 0 && error == 0) error = errno;
        return error == 0 ? std::string() : cannot(error);
    }
    const std::string part = path + ".part";
    // O_EXCL makes the open fail if the part file exists, so another program's part file is never
    // truncated.
    const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return Shown(part) + " is in the way (another program writing it, or one that stopped)";
        return cannot(errno);
    }
    int error = WriteAll(fd, bytes);
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0) {
        // A rename replaces whatever is at the path, while a link fails with EEXIST when something
        // is there.
        if (force) {
            if (rename(part.c_str(), path.c_str()) != 0) error = errno;
        } else if (link(part.c_str(), path.c_str()) != 0) {
            error = errno;
            // A file system without links (a FAT stick): the rename, once nothing is there.
            struct stat there {};
            if (error != EEXIST && lstat(path.c_str(), &there) != 0) {
                error = rename(part.c_str(), path.c_str()) == 0 ? 0 : errno;
            }
        }
    }
    // After a link this removes the second name, after an error the leftover part file; after a
    // rename there is nothing to remove and the failure is ignored.
    unlink(part.c_str());
    if (error == EEXIST) return Shown(path) + " was made by another program meanwhile (--force writes over it)";
    return error == 0 ? std::string() : cannot(error);
}

}  // namespace grumwold
