#pragma once
// Figures of a running process read from /proc, counting every thread it has
// (SDL, the sound library and the X and OpenGL libraries start threads of their
// own, and each costs as much as the main one).
#include <sys/types.h>

#include <chrono>

namespace grumwold::bench {

// CPU time so far of every thread it has, in seconds.
double CpuSeconds(pid_t pid);
// Voluntary context switches of every thread so far: how often it went to
// sleep, so how often it was woken.
long long WakeUps(pid_t pid);
// Resident memory now (VmRSS) and at its peak (VmHWM), in MiB; -1 when gone.
double ResidentMiB(pid_t pid);
double PeakResidentMiB(pid_t pid);
// The number of threads now.
int Threads(pid_t pid);

// CPU and wake-ups over a stretch of time, from two readings.
struct Reading {
    std::chrono::steady_clock::time_point at;
    double cpu = 0;
    long long wakeUps = 0;
};
Reading Read(pid_t pid);
struct Rates {
    double seconds = 0;
    double cpuPercent = 0;  // of one core
    double wakeUpsPerSecond = 0;
};
Rates Between(const Reading& from, const Reading& to);

}  // namespace grumwold::bench
