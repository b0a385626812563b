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
// on once the title tune is over, with the libraries mapped and the memory
// before the tune, 2 s into it (with the processes it started to play it) and
// 3 s after it; the time from a SPACE at the start
// screen to the first byte of the answer; CPU time, pace and bytes written
// while level 1 plays at multiplier 1, with its wake-ups and system calls per
// frame, and the write and read calls per frame from /proc/PID/io; the peak
// memory at the
// start screen with sound off; the bytes per step of level 2's rock (each step
// draws its "O" once). Beside them, the getch() program's peak memory, and a
// plain ncurses program drawing the rock's step: its first picture, bytes per
// step and peak memory.
//
// A frame is a picture that reached the terminal, counted from outside the
// game: the output is parted into bursts wherever the line stayed quiet for
// at least 5 ms (a picture is written at once; a frame of level 1 at
// multiplier 1 lasts about 50-55 ms on the game's clock), and a burst counts
// when, played through a terminal emulator (libvterm), it changes a character
// or a colour on the screen. Beside it, for a cross-check, the pictures a
// second that the pace promises (18 to 20) and the frames that moved the hero
// (each draws his "X" once: fewer, since he stands still in some).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/goals.hpp"
#include "support/process_figures.hpp"
#include "support/pty_game.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

using grumwold::bench::AtMost;
using grumwold::bench::CpuSeconds;
using grumwold::bench::Figure;
using grumwold::bench::PeakResidentMiB;
using grumwold::bench::ResidentMiB;
using grumwold::bench::WakeUps;
using Game = grumwold::bench::PtyGame;

// Whether a tracer is attached to the process (TracerPid in its status).
bool Traced(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("TracerPid:", 0) == 0) return std::atol(line.c_str() + 10) != 0;
    }
    return false;
}

// System calls of the game during `window`, counted by strace attached for it
// alone (calls -1 when strace cannot be run), and the part of the output
// written meanwhile: from once strace is attached until it is told to stop.
struct SystemCallCount {
    long long calls = -1;
    std::size_t from = 0;
    std::size_t to = 0;
};

SystemCallCount SystemCalls(Game& game, Seconds window) {
    SystemCallCount count;
    char log[] = "/tmp/terminal-bench-strace-XXXXXX";
    const int fd = mkstemp(log);
    if (fd < 0) return count;
    close(fd);
    const pid_t tracer = fork();
    if (tracer == 0) {
        const std::string pid = std::to_string(game.pid());
        execlp("strace", "strace", "-f", "-c", "-q", "-o", log, "-p", pid.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto attachBy = Clock::now() + Seconds(5);
    while (!Traced(game.pid()) && Clock::now() < attachBy && waitpid(tracer, nullptr, WNOHANG) == 0) {
        game.readUntil("", Seconds(0.001));
    }
    count.from = game.output().size();
    game.readUntil("", window);
    count.to = game.output().size();
    kill(tracer, SIGINT);
    int status = 0;
    waitpid(tracer, &status, 0);
    std::ifstream summary(log);
    std::string line;
    while (std::getline(summary, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string w; fields >> w;) words.push_back(w);
        if (words.size() >= 4 && words.back() == "total") count.calls = std::atoll(words[3].c_str());
    }
    unlink(log);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {  // no strace
        count.calls = -1;
    } else if (count.calls < 0) {
        count.calls = 0;  // strace prints no total when nothing was called
    }
    return count;
}

// A field of /proc/PID/io (syscr: read calls, syscw: write calls), or -1.
long long IoCount(const Game& game, const std::string& field) {
    std::ifstream io("/proc/" + std::to_string(game.pid()) + "/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value) {
        if (name == field + ":") return value;
    }
    return -1;
}

// CPU, wake-ups and system calls of a program waiting for a key.
void MeasureWaiting(Game& game, const char* where, Seconds window) {
    game.readUntil("", Seconds(0.5));  // settle
    const double cpu0 = CpuSeconds(game.pid());
    const long long wakes0 = WakeUps(game.pid());
    const std::size_t bytes0 = game.output().size();
    game.readUntil("", window);
    const double cpu = CpuSeconds(game.pid()) - cpu0;
    const double wakes = static_cast<double>(WakeUps(game.pid()) - wakes0) / window.count();
    const std::size_t bytes = game.output().size() - bytes0;
    const long long calls = SystemCalls(game, window).calls;
    std::printf("  %-13s CPU %.2f%% of a core, %.1f wake-ups/s, ", where, 100.0 * cpu / window.count(), wakes);
    if (calls >= 0) {
        std::printf("%.1f system calls/s, ", static_cast<double>(calls) / window.count());
    } else {
        std::printf("system calls not counted (no strace), ");
    }
    std::printf("%zu bytes written\n", bytes);
}

// The shared libraries mapped into the process (each file once).
int MappedLibraries(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string file = line.substr(slash);
        if (file.find(".so") == std::string::npos) continue;
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    return static_cast<int>(files.size());
}

// The processes it started that are still there.
std::vector<pid_t> Children(pid_t pid) {
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; list >> child;) children.push_back(child);
    return children;
}

// The peak of resident memory over `window` from now, in MiB: the peak is
// set back to what is resident (clear_refs) first. -1 when it cannot be.
double PeakResidentOver(Game& game, Seconds window) {
    std::ofstream clear("/proc/" + std::to_string(game.pid()) + "/clear_refs");
    if (!(clear << "5" << std::flush)) return -1;
    game.readUntil("", window);
    return PeakResidentMiB(game.pid());
}

// What a terminal of 80 x 25 shows, for telling whether a burst of output
// changed it.
class Emulator {
public:
    Emulator() : vt_(vterm_new(25, 80)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(screen_, 1);
    }
    ~Emulator() { vterm_free(vt_); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void write(const std::string& bytes, std::size_t from, std::size_t to) {
        if (to > from) vterm_input_write(vt_, bytes.data() + from, to - from);
    }

    // A character and its colours for each cell.
    std::vector<std::uint32_t> cells() const {
        std::vector<std::uint32_t> shown;
        shown.reserve(25 * 80 * 3);
        for (int row = 0; row < 25; ++row)
            for (int col = 0; col < 80; ++col) {
                VTermScreenCell cell{};
                vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
                shown.push_back(cell.chars[0]);
                shown.push_back(Rgb(cell.fg));
                shown.push_back(Rgb(cell.bg) ^ (cell.attrs.reverse ? 1u << 24 : 0u));
            }
        return shown;
    }

private:
    std::uint32_t Rgb(VTermColor colour) const {
        vterm_screen_convert_color_to_rgb(screen_, &colour);
        return static_cast<std::uint32_t>(colour.rgb.red) << 16 | static_cast<std::uint32_t>(colour.rgb.green) << 8 |
               colour.rgb.blue;
    }

    VTerm* vt_;
    VTermScreen* screen_ = nullptr;
};

constexpr auto kQuietBetweenPictures = std::chrono::milliseconds(5);

struct Pictures {
    std::size_t bursts = 0;  // parts of the output between quiet spells
    std::size_t shown = 0;   // those that changed the screen: the frames
};

// The pictures among what the game wrote between output positions `from` and `to`.
Pictures PicturesBetween(const Game& game, std::size_t from, std::size_t to) {
    const std::string& output = game.output();
    Emulator terminal;
    terminal.write(output, 0, from);  // the screen as it stood
    std::vector<std::uint32_t> before = terminal.cells();
    Pictures pictures;
    const auto& arrivals = game.arrivals();
    std::size_t start = from;
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
        if (arrivals[i].end <= from) continue;
        if (arrivals[i].end > to) break;
        const bool last = i + 1 == arrivals.size() || arrivals[i + 1].at - arrivals[i].at >= kQuietBetweenPictures;
        if (!last) continue;
        terminal.write(output, start, arrivals[i].end);
        start = arrivals[i].end;
        ++pictures.bursts;
        std::vector<std::uint32_t> after = terminal.cells();
        if (after != before) ++pictures.shown;
        before = std::move(after);
    }
    return pictures;
}

std::size_t Count(const std::string& text, char c, std::size_t from) {
    std::size_t n = 0;
    for (std::size_t i = from; i < text.size(); ++i) n += text[i] == c;
    return n;
}

// The median time from start to the first picture of the title, in ms.
double FirstPicture(const char* program) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        Game game(program);
        if (!game.readUntil("Present...", Seconds(10))) return -1;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - game.started()).count());
        game.stop();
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
        Game game(program);

        game.type("1");
        if (!game.readUntil("Sound (Y/N)", Seconds(60))) return false;
        MeasureWaiting(game, "sound prompt:", window);
        // A letter typed at the prompt is echoed: the answer to each of a few,
        // each taken back with Backspace.
        std::vector<double> answers;
        for (int i = 0; i < 15; ++i) {
            answers.push_back(game.keyAnswerMs("x"));
            game.keyAnswerMs("\x7f");
        }
        std::sort(answers.begin(), answers.end());
        std::printf("  key answer at the sound prompt: median %.2f ms, at most %.2f ms (%zu keys)\n",
                    answers[answers.size() / 2], answers.back(), answers.size());
        game.type("n\r");
        if (!game.readUntil("VUB.TXT", Seconds(60))) {
            std::fprintf(stderr, "the start screen never appeared\n");
            return false;
        }
        MeasureWaiting(game, "start screen:", window);
        std::printf("  peak memory at the start screen, sound off: %.1f MiB\n", PeakResidentMiB(game.pid()));
        const std::size_t cardFrom = game.output().size();
        std::printf("  key answer at the start screen: %.2f ms\n", game.keyAnswerMs(" "));
        if (!game.readUntil("PLATFORM", Seconds(30), cardFrom)) return false;
        MeasureWaiting(game, "intro card:", window);
        game.stop();
    }
    {
        // With sound on: the title tune first (about 19 s), then the wait.
        Game game(program);
        game.type("1");
        if (!game.readUntil("Sound (Y/N)", Seconds(60))) return false;
        game.readUntil("", Seconds(0.5));
        const int librariesBefore = MappedLibraries(game.pid());
        const double residentBefore = ResidentMiB(game.pid());
        const double peakBefore = PeakResidentOver(game, Seconds(1));
        game.type("y\r");
        // Two seconds into the tune: the game, and whatever it started to play it.
        game.readUntil("", Seconds(2));
        const int librariesDuring = MappedLibraries(game.pid());
        double othersDuring = 0;
        int others = 0;
        for (const pid_t child : Children(game.pid())) {
            othersDuring += ResidentMiB(child);
            ++others;
        }
        if (!game.readUntil("VUB.TXT", Seconds(90))) return false;
        const double peakDuring = PeakResidentMiB(game.pid());  // since the clearing before the tune
        // The device rests a second after the tune's last tone.
        game.readUntil("", Seconds(3));
        const int librariesAfter = MappedLibraries(game.pid());
        const int childrenAfter = static_cast<int>(Children(game.pid()).size());
        Figure("libraries mapped before the tune", librariesBefore, "", std::nullopt, 0);
        Figure("libraries mapped 2 s into the tune", librariesDuring, "", std::nullopt, 0);
        Figure("libraries mapped 3 s after the tune", librariesAfter, "", AtMost(librariesBefore), 0);
        std::printf("  processes it started, 2 s into the tune: %d, their resident memory %.1f MiB\n", others,
                    othersDuring);
        Figure("processes it started, 3 s after the tune", childrenAfter, "", AtMost(0), 0);
        Figure("resident memory before the tune", residentBefore, "MiB", std::nullopt, 1);
        Figure("resident memory 3 s after the tune", ResidentMiB(game.pid()), "MiB", AtMost(residentBefore + 0.5), 1);
        Figure("peak memory from 1 s before the tune to its end", peakDuring, "MiB", std::nullopt, 1);
        Figure("peak memory over 1 s before the tune", peakBefore, "MiB", std::nullopt, 1);
        Figure("peak memory over 1 s from 3 s after the tune", PeakResidentOver(game, Seconds(1)), "MiB",
               AtMost(peakBefore + 0.5), 1);
        MeasureWaiting(game, "sound on, start screen after the tune:", window);
        game.stop();
    }
    {
        Game game(program);
        game.type("2n\r");
        if (!game.readUntil("VUB.TXT", Seconds(60))) return false;
        game.type(" ");
        if (!game.readUntil("PLATFORM", Seconds(30))) return false;
        const std::size_t cardEnd = game.output().size();
        game.type(" ");
        if (!game.readUntil("MIKE'S", Seconds(30), cardEnd)) return false;
        game.readUntil("", Seconds(0.2));
        const double cpu0 = CpuSeconds(game.pid());
        const long long wakes0 = WakeUps(game.pid());
        const long long reads0 = IoCount(game, "syscr"), writes0 = IoCount(game, "syscw");
        const std::size_t bytes0 = game.output().size();
        const auto t0 = Clock::now();
        const bool over = game.readUntil("WHOOPS!", window, bytes0);
        const long long reads = IoCount(game, "syscr") - reads0, writes = IoCount(game, "syscw") - writes0;
        const double elapsed = Seconds(Clock::now() - t0).count();
        const double cpu = CpuSeconds(game.pid()) - cpu0;
        const double wakes = static_cast<double>(WakeUps(game.pid()) - wakes0) / elapsed;
        const std::size_t bytes = game.output().size() - bytes0;
        const Pictures pictures = PicturesBetween(game, bytes0, game.output().size());
        const std::size_t frames = pictures.shown;
        std::printf("  level 1 at multiplier 1, %.1f s%s: CPU %.3f s = %.2f%% of a core, %.1f wake-ups/s\n", elapsed,
                    over ? " (ended in WHOOPS!)" : "", cpu, 100.0 * cpu / elapsed, wakes);
        std::printf(
            "  level 1 pace: %.1f pictures/s reached the terminal (frames of about 50-55 ms on the game's clock: 18 to "
            "20), %zu bursts "
            "of output changed nothing; %.1f frames/s moved the hero\n",
            static_cast<double>(frames) / elapsed, pictures.bursts - pictures.shown,
            static_cast<double>(Count(game.output(), 'X', bytes0)) / elapsed);
        std::printf("  level 1 output: %zu bytes, %.0f bytes/s, %.1f bytes per frame\n", bytes,
                    static_cast<double>(bytes) / elapsed,
                    frames ? static_cast<double>(bytes) / static_cast<double>(frames) : 0.0);
        if (frames > 0) {
            Figure("level 1 wake-ups per frame",
                   static_cast<double>(WakeUps(game.pid()) - wakes0) / static_cast<double>(frames), "", AtMost(1.1));
        }
        if (frames > 0 && reads0 >= 0) {
            std::printf("  level 1 calls per frame (/proc/PID/io): %.2f write calls, %.2f read calls\n",
                        static_cast<double>(writes) / static_cast<double>(frames),
                        static_cast<double>(reads) / static_cast<double>(frames));
        }
        if (!over) {
            // Traced, the game runs slower: the calls are given per frame drawn meanwhile.
            const SystemCallCount traced = SystemCalls(game, Seconds(3));
            const std::size_t tracedFrames = PicturesBetween(game, traced.from, traced.to).shown;
            if (traced.calls >= 0 && tracedFrames > 0) {
                Figure("level 1 system calls per frame (traced)",
                       static_cast<double>(traced.calls) / static_cast<double>(tracedFrames), "", AtMost(2.1), 2);
                std::printf("  (%lld system calls over %zu frames)\n", traced.calls, tracedFrames);
            }
        }
        game.stop();
    }
    {
        // Level 2 by the password at the fastest pace: the rock rolls at the
        // standing hero until the lives are gone. Each step draws the rock's "O" once.
        Game game(program);
        // Single words to look for: curses may skip a blank that is already on the screen.
        game.type("1n\r");
        if (!game.readUntil("VUB.TXT", Seconds(60))) return false;
        game.type("p");
        if (!game.readUntil("password", Seconds(30))) return false;
        game.type("GLOP\r");
        if (!game.readUntil("LEVEL", Seconds(30))) return false;
        game.type(" ");
        if (!game.readUntil("BILL", Seconds(30))) return false;
        const std::size_t cardEnd = game.output().size();
        game.type(" ");
        if (!game.readUntil("ENERGY", Seconds(30), cardEnd)) {
            std::fprintf(stderr, "level 2 never began\n");
            return false;
        }
        game.readUntil("", Seconds(0.2));
        const std::size_t bytes0 = game.output().size();
        game.readUntil("WHOOPS!", window, bytes0);
        const std::size_t steps = Count(game.output(), 'O', bytes0);
        std::printf("  level 2 rock: %zu steps, %.1f bytes per step (hits and lives lost included)\n", steps,
                    steps ? static_cast<double>(game.output().size() - bytes0) / static_cast<double>(steps) : 0.0);
        game.stop();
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
    Game reference(GETCH_REFERENCE);
    if (!reference.readUntil("waiting", Seconds(10))) return 1;
    MeasureWaiting(reference, "in getch():", window);
    std::printf("  peak memory: %.1f MiB\n", PeakResidentMiB(reference.pid()));
    reference.stop();

    // And the same program drawing a rock step of level 2 through curses.
    std::printf("%s\n", ROCK_REFERENCE);
    Game rock(ROCK_REFERENCE);
    if (!rock.readUntil("rolling", Seconds(10))) return 1;
    std::printf("  first picture: %.1f ms after start\n",
                std::chrono::duration<double, std::milli>(Clock::now() - rock.started()).count());
    const std::size_t rockFrom = rock.output().size();
    rock.readUntil("", std::min(window, Seconds(5)));
    const std::size_t rockSteps = Count(rock.output(), 'O', rockFrom);
    std::printf("  rock: %zu steps, %.1f bytes per step; peak memory %.1f MiB\n", rockSteps,
                rockSteps ? static_cast<double>(rock.output().size() - rockFrom) / static_cast<double>(rockSteps) : 0.0,
                PeakResidentMiB(rock.pid()));
    rock.stop();
    return 0;
}
