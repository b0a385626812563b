#include "platform/terminal/session.hpp"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace grumwold {

void EnsureStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free number is this one, as the ones below are open.
        const int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) ::close(opened);
    }
}

}  // namespace grumwold
