#pragma once
// Where files are, as the programs compare them: two paths that name one file
// (the same file reached two ways, or a file not yet made, by its folder).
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

}  // namespace grumwold
