#include "platform/files/output_file.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/command_line.hpp"

namespace grumwold {

std::string WriteWholeFile(const std::string& path, std::string_view bytes, bool force) {
    const std::string part = path + ".part";
    const auto cannot = [&](int error) { return "cannot write " + Shown(path) + ": " + std::strerror(error); };
    const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return Shown(part) + " is in the way (another program writing it, or one that stopped)";
        return cannot(errno);
    }
    int error = 0;
    for (std::size_t at = 0; at < bytes.size() && error == 0;) {
        const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n > 0) {
            at += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            error = errno;
        }
    }
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0) {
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
    unlink(part.c_str());
    if (error == EEXIST) return Shown(path) + " was made by another program meanwhile (--force writes over it)";
    return error == 0 ? std::string() : cannot(error);
}

}  // namespace grumwold
