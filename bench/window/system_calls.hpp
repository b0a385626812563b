#pragma once
// The system calls a running process makes over a stretch of time, every
// thread of it, counted by strace (-c -f) attached to it for that stretch.
#include <sys/types.h>

#include <functional>
#include <optional>

namespace grumwold::bench {

// The calls of process `pid` while `stretch` runs; nothing when strace is not
// there or cannot attach to it.
std::optional<long> SystemCallsDuring(pid_t pid, const std::function<void()>& stretch);

}  // namespace grumwold::bench
