#include "support/process_figures.hpp"

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace grumwold::bench {

namespace {

std::string Proc(pid_t pid, const std::string& file) { return "/proc/" + std::to_string(pid) + "/" + file; }

// A number from a "Name:   value" line of a /proc status file, or -1.
long long StatusField(const std::string& path, const std::string& name) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, name.size() + 1, name + ":") == 0) return std::atoll(line.c_str() + name.size() + 1);
    return -1;
}

}  // namespace

double CpuSeconds(pid_t pid) {
    // The scheduler's own count of each thread's time on a core, in ns (finer
    // than the clock ticks of /proc/PID/stat, which a program that wakes only
    // for a moment 18 times a second would show as nothing).
    const std::string tasks = Proc(pid, "task");
    unsigned long long ns = 0;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
            unsigned long long task = 0;
            if (stat >> task) ns += task;
        }
        closedir(dir);
    }
    return static_cast<double>(ns) / 1e9;
}

long long WakeUps(pid_t pid) {
    const std::string tasks = Proc(pid, "task");
    long long total = 0;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            const long long n = StatusField(tasks + "/" + entry->d_name + "/status", "voluntary_ctxt_switches");
            if (n > 0) total += n;
        }
        closedir(dir);
    }
    return total;
}

double ResidentMiB(pid_t pid) {
    const long long kib = StatusField(Proc(pid, "status"), "VmRSS");
    return kib < 0 ? -1 : static_cast<double>(kib) / 1024.0;
}

double PeakResidentMiB(pid_t pid) {
    const long long kib = StatusField(Proc(pid, "status"), "VmHWM");
    return kib < 0 ? -1 : static_cast<double>(kib) / 1024.0;
}

int Threads(pid_t pid) { return static_cast<int>(StatusField(Proc(pid, "status"), "Threads")); }

Reading Read(pid_t pid) { return Reading{std::chrono::steady_clock::now(), CpuSeconds(pid), WakeUps(pid)}; }

Rates Between(const Reading& from, const Reading& to) {
    Rates r;
    r.seconds = std::chrono::duration<double>(to.at - from.at).count();
    if (r.seconds <= 0) return r;
    r.cpuPercent = 100.0 * (to.cpu - from.cpu) / r.seconds;
    r.wakeUpsPerSecond = static_cast<double>(to.wakeUps - from.wakeUps) / r.seconds;
    return r;
}

}  // namespace grumwold::bench
