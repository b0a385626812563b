#pragma once
// Where files are, as the programs compare them: two paths that name one file
// (the same file reached two ways, or a file not yet made, by its folder).
#include <cstdio>
#include <string>

namespace grumwold {

// Whether `a` and `b` are the same file: for two existing files the same
// file on the same device (a link, another spelling of the path); otherwise
// the same name in the same folder.
bool SamePlace(const std::string& a, const std::string& b);

// Whether something of any kind is at `path` (a file, a folder, a device).
bool Exists(const std::string& path);

// Whether `path` is a device or a pipe (/dev/stdout, a FIFO): written to as it
// is, with nothing there to lose.
bool IsDeviceOrPipe(const std::string& path);

// A recording read from a named pipe waits for a program to write to it:
// when none has within a moment, this says so on `err` ("program: FILE is a
// pipe that no program writes to yet: waiting (Ctrl+C ends)"), so that the
// wait is not taken for a hang. It holds the pipe open for reading while it
// lives, so that what a writer already put in it stays there for the reader.
class PipeWatch {
public:
    PipeWatch(const std::string& program, const std::string& path, std::FILE* err);
    ~PipeWatch();
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

private:
    int fd_ = -1;
};

}  // namespace grumwold
