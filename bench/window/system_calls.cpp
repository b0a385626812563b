/*
 * Counts another process's system calls by running strace as a child process. The parent gives it
 * time to attach, runs the caller's stretch itself, then interrupts the tracer. The summary passes
 * through a temporary file, which is parsed for its total and removed.
 */
#include "system_calls.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace grumwold::bench {

namespace {

// The calls of strace's summary: its last line is "100.00 seconds usecs/call
// calls [errors] total".
std::optional<long> TotalCalls(const std::string& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (line.find(" total") != std::string::npos) last = line;
    std::istringstream words(last);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    // The errors column is blank when no call failed, so there are five or six fields, with the
    // calls fourth either way: "100.00 0.002 5 400 total" gives 400.
    if (fields.size() < 5 || fields.back() != "total") return std::nullopt;
    try {
        return std::stol(fields[3]);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<long> SystemCallsDuring(pid_t pid, const std::function<void()>& stretch) {
    const std::string out =
        (std::filesystem::temp_directory_path() / ("window_bench_strace_" + std::to_string(getpid()))).string();
    const std::string target = std::to_string(pid);
    const pid_t tracer = fork();
    if (tracer < 0) return std::nullopt;
    if (tracer == 0) {
        // strace's own lines (attached, detached) are not the figures.
        if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(127);
        execlp("strace", "strace", "-c", "-f", "-p", target.c_str(), "-o", out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Attached to every thread before the stretch begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    // A tracer that has already exited could not start or attach, so the stretch is not run.
    if (waitpid(tracer, &status, WNOHANG) == tracer) return std::nullopt;
    stretch();
    kill(tracer, SIGINT);
    // On SIGINT strace detaches and writes its summary, so the file is read only after it has
    // exited.
    waitpid(tracer, &status, 0);
    const std::optional<long> calls = TotalCalls(out);
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    return calls;
}

}  // namespace grumwold::bench
