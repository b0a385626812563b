// How the game behaves on a real terminal, measured from outside: it runs on a
// pseudo-terminal of 80 x 25 (TERM=xterm-256color, UTF-8), is typed at through
// it, and its output is counted as it arrives.
//
//   terminal_bench [seconds] [program ...]
//
// seconds: the length of each measuring window (10 by default). The programs
// (the game built here by default) are measured one after the other in the
// same run, so that two builds can be set side by side; after them the same
// waiting figures of a plain ncurses program waiting in getch(), for
// reference.
//
// Figures: time from start to the first picture of the title; while waiting
// for a key at the sound prompt, the start screen and the first intro card:
// CPU time, wake-ups per second (voluntary context switches of all its
// threads) and system calls per second (counted by strace in a window of their
// own, as tracing adds wake-ups of its own), and at the start screen with sound
// on once the title tune is over; the time from a SPACE at the start
// screen to the first byte of the answer; CPU time, pace and bytes written
// while level 1 plays at multiplier 1 (frames counted by the hero's moves: each
// moving frame draws his "X" once), with its wake-ups, system calls, and the
// write and read calls per frame from /proc/PID/io; the peak memory at the
// start screen with sound off; the bytes per step of level 2's rock (each step
// draws its "O" once). Beside them, the getch() program's peak memory, and a
// plain ncurses program drawing the rock's step: its first picture, bytes per
// step and peak memory.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

struct Game {
    pid_t pid = -1;
    int master = -1;
    std::string output;  // everything written so far
    Clock::time_point started;
};

Game Start(const char* program) {
    Game game;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    game.started = Clock::now();
    game.pid = forkpty(&game.master, nullptr, nullptr, &size);
    if (game.pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (game.pid < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    return game;
}

// Reads what the game writes for up to `wait`, or until `text` has appeared
// after position `from`; whether it did.
bool ReadUntil(Game& game, const std::string& text, Seconds wait, std::size_t from = 0) {
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(wait);
    for (;;) {
        if (!text.empty() && game.output.find(text, from) != std::string::npos) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return text.empty();
        pollfd fd{game.master, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[65536];
        const ssize_t n = read(game.master, buffer, sizeof buffer);
        if (n <= 0) return false;
        game.output.append(buffer, static_cast<std::size_t>(n));
    }
}

void Type(Game& game, const std::string& keys) {
    [[maybe_unused]] const ssize_t n = write(game.master, keys.data(), keys.size());
}

// CPU time of the game so far, in seconds (the scheduler's count, in ns).
double CpuSeconds(const Game& game) {
    std::ifstream stat("/proc/" + std::to_string(game.pid) + "/schedstat");
    unsigned long long ns = 0;
    stat >> ns;
    return static_cast<double>(ns) / 1e9;
}

// Voluntary context switches of all the game's threads so far: how often it
// went to sleep, so how often it was woken.
long long WakeUps(const Game& game) {
    const std::string tasks = "/proc/" + std::to_string(game.pid) + "/task";
    long long total = 0;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream status(tasks + "/" + entry->d_name + "/status");
            std::string line;
            while (std::getline(status, line)) {
                if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::atoll(line.c_str() + 24);
            }
        }
        closedir(dir);
    }
    return total;
}

// System calls of the game during `window`, counted by strace attached for it
// alone; -1 when strace cannot be run. The game's output is read meanwhile.
long long SystemCalls(Game& game, Seconds window) {
    char log[] = "/tmp/terminal-bench-strace-XXXXXX";
    const int fd = mkstemp(log);
    if (fd < 0) return -1;
    close(fd);
    const pid_t tracer = fork();
    if (tracer == 0) {
        const std::string pid = std::to_string(game.pid);
        execlp("strace", "strace", "-f", "-c", "-q", "-o", log, "-p", pid.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ReadUntil(game, "", Seconds(0.3));  // attached
    ReadUntil(game, "", window);
    kill(tracer, SIGINT);
    int status = 0;
    waitpid(tracer, &status, 0);
    long long calls = -1;
    std::ifstream summary(log);
    std::string line;
    while (std::getline(summary, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string w; fields >> w;) words.push_back(w);
        if (words.size() >= 4 && words.back() == "total") calls = std::atoll(words[3].c_str());
    }
    unlink(log);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return -1;  // no strace
    return calls < 0 ? 0 : calls;                                    // strace prints no total when nothing was called
}

// A field of /proc/PID/io (syscr: read calls, syscw: write calls), or -1.
long long IoCount(const Game& game, const std::string& field) {
    std::ifstream io("/proc/" + std::to_string(game.pid) + "/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value) {
        if (name == field + ":") return value;
    }
    return -1;
}

// The peak resident memory of the program so far (VmHWM), in KiB.
long long PeakMemoryKib(const Game& game) {
    std::ifstream status("/proc/" + std::to_string(game.pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6);
    }
    return -1;
}

// CPU, wake-ups and system calls of a program waiting for a key.
void MeasureWaiting(Game& game, const char* where, Seconds window) {
    ReadUntil(game, "", Seconds(0.5));  // settle
    const double cpu0 = CpuSeconds(game);
    const long long wakes0 = WakeUps(game);
    const std::size_t bytes0 = game.output.size();
    ReadUntil(game, "", window);
    const double cpu = CpuSeconds(game) - cpu0;
    const double wakes = static_cast<double>(WakeUps(game) - wakes0) / window.count();
    const std::size_t bytes = game.output.size() - bytes0;
    const long long calls = SystemCalls(game, window);
    std::printf("  %-13s CPU %.2f%% of a core, %.1f wake-ups/s, ", where, 100.0 * cpu / window.count(), wakes);
    if (calls >= 0) {
        std::printf("%.1f system calls/s, ", static_cast<double>(calls) / window.count());
    } else {
        std::printf("system calls not counted (no strace), ");
    }
    std::printf("%zu bytes written\n", bytes);
}

void Stop(Game& game) {
    kill(game.pid, SIGTERM);
    ReadUntil(game, "", Seconds(0.3));
    waitpid(game.pid, nullptr, 0);
    close(game.master);
}

std::size_t Count(const std::string& text, char c, std::size_t from) {
    std::size_t n = 0;
    for (std::size_t i = from; i < text.size(); ++i) n += text[i] == c;
    return n;
}

// Milliseconds from typing `key` to the first byte the game writes after it.
double KeyAnswer(Game& game, const std::string& key) {
    ReadUntil(game, "", Seconds(0.5));  // nothing more is on its way
    const auto typed = Clock::now();
    Type(game, key);
    pollfd fd{game.master, POLLIN, 0};
    if (poll(&fd, 1, 10'000) <= 0) return -1;
    const double answer = std::chrono::duration<double, std::milli>(Clock::now() - typed).count();
    char buffer[65536];
    const ssize_t n = read(game.master, buffer, sizeof buffer);
    if (n > 0) game.output.append(buffer, static_cast<std::size_t>(n));
    return answer;
}

// The median time from start to the first picture of the title, in ms.
double FirstPicture(const char* program) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        Game game = Start(program);
        if (!ReadUntil(game, "Present...", Seconds(10))) return -1;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - game.started).count());
        Stop(game);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool MeasureGame(const char* program, Seconds window) {
    std::printf("%s\n", program);
    {
        const double firstPicture = FirstPicture(program);
        if (firstPicture < 0) {
            std::fprintf(stderr, "the title never appeared\n");
            return false;
        }
        std::printf("  first picture of the title: %.1f ms after start (median of 5)\n", firstPicture);
        Game game = Start(program);

        Type(game, "1");
        if (!ReadUntil(game, "Sound (Y/N)", Seconds(60))) return false;
        MeasureWaiting(game, "sound prompt:", window);
        // A letter typed at the prompt is echoed: the answer to each of a few,
        // each taken back with Backspace.
        std::vector<double> answers;
        for (int i = 0; i < 15; ++i) {
            answers.push_back(KeyAnswer(game, "x"));
            KeyAnswer(game, "\x7f");
        }
        std::sort(answers.begin(), answers.end());
        std::printf("  key answer at the sound prompt: median %.2f ms, at most %.2f ms (%zu keys)\n",
                    answers[answers.size() / 2], answers.back(), answers.size());
        Type(game, "n\r");
        if (!ReadUntil(game, "VUB.TXT", Seconds(60))) {
            std::fprintf(stderr, "the start screen never appeared\n");
            return false;
        }
        MeasureWaiting(game, "start screen:", window);
        std::printf("  peak memory at the start screen, sound off: %.1f MiB\n",
                    static_cast<double>(PeakMemoryKib(game)) / 1024.0);
        const std::size_t cardFrom = game.output.size();
        std::printf("  key answer at the start screen: %.2f ms\n", KeyAnswer(game, " "));
        if (!ReadUntil(game, "PLATFORM", Seconds(30), cardFrom)) return false;
        MeasureWaiting(game, "intro card:", window);
        Stop(game);
    }
    {
        // With sound on: the title tune first (about 19 s), then the wait.
        Game game = Start(program);
        Type(game, "1y\r");
        if (!ReadUntil(game, "VUB.TXT", Seconds(90))) return false;
        MeasureWaiting(game, "sound on, start screen after the tune:", window);
        Stop(game);
    }
    {
        Game game = Start(program);
        Type(game, "2n\r");
        if (!ReadUntil(game, "VUB.TXT", Seconds(60))) return false;
        Type(game, " ");
        if (!ReadUntil(game, "PLATFORM", Seconds(30))) return false;
        const std::size_t cardEnd = game.output.size();
        Type(game, " ");
        if (!ReadUntil(game, "MIKE'S", Seconds(30), cardEnd)) return false;
        ReadUntil(game, "", Seconds(0.2));
        const double cpu0 = CpuSeconds(game);
        const long long wakes0 = WakeUps(game);
        const long long reads0 = IoCount(game, "syscr"), writes0 = IoCount(game, "syscw");
        const std::size_t bytes0 = game.output.size();
        const auto t0 = Clock::now();
        const bool over = ReadUntil(game, "WHOOPS!", window, bytes0);
        const long long reads = IoCount(game, "syscr") - reads0, writes = IoCount(game, "syscw") - writes0;
        const double elapsed = Seconds(Clock::now() - t0).count();
        const double cpu = CpuSeconds(game) - cpu0;
        const double wakes = static_cast<double>(WakeUps(game) - wakes0) / elapsed;
        const std::size_t bytes = game.output.size() - bytes0;
        const std::size_t frames = Count(game.output, 'X', bytes0);
        std::printf("  level 1 at multiplier 1, %.1f s%s: CPU %.3f s = %.2f%% of a core, %.1f wake-ups/s\n", elapsed,
                    over ? " (ended in WHOOPS!)" : "", cpu, 100.0 * cpu / elapsed, wakes);
        std::printf(
            "  level 1 pace: %.1f frames/s drew the hero; output %zu bytes, %.0f bytes/s, %.1f bytes per frame\n",
            static_cast<double>(frames) / elapsed, bytes, static_cast<double>(bytes) / elapsed,
            frames ? static_cast<double>(bytes) / static_cast<double>(frames) : 0.0);
        if (frames > 0 && reads0 >= 0) {
            std::printf("  level 1 calls per frame (/proc/PID/io): %.2f write calls, %.2f read calls\n",
                        static_cast<double>(writes) / static_cast<double>(frames),
                        static_cast<double>(reads) / static_cast<double>(frames));
        }
        if (!over) {
            // Traced, the game runs slower: the calls are given per frame drawn meanwhile.
            const std::size_t from = game.output.size();
            const long long calls = SystemCalls(game, Seconds(2));
            const std::size_t traced = Count(game.output, 'X', from);
            if (calls >= 0 && traced > 0) {
                std::printf("  level 1 system calls: %.1f per frame (traced)\n",
                            static_cast<double>(calls) / static_cast<double>(traced));
            }
        }
        Stop(game);
    }
    {
        // Level 2 by the password at the fastest pace: the rock rolls at the
        // standing hero until the lives are gone. Each step draws the rock's "O" once.
        Game game = Start(program);
        // Single words to look for: curses may skip a blank that is already on the screen.
        Type(game, "1n\r");
        if (!ReadUntil(game, "VUB.TXT", Seconds(60))) return false;
        Type(game, "p");
        if (!ReadUntil(game, "password", Seconds(30))) return false;
        Type(game, "GLOP\r");
        if (!ReadUntil(game, "LEVEL", Seconds(30))) return false;
        Type(game, " ");
        if (!ReadUntil(game, "BILL", Seconds(30))) return false;
        const std::size_t cardEnd = game.output.size();
        Type(game, " ");
        if (!ReadUntil(game, "ENERGY", Seconds(30), cardEnd)) {
            std::fprintf(stderr, "level 2 never began\n");
            return false;
        }
        ReadUntil(game, "", Seconds(0.2));
        const std::size_t bytes0 = game.output.size();
        ReadUntil(game, "WHOOPS!", window, bytes0);
        const std::size_t steps = Count(game.output, 'O', bytes0);
        std::printf("  level 2 rock: %zu steps, %.1f bytes per step (hits and lives lost included)\n", steps,
                    steps ? static_cast<double>(game.output.size() - bytes0) / static_cast<double>(steps) : 0.0);
        Stop(game);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const Seconds window(argc > 1 ? std::atof(argv[1]) : 10.0);
    std::vector<const char*> programs(argv + (argc > 1 ? 2 : 1), argv + argc);
    if (programs.empty()) programs.push_back(GRUMWOLD_EXECUTABLE);
    for (const char* program : programs) {
        if (!MeasureGame(program, window)) return 1;
    }
    // For reference: a plain ncurses program showing a screen and waiting in getch().
    std::printf("%s\n", GETCH_REFERENCE);
    Game reference = Start(GETCH_REFERENCE);
    if (!ReadUntil(reference, "waiting", Seconds(10))) return 1;
    MeasureWaiting(reference, "in getch():", window);
    std::printf("  peak memory: %.1f MiB\n", static_cast<double>(PeakMemoryKib(reference)) / 1024.0);
    Stop(reference);

    // And the same program drawing a rock step of level 2 through curses.
    std::printf("%s\n", ROCK_REFERENCE);
    Game rock = Start(ROCK_REFERENCE);
    if (!ReadUntil(rock, "rolling", Seconds(10))) return 1;
    std::printf("  first picture: %.1f ms after start\n",
                std::chrono::duration<double, std::milli>(Clock::now() - rock.started).count());
    const std::size_t rockFrom = rock.output.size();
    ReadUntil(rock, "", std::min(window, Seconds(5)));
    const std::size_t rockSteps = Count(rock.output, 'O', rockFrom);
    std::printf("  rock: %zu steps, %.1f bytes per step; peak memory %.1f MiB\n", rockSteps,
                rockSteps ? static_cast<double>(rock.output.size() - rockFrom) / static_cast<double>(rockSteps) : 0.0,
                static_cast<double>(PeakMemoryKib(rock)) / 1024.0);
    Stop(rock);
    return 0;
}
