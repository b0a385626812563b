// The window beside the terminal, measured from outside in one run: the window
// program on a virtual X display of its own (Xvfb), the terminal program on a
// pseudo-terminal of 80 x 25.
//
//   window_bench [seconds]
//
// Figures for each: time from start to the first title picture (median of 5),
// CPU of one core while the start screen waits for a key, the time from a key
// press to the picture that answers it (a letter echoed at the sound prompt),
// and CPU while level 1 plays at multiplier 1. The window's first picture and
// level 1 are measured with each way SDL can draw it (kRenderers), to show what
// drawing costs under Xvfb.
#include <X11/keysym.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "window/x_display.hpp"

namespace {

using grumwold::Rgb;
using grumwold::window_test::Seconds;
using grumwold::window_test::Shot;
using grumwold::window_test::WaitFor;
using grumwold::window_test::XDisplay;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of a process so far, in seconds (the scheduler's count).
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long ns = 0;
    stat >> ns;
    return static_cast<double>(ns) / 1e9;
}

double CpuPercent(pid_t pid, Seconds window) {
    const double cpu0 = CpuSeconds(pid);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(window);
    return 100.0 * (CpuSeconds(pid) - cpu0) / Seconds(Clock::now() - t0).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// ---- The window -----------------------------------------------------------------

// A window at its first size (720 x 540 on this display): the band of one text
// row, in window pixels.
Shot Row(XDisplay& x, unsigned long window, int row) {
    const int top = (row - 1) * 540 / 25, bottom = row * 540 / 25;
    return x.shot(window, 0, top, 720, bottom - top);
}

bool Has(const Shot& s, Rgb colour) { return std::find(s.dots.begin(), s.dots.end(), colour) != s.dots.end(); }

const Rgb kBlack{0, 0, 0}, kYellow{0xFF, 0xFF, 0x55}, kLightMagenta{0xFF, 0x55, 0xFF}, kWhite{0xFF, 0xFF, 0xFF};

// The ways SDL can draw the window under Xvfb: its default (OpenGL, here on
// Mesa's software rasteriser), OpenGL asked for, its software renderer (whose
// window surface SDL by default shows through OpenGL again), and the software
// renderer straight onto the X server.
struct Renderer {
    const char* name;
    const char* driver;       // SDL_RENDER_DRIVER, or none
    const char* framebuffer;  // SDL_FRAMEBUFFER_ACCELERATION, or none
};
const Renderer kRenderers[] = {
    {"SDL's default", nullptr, nullptr},
    {"opengl", "opengl", nullptr},
    {"software", "software", nullptr},
    {"software onto X11", "software", "0"},
};

void UseRenderer(const Renderer& r) {
    if (r.driver)
        setenv("SDL_RENDER_DRIVER", r.driver, 1);
    else
        unsetenv("SDL_RENDER_DRIVER");
    if (r.framebuffer)
        setenv("SDL_FRAMEBUFFER_ACCELERATION", r.framebuffer, 1);
    else
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}

struct Window {
    pid_t pid = -1;
    unsigned long id = 0;
};

Window StartWindow(XDisplay& x, const Renderer& renderer) {
    UseRenderer(renderer);
    Window w;
    w.pid = x.spawn(GRUMWOLD_WINDOW_EXECUTABLE, "/dev/null");
    if (const auto id = x.findWindow("Grumwold", w.pid, Seconds(20))) w.id = *id;
    return w;
}

double WindowFirstPicture(XDisplay& x, const Renderer& renderer) {
    UseRenderer(renderer);
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto started = Clock::now();
        const pid_t pid = x.spawn(GRUMWOLD_WINDOW_EXECUTABLE, "/dev/null");
        unsigned long id = 0;
        // Looked for at a high rate: the window, then the banner on row 25.
        const bool seen = WaitFor(
            [&] {
                if (!id) {
                    if (const auto found = x.findWindow("Grumwold", pid, Seconds(0))) id = *found;
                    return false;
                }
                return Has(Row(x, id, 25), kWhite);
            },
            Seconds(20));
        if (seen) times.push_back(Ms(Clock::now() - started));
        Stop(pid);
    }
    return Median(times);
}

// From a key press sent to the window to the picture of row `row` changing.
double WindowKeyAnswer(XDisplay& x, const Window& w, unsigned long keysym, int row) {
    const Shot before = Row(x, w.id, row);
    const auto sent = Clock::now();
    x.sendKey(w.id, keysym);
    for (;;) {
        const Shot now = Row(x, w.id, row);
        if (!(now.dots == before.dots)) return Ms(Clock::now() - sent);
        if (Clock::now() - sent > std::chrono::seconds(5)) return -1;
    }
}

bool MeasureWindow(XDisplay& x, Seconds window) {
    std::printf("grumwold-window (Xvfb)\n");
    for (const Renderer& renderer : kRenderers)
        std::printf("  first title picture, %s renderer: %.1f ms after start (median of 5)\n", renderer.name,
                    WindowFirstPicture(x, renderer));
    {
        Window w = StartWindow(x, kRenderers[0]);
        if (!w.id) return false;
        x.type(w.id, "1");
        if (!WaitFor([&] { return Has(Row(x, w.id, 11), kWhite); }, Seconds(30))) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::vector<double> answers;
        for (int i = 0; i < 7; ++i) {
            answers.push_back(WindowKeyAnswer(x, w, XK_x, 11));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            WindowKeyAnswer(x, w, XK_BackSpace, 11);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::printf("  key answer at the sound prompt: median %.2f ms, at most %.2f ms (%zu keys)\n", Median(answers),
                    *std::max_element(answers.begin(), answers.end()), answers.size());
        std::printf("  sound prompt (cursor blinking): CPU %.3f%% of a core\n", CpuPercent(w.pid, window));
        x.type(w.id, "n");
        x.keys(w.id, {"Return"});
        if (!WaitFor([&] { return Has(Row(x, w.id, 14), kYellow); }, Seconds(30))) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::printf("  start screen: CPU %.3f%% of a core\n", CpuPercent(w.pid, window));
        Stop(w.pid);
    }
    for (const Renderer& renderer : kRenderers) {
        Window w = StartWindow(x, renderer);
        if (!w.id) return false;
        x.type(w.id, "2n");
        x.keys(w.id, {"Return"});
        if (!WaitFor([&] { return Has(Row(x, w.id, 14), kYellow); }, Seconds(60))) return false;
        x.keys(w.id, {"space"});
        WaitFor([&] { return !Has(Row(x, w.id, 14), kYellow); }, Seconds(30));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        x.keys(w.id, {"space"});
        if (!WaitFor([&] { return Has(Row(x, w.id, 4), kLightMagenta); }, Seconds(30))) return false;
        std::printf("  level 1 at multiplier 1, %s renderer: CPU %.2f%% of a core\n", renderer.name,
                    CpuPercent(w.pid, window));
        Stop(w.pid);
    }
    return true;
}

// ---- The terminal ---------------------------------------------------------------

struct Terminal {
    pid_t pid = -1;
    int master = -1;
    std::string output;
};

Terminal StartTerminal() {
    Terminal t;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    t.pid = forkpty(&t.master, nullptr, nullptr, &size);
    if (t.pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execl(GRUMWOLD_TERMINAL_EXECUTABLE, GRUMWOLD_TERMINAL_EXECUTABLE, static_cast<char*>(nullptr));
        _exit(127);
    }
    return t;
}

// Reads until `text` appears after `from` (or, with no text, for `wait`).
bool ReadUntil(Terminal& t, const std::string& text, Seconds wait, std::size_t from = 0) {
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(wait);
    for (;;) {
        if (!text.empty() && t.output.find(text, from) != std::string::npos) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return text.empty();
        pollfd fd{t.master, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[65536];
        const ssize_t n = read(t.master, buffer, sizeof buffer);
        if (n <= 0) return false;
        t.output.append(buffer, static_cast<std::size_t>(n));
    }
}

void Type(Terminal& t, const std::string& keys) {
    [[maybe_unused]] const ssize_t n = write(t.master, keys.data(), keys.size());
}

// CPU while the output is read (and thrown away) for `window`.
double TerminalCpuPercent(Terminal& t, Seconds window) {
    const double cpu0 = CpuSeconds(t.pid);
    const auto t0 = Clock::now();
    ReadUntil(t, "", window);
    return 100.0 * (CpuSeconds(t.pid) - cpu0) / Seconds(Clock::now() - t0).count();
}

double TerminalKeyAnswer(Terminal& t, const std::string& key) {
    ReadUntil(t, "", Seconds(0.3));
    const auto typed = Clock::now();
    Type(t, key);
    pollfd fd{t.master, POLLIN, 0};
    if (poll(&fd, 1, 5000) <= 0) return -1;
    const double answer = Ms(Clock::now() - typed);
    ReadUntil(t, "", Seconds(0.05));
    return answer;
}

bool MeasureTerminal(Seconds window) {
    std::printf("grumwold (pseudo-terminal)\n");
    std::vector<double> firsts;
    for (int i = 0; i < 5; ++i) {
        const auto started = Clock::now();
        Terminal t = StartTerminal();
        if (ReadUntil(t, "Present...", Seconds(10))) firsts.push_back(Ms(Clock::now() - started));
        Stop(t.pid);
        close(t.master);
    }
    std::printf("  first title picture: %.1f ms after start (median of 5)\n", Median(firsts));
    {
        Terminal t = StartTerminal();
        Type(t, "1");
        if (!ReadUntil(t, "Sound (Y/N)", Seconds(60))) return false;
        std::vector<double> answers;
        for (int i = 0; i < 7; ++i) {
            answers.push_back(TerminalKeyAnswer(t, "x"));
            TerminalKeyAnswer(t, "\x7f");
        }
        std::printf("  key answer at the sound prompt: median %.2f ms, at most %.2f ms (%zu keys)\n", Median(answers),
                    *std::max_element(answers.begin(), answers.end()), answers.size());
        Type(t, "n\r");
        if (!ReadUntil(t, "VUB.TXT", Seconds(60))) return false;
        ReadUntil(t, "", Seconds(0.3));
        std::printf("  start screen: CPU %.3f%% of a core\n", TerminalCpuPercent(t, window));
        Stop(t.pid);
        close(t.master);
    }
    {
        Terminal t = StartTerminal();
        Type(t, "2n\r");
        if (!ReadUntil(t, "VUB.TXT", Seconds(60))) return false;
        Type(t, " ");
        if (!ReadUntil(t, "PLATFORM", Seconds(30))) return false;
        const std::size_t cardEnd = t.output.size();
        Type(t, " ");
        if (!ReadUntil(t, "MIKE'S", Seconds(30), cardEnd)) return false;
        std::printf("  level 1 at multiplier 1: CPU %.2f%% of a core\n", TerminalCpuPercent(t, window));
        Stop(t.pid);
        close(t.master);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const Seconds window(argc > 1 ? std::atof(argv[1]) : 10.0);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    XDisplay x;
    if (!x.ok()) {
        std::fprintf(stderr, "window_bench: Xvfb could not be started\n");
        return 1;
    }
    const bool ok = MeasureWindow(x, window) && MeasureTerminal(window);
    if (!ok) std::fprintf(stderr, "window_bench: the game did not reach a screen it waited for\n");
    return ok ? 0 : 1;
}
