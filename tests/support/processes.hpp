#pragma once
// Processes looked at from outside, through /proc: a process's children, its
// open descriptors, its group, whether it still runs.
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace grumwold::test {

inline std::string ProcFile(pid_t pid, const std::string& name) { return "/proc/" + std::to_string(pid) + "/" + name; }

// The children of every thread of the process.
inline std::vector<pid_t> ChildrenOf(pid_t pid) {
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(ProcFile(pid, "task"), error)) {
        std::ifstream list(task.path() / "children");
        for (pid_t child; list >> child;) children.push_back(child);
    }
    return children;
}

// Whether the process is there and has not ended (a zombie has).
inline bool StillRunning(pid_t pid) {
    std::ifstream stat(ProcFile(pid, "stat"));
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t name = line.rfind(')');  // the state follows the name in brackets
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] != 'Z' && line[name + 2] != 'X';
}

// The name it was started under (its first argument).
inline std::string StartedAs(pid_t pid) {
    std::ifstream file(ProcFile(pid, "cmdline"));
    std::string first;
    std::getline(file, first, '\0');
    return first;
}

// Each open descriptor and what it leads to.
inline std::map<int, std::string> DescriptorsOf(pid_t pid) {
    std::map<int, std::string> open;
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator(ProcFile(pid, "fd"), error)) {
        std::error_code unreadable;
        const auto target = std::filesystem::read_symlink(fd.path(), unreadable);
        if (!unreadable) open[std::stoi(fd.path().filename().string())] = target.string();
    }
    return open;
}

// A "Name:  value" line of its status, the value alone.
inline std::string StatusLine(pid_t pid, const std::string& name) {
    std::ifstream status(ProcFile(pid, "status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name + ":", 0) == 0) {
            std::istringstream value(line.substr(name.size() + 1));
            std::string word;
            value >> word;
            return word;
        }
    }
    return "";
}

// Whether a library whose file name holds `part` is mapped into the process.
inline bool MapsLibrary(pid_t pid, const std::string& part) {
    std::ifstream maps(ProcFile(pid, "maps"));
    for (std::string line; std::getline(maps, line);) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace grumwold::test
