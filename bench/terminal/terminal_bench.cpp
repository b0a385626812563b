// How the game behaves on a real terminal, measured from outside: it runs on a
// pseudo-terminal of 80 x 25 (TERM=xterm-256color, UTF-8), is typed at through
// it, and its output is counted as it arrives.
//
//   terminal_bench [seconds]     (10 by default)
//
// Figures: time from start to the first picture of the title; CPU time of the
// game waiting at the start screen; CPU time and bytes written while level 1
// plays at multiplier 1, with the bytes per frame (frames counted by the
// hero's moves: each moving frame draws his "X" once).
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Game {
    pid_t pid = -1;
    int master = -1;
    std::string output;  // everything written so far
    Clock::time_point started;
};

Game Start() {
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
        execl(GRUMWOLD_EXECUTABLE, "grumwold", static_cast<char*>(nullptr));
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
bool ReadUntil(Game& game, const std::string& text, std::chrono::duration<double> wait, std::size_t from = 0) {
    const auto until = Clock::now() + wait;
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

void Stop(Game& game) {
    kill(game.pid, SIGTERM);
    ReadUntil(game, "", std::chrono::milliseconds(300));
    waitpid(game.pid, nullptr, 0);
    close(game.master);
}

std::size_t Count(const std::string& text, char c, std::size_t from) {
    std::size_t n = 0;
    for (std::size_t i = from; i < text.size(); ++i) n += text[i] == c;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const auto window = std::chrono::duration<double>(seconds);

    // First picture, and the start screen.
    {
        Game game = Start();
        if (!ReadUntil(game, "Present...", std::chrono::seconds(10))) {
            std::fprintf(stderr, "the title never appeared\n");
            return 1;
        }
        const double firstPicture = std::chrono::duration<double, std::milli>(Clock::now() - game.started).count();
        std::printf("first picture of the title: %.1f ms after start\n", firstPicture);

        Type(game, "1n\r");
        if (!ReadUntil(game, "VUB.TXT", std::chrono::seconds(60))) {
            std::fprintf(stderr, "the start screen never appeared\n");
            return 1;
        }
        ReadUntil(game, "", std::chrono::milliseconds(500));  // settle
        const double cpu0 = CpuSeconds(game);
        const std::size_t bytes0 = game.output.size();
        ReadUntil(game, "", window);
        const double cpu = CpuSeconds(game) - cpu0;
        std::printf("start screen, %.0f s: CPU %.3f s = %.2f%% of a core, %zu bytes written\n", seconds, cpu,
                    100.0 * cpu / seconds, game.output.size() - bytes0);
        Stop(game);
    }

    // Level 1 at multiplier 1.
    {
        Game game = Start();
        Type(game, "2n\r");
        if (!ReadUntil(game, "VUB.TXT", std::chrono::seconds(60))) return 1;
        Type(game, " ");
        if (!ReadUntil(game, "PLATFORM", std::chrono::seconds(30))) return 1;
        const std::size_t cardEnd = game.output.size();
        Type(game, " ");
        if (!ReadUntil(game, "MIKE'S", std::chrono::seconds(30), cardEnd)) return 1;
        ReadUntil(game, "", std::chrono::milliseconds(200));
        const double cpu0 = CpuSeconds(game);
        const std::size_t bytes0 = game.output.size();
        const auto t0 = Clock::now();
        const bool over = ReadUntil(game, "WHOOPS!", window, bytes0);
        const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
        const double cpu = CpuSeconds(game) - cpu0;
        const std::size_t bytes = game.output.size() - bytes0;
        const std::size_t frames = Count(game.output, 'X', bytes0);
        std::printf("level 1 at multiplier 1, %.1f s%s: CPU %.3f s = %.2f%% of a core\n", elapsed,
                    over ? " (ended in WHOOPS!)" : "", cpu, 100.0 * cpu / elapsed);
        std::printf("level 1 output: %zu bytes, %.0f bytes/s, %zu frames drawn the hero, %.1f bytes per frame\n", bytes,
                    static_cast<double>(bytes) / elapsed, frames,
                    frames ? static_cast<double>(bytes) / static_cast<double>(frames) : 0.0);
        Stop(game);
    }
    return 0;
}
