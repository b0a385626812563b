// What the tone output costs the game, measured from outside on a pseudo-terminal
// of 80 x 25 (TERM=xterm-256color, UTF-8).
//
//   sound_bench [seconds [program]]     (10 s, the game built beside it, by default)
//
// With sound off: time from start to the first picture of the title, the
// shared libraries mapped at that moment, and the peak memory (VmHWM) at the
// start screen; over five runs. With sound on, through SDL's disk driver
// writing to /dev/null at the pace of a sound card: wake-ups per second
// (voluntary context switches of every thread, from /proc) at the start screen
// once the title tune is over, in the game's own thread and in the others.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/process_figures.hpp"
#include "support/pty_game.hpp"

namespace {

using Clock = std::chrono::steady_clock;

using grumwold::bench::PeakResidentMiB;
using grumwold::bench::PtyGame;

// With the sound device: SDL's disk driver, writing to /dev/null at the pace of
// a sound card.
const std::vector<std::string> kSoundDevice = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"};

std::string Proc(pid_t pid, const std::string& file) { return "/proc/" + std::to_string(pid) + "/" + file; }

// A number from a "Name:   value" line of a /proc status file.
long StatusField(const std::string& path, const std::string& name) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, name.size() + 1, name + ":") == 0) return std::atol(line.c_str() + name.size() + 1);
    return -1;
}

// The shared libraries mapped into the process.
std::set<std::string> Libraries(pid_t pid) {
    std::ifstream maps(Proc(pid, "maps"));
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos) libraries.insert(path);
    }
    return libraries;
}

struct Switches {
    long own = 0;     // the game's own thread
    long others = 0;  // every other thread
    int threads = 0;
};

Switches VoluntarySwitches(pid_t pid) {
    Switches s;
    for (const auto& task : std::filesystem::directory_iterator(Proc(pid, "task"))) {
        const long n = StatusField(task.path().string() + "/status", "voluntary_ctxt_switches");
        if (n < 0) continue;
        ++s.threads;
        if (task.path().filename() == std::to_string(pid))
            s.own += n;
        else
            s.others += n;
    }
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const std::string program = argc > 2 ? argv[2] : GRUMWOLD_EXECUTABLE;

    // Sound off.
    std::vector<double> firstPicture, libraries, peakMiB;
    for (int run = 0; run < 5; ++run) {
        PtyGame game(program);
        if (!game.readUntil("Present...", std::chrono::seconds(10))) {
            std::fprintf(stderr, "the title never appeared\n");
            return 1;
        }
        firstPicture.push_back(std::chrono::duration<double, std::milli>(Clock::now() - game.started()).count());
        libraries.push_back(static_cast<double>(Libraries(game.pid()).size()));
        game.type("1n\r");
        if (!game.readUntil("VUB.TXT", std::chrono::seconds(60))) {
            std::fprintf(stderr, "the start screen never appeared\n");
            return 1;
        }
        peakMiB.push_back(PeakResidentMiB(game.pid()));
        game.stop();
    }
    std::printf(
        "sound off, median of 5 runs: first picture %.1f ms after start, %.0f shared libraries mapped then, "
        "peak memory at the start screen %.1f MiB\n",
        Median(firstPicture), Median(libraries), Median(peakMiB));

    // Sound on, at the start screen after the title tune.
    {
        PtyGame game(program, kSoundDevice);
        game.type("1y\r");
        if (!game.readUntil("VUB.TXT", std::chrono::seconds(90))) {
            std::fprintf(stderr, "the start screen never appeared\n");
            return 1;
        }
        game.readUntil("", std::chrono::seconds(3));  // the tune's last notes, and the device's rest
        const Switches before = VoluntarySwitches(game.pid());
        game.readUntil("", std::chrono::duration<double>(seconds));
        const Switches after = VoluntarySwitches(game.pid());
        std::printf(
            "sound on, start screen after the title tune, %.0f s: %.1f wake-ups/s in all, %.1f in the game's "
            "thread, %.1f in %d other thread(s); %zu shared libraries mapped\n",
            seconds, double(after.own + after.others - before.own - before.others) / seconds,
            double(after.own - before.own) / seconds, double(after.others - before.others) / seconds, after.threads - 1,
            Libraries(game.pid()).size());
        game.stop();
    }
    return 0;
}
