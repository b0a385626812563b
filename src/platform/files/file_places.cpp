#include "platform/files/file_places.hpp"

#include <climits>
#include <cstdlib>

#include <sys/stat.h>

namespace grumwold {

namespace {

// The path with its folder made absolute and free of links ("" when the
// folder cannot be found).
std::string Resolved(const std::string& path) {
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
    return !resolvedA.empty() && resolvedA == Resolved(b);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

bool IsDeviceOrPipe(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 &&
           (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

}  // namespace grumwold
