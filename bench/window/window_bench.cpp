// The window measured from outside in one run, beside two minimal SDL2 programs
// and the terminal program: the window program on virtual X displays of its
// own (Xvfb, which has no GPU: OpenGL there is Mesa's software rasteriser), the
// terminal program on a pseudo-terminal of 80 x 25.
//
//   window_bench [seconds [window program]]     (5 s, the program built here)
//
// Every CPU figure counts all the threads of the process (/proc/PID/stat),
// every wake-up the voluntary context switches of all of them. Frames are the
// window's presents, counted through the X server's damage reports (the
// updates of one present come together; a pause of 10 ms parts two). Beside
// them, the frames of the game that changed the picture, counted from the
// picture itself: in level 1 the hero runs along row 4 one column a frame, so
// the columns he ran between the first present and the last are the frames
// that changed, and each must have had a present of its own: a present for a
// frame that changed nothing costs, two frames in one present lose a picture.
//
// For each way of drawing (the program's own choice, the window surface forced,
// SDL's renderer forced): the first title picture (median of 5) and, in level 1
// at multiplier 1 (from the moment the hero runs, until the seconds are over or
// he reaches the end of row 4), CPU, wake-ups per frame, presents per changed
// frame and memory at 720 x 540 and at 1440 x 1080. Then the waits (the sound
// prompt's blinking cursor, the start screen), the key answer, where the framed
// window stands under a window manager (openbox on a 1920 x 1080 screen), and
// the reference programs: one waiting in SDL_WaitEvent, one putting a 9 x 16
// cell into its window 18.2 times a second; then the system calls a frame
// (strace) of the window in level 1 of the demo against that second one.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/goals.hpp"
#include "support/process_figures.hpp"
#include "support/pty_game.hpp"
#include "system_calls.hpp"
#include "window/x_display.hpp"

namespace {

using grumwold::Rgb;
using grumwold::bench::AtMost;
using grumwold::bench::Exactly;
using grumwold::bench::Figure;
using grumwold::bench::Heading;
using grumwold::window_test::Rect;
using grumwold::window_test::Seconds;
using grumwold::window_test::Shot;
using grumwold::window_test::WaitFor;
using grumwold::window_test::XDisplay;
namespace figures = grumwold::bench;
using Clock = std::chrono::steady_clock;

std::string gWindowProgram = GRUMWOLD_WINDOW_EXECUTABLE;

// The goals the window is held to.
constexpr double kWakeUpsPerFrame = 2;
constexpr double kCpuAt720 = 2.5;         // % of a core
constexpr double kCpuGrowthTo1440 = 1.5;  // times the 720 x 540 figure
constexpr double kResidentMiB = 30;
constexpr double kFirstPictureMs = 100;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    if (!grumwold::window_test::WaitForExit(pid, Seconds(5))) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool Has(const Shot& s, Rgb colour) { return std::find(s.dots.begin(), s.dots.end(), colour) != s.dots.end(); }

// Whether a dot is near `colour` (the picture may be blended between dots when
// it is scaled by other than whole numbers).
bool Near(const Rgb& d, const Rgb& colour) {
    return std::abs(d.r - colour.r) < 24 && std::abs(d.g - colour.g) < 24 && std::abs(d.b - colour.b) < 24;
}

bool HasNear(const Shot& s, Rgb colour) {
    return std::any_of(s.dots.begin(), s.dots.end(), [&](const Rgb& d) { return Near(d, colour); });
}

const Rgb kWhite{0xFF, 0xFF, 0xFF}, kYellow{0xFF, 0xFF, 0x55}, kLightMagenta{0xFF, 0x55, 0xFF};

// Where the picture stands in a window of this size, in its pixels: the
// largest 4:3 that fits, centred.
Rect PictureIn(const Rect& window) {
    const int width = std::min(window.width, window.height * 4 / 3);
    const int height = std::min(window.height, window.width * 3 / 4);
    return Rect{(window.width - width) / 2, (window.height - height) / 2, width, height};
}

// The band of one text row of the picture, in window pixels.
Shot Row(XDisplay& x, unsigned long window, int row) {
    const Rect r = x.placement(window);
    const Rect picture = PictureIn(r);
    const int y0 = picture.y + (row - 1) * picture.height / 25, y1 = picture.y + row * picture.height / 25;
    return x.shot(window, 0, y0, r.width, std::max(1, y1 - y0));
}

// The presents of a window over a stretch of time, from the X server's damage
// reports: the updates of one present come together, and a quiet spell of
// 10 ms parts two.
class PresentCounter {
public:
    PresentCounter(XDisplay& x, unsigned long window) : d_(static_cast<Display*>(x.connection())) {
        int error = 0;
        if (!XDamageQueryExtension(d_, &event_, &error)) return;
        damage_ = XDamageCreate(d_, window, XDamageReportNonEmpty);
        XSync(d_, False);
        drain();
    }
    ~PresentCounter() {
        if (damage_) XDamageDestroy(d_, damage_);
        XSync(d_, False);
    }
    // Counts for `window`, or until `shown` (given each present once the
    // display has stayed quiet after it, so that its picture can be read) says
    // the stretch is over; -1 without the damage extension.
    long count(Seconds window, const std::function<bool()>& shown = {}) {
        if (!damage_) return -1;
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(window);
        long presents = 0;
        bool pending = false;  // a present whose updates may still be coming
        std::optional<Clock::time_point> last;
        while (Clock::now() < end) {
            auto until = end;
            if (pending) until = std::min(until, *last + kQuietAfterPresent);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            pollfd fd{ConnectionNumber(d_), POLLIN, 0};
            if (!XPending(d_) && poll(&fd, 1, static_cast<int>(std::max<long long>(left, 1))) <= 0) {
                if (pending && Clock::now() - *last >= kQuietAfterPresent) {
                    pending = false;
                    if (shown && !shown()) break;
                }
                continue;
            }
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (e.type != event_ + XDamageNotify) continue;
                XDamageSubtract(d_, damage_, None, None);
                const auto now = Clock::now();
                if (!last || now - *last > kQuietAfterPresent) ++presents;
                pending = true;
                last = now;
            }
        }
        return presents;
    }

private:
    void drain() {
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
        }
        XDamageSubtract(d_, damage_, None, None);
    }
    static constexpr auto kQuietAfterPresent = std::chrono::milliseconds(10);
    Display* d_;
    int event_ = 0;
    Damage damage_ = 0;
};

// ---- The window program ------------------------------------------------------

struct Drawing {
    const char* name;
    const char* setting;  // GRUMWOLD_WINDOW_DRAWING, or none for the program's own choice
};
const Drawing kDrawings[] = {
    {"its own choice", nullptr},
    {"window surface", "software"},
    {"SDL renderer", "renderer"},
};

std::vector<std::string> Environment(const Drawing& drawing) {
    if (drawing.setting) return {std::string("GRUMWOLD_WINDOW_DRAWING=") + drawing.setting};
    return {"GRUMWOLD_WINDOW_DRAWING"};
}

struct Window {
    pid_t pid = -1;
    unsigned long id = 0;
};

Window StartWindow(XDisplay& x, const Drawing& drawing) {
    Window w;
    w.pid = x.spawn({gWindowProgram}, Environment(drawing), "/dev/null");
    if (const auto id = x.findWindow("Grumwold", w.pid, Seconds(20))) w.id = *id;
    return w;
}

// From start to the banner on row 25, median of 5.
double FirstPicture(XDisplay& x, const std::vector<std::string>& args, const std::vector<std::string>& environment,
                    const char* title, int row) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto started = Clock::now();
        const pid_t pid = x.spawn(args, environment, "/dev/null");
        unsigned long id = 0;
        // Looked for at a high rate: the window, then the white of the picture.
        const bool seen = WaitFor(
            [&] {
                if (!id) {
                    if (const auto found = x.findWindow(title, pid, Seconds(0))) id = *found;
                    return false;
                }
                return row ? Has(Row(x, id, row), kWhite) : Has(x.shot(id, 0, 0, 9, 16), kWhite);
            },
            Seconds(20));
        if (seen) times.push_back(Ms(Clock::now() - started));
        Stop(pid);
    }
    return Median(times);
}

// Through the menu ("2": multiplier 1) and the level-1 card into level 1.
bool ToLevelOne(XDisplay& x, const Window& w) {
    if (!WaitFor([&] { return HasNear(Row(x, w.id, 25), kWhite); }, Seconds(30))) return false;
    x.type(w.id, "2n");
    x.keys(w.id, {"Return"});
    if (!WaitFor([&] { return HasNear(Row(x, w.id, 14), kYellow); }, Seconds(60))) return false;
    x.keys(w.id, {"space"});
    WaitFor([&] { return !HasNear(Row(x, w.id, 14), kYellow); }, Seconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x.keys(w.id, {"space"});
    return WaitFor([&] { return HasNear(Row(x, w.id, 4), kLightMagenta); }, Seconds(30));
}

// The column of the hero (the light magenta "X", the one thing of that colour
// on row 4), from the middle of his dots; 0 when he is not on row 4.
int HeroColumn(XDisplay& x, unsigned long window) {
    const Shot s = Row(x, window, 4);
    const Rect picture = PictureIn(x.placement(window));
    long sum = 0, dots = 0;
    for (int y = 0; y < s.height; ++y) {
        for (int px = 0; px < s.width; ++px) {
            if (Near(s.at(px, y), kLightMagenta)) {
                sum += px;
                ++dots;
            }
        }
    }
    if (dots == 0 || picture.width <= 0) return 0;
    const long middle = sum / dots - picture.x;
    return static_cast<int>(middle * 80 / picture.width) + 1;
}

// The hero runs along row 4 from column 1 one column a frame, and drops to
// row 9 from column 79: while he runs there, every frame of the game changes
// the picture, and the columns he has run are the frames.
constexpr int kLastColumnOfTheRun = 78;

struct LevelOne {
    double cpuPercent = -1;
    double wakeUpsPerFrame = -1;
    double framesPerSecond = -1;
    double presentsPerChangedFrame = -1;
    long presents = 0, changedFrames = 0;
    double residentMiB = -1;
    int threads = 0;
    int width = 0, height = 0;
};

LevelOne MeasureLevelOne(XDisplay& x, const Drawing& drawing, Seconds window) {
    LevelOne m;
    Window w = StartWindow(x, drawing);
    if (!w.id || !ToLevelOne(x, w)) {
        if (w.pid > 0) Stop(w.pid);
        return m;
    }
    const Rect r = x.placement(w.id);
    m.width = r.width;
    m.height = r.height;
    // The level's map is on the screen at once, and the game then waits out
    // the time its drawing took: the stretch begins once the hero runs.
    WaitFor([&] { return HeroColumn(x, w.id) > 2; }, Seconds(10));
    PresentCounter presents(x, w.id);
    // The first present of the stretch gives the column the hero starts from;
    // each one after it shows the frames run since the one before.
    int first = 0, last = 0;
    const auto shown = [&] {
        const int column = HeroColumn(x, w.id);
        if (column == 0) return true;
        if (first == 0) first = column;
        last = column;
        return column < kLastColumnOfTheRun;
    };
    const figures::Reading from = figures::Read(w.pid);
    const long frames = presents.count(window, shown);
    const figures::Rates rates = figures::Between(from, figures::Read(w.pid));
    m.cpuPercent = rates.cpuPercent;
    m.residentMiB = figures::ResidentMiB(w.pid);
    m.threads = figures::Threads(w.pid);
    if (frames > 0) {
        m.framesPerSecond = static_cast<double>(frames) / rates.seconds;
        m.wakeUpsPerFrame = rates.wakeUpsPerSecond / m.framesPerSecond;
    }
    if (frames > 1 && last > first) {
        m.presents = frames - 1;
        m.changedFrames = last - first;
        m.presentsPerChangedFrame = static_cast<double>(m.presents) / static_cast<double>(m.changedFrames);
    }
    Stop(w.pid);
    return m;
}

// The frames and presents of one size.
void PaceFigures(const std::string& size, const LevelOne& m) {
    Figure("level 1, " + size + ": frames presented per second", m.framesPerSecond, "/s");
    Figure("level 1, " + size + ": presents per changed frame", m.presentsPerChangedFrame, "", Exactly(1));
    std::printf("  (%ld presents after the first, the hero ran %ld columns)\n", m.presents, m.changedFrames);
}

void MeasureDrawing(XDisplay& small, XDisplay& large, const Drawing& drawing, Seconds window) {
    Heading(std::string("grumwold-window, drawing: ") + drawing.name);
    Figure("first title picture after start (median of 5)",
           FirstPicture(small, {gWindowProgram}, Environment(drawing), "Grumwold", 25), "ms", AtMost(kFirstPictureMs),
           1);
    const LevelOne at720 = MeasureLevelOne(small, drawing, window);
    const std::string size720 = std::to_string(at720.width) + " x " + std::to_string(at720.height);
    Figure("level 1, " + size720 + ": CPU of a core", at720.cpuPercent, "%", AtMost(kCpuAt720));
    Figure("level 1, " + size720 + ": wake-ups per frame", at720.wakeUpsPerFrame, "", AtMost(kWakeUpsPerFrame));
    PaceFigures(size720, at720);
    Figure("level 1, " + size720 + ": resident memory", at720.residentMiB, "MiB", AtMost(kResidentMiB), 1);
    Figure("level 1, " + size720 + ": threads", at720.threads, "", std::nullopt, 0);
    const LevelOne at1440 = MeasureLevelOne(large, drawing, window);
    const std::string size1440 = std::to_string(at1440.width) + " x " + std::to_string(at1440.height);
    Figure("level 1, " + size1440 + ": CPU of a core", at1440.cpuPercent, "%",
           AtMost(kCpuGrowthTo1440 * std::max(at720.cpuPercent, 0.0)));
    Figure("level 1, " + size1440 + ": CPU against " + size720,
           at720.cpuPercent > 0 ? at1440.cpuPercent / at720.cpuPercent : -1, "x", AtMost(kCpuGrowthTo1440));
    Figure("level 1, " + size1440 + ": wake-ups per frame", at1440.wakeUpsPerFrame, "", AtMost(kWakeUpsPerFrame));
    PaceFigures(size1440, at1440);
    Figure("level 1, " + size1440 + ": resident memory", at1440.residentMiB, "MiB", AtMost(kResidentMiB), 1);
}

// From a key press sent to the window to the picture of row `row` changing.
double KeyAnswer(XDisplay& x, const Window& w, unsigned long keysym, int row) {
    const Shot before = Row(x, w.id, row);
    const auto sent = Clock::now();
    x.sendKey(w.id, keysym);
    for (;;) {
        const Shot now = Row(x, w.id, row);
        if (!(now.dots == before.dots)) return Ms(Clock::now() - sent);
        if (Clock::now() - sent > std::chrono::seconds(5)) return -1;
    }
}

figures::Rates Waiting(pid_t pid, Seconds window) {
    const figures::Reading from = figures::Read(pid);
    std::this_thread::sleep_for(window);
    return figures::Between(from, figures::Read(pid));
}

bool MeasureWaits(XDisplay& x, Seconds window) {
    Heading("grumwold-window, its own choice of drawing, waiting");
    Window w = StartWindow(x, kDrawings[0]);
    if (!w.id) return false;
    if (!WaitFor([&] { return HasNear(Row(x, w.id, 25), kWhite); }, Seconds(30))) return false;
    x.type(w.id, "1");
    if (!WaitFor([&] { return HasNear(Row(x, w.id, 11), kWhite); }, Seconds(30))) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<double> answers;
    for (int i = 0; i < 7; ++i) {
        answers.push_back(KeyAnswer(x, w, XK_x, 11));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        KeyAnswer(x, w, XK_BackSpace, 11);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Figure("key answer at the sound prompt (median of 7)", Median(answers), "ms");
    const figures::Rates prompt = Waiting(w.pid, window);
    Figure("sound prompt (cursor blinking): CPU of a core", prompt.cpuPercent, "%", std::nullopt, 3);
    Figure("sound prompt (cursor blinking): wake-ups per second", prompt.wakeUpsPerSecond, "/s");
    x.type(w.id, "n");
    x.keys(w.id, {"Return"});
    if (!WaitFor([&] { return HasNear(Row(x, w.id, 14), kYellow); }, Seconds(30))) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const figures::Rates start = Waiting(w.pid, window);
    Figure("start screen: CPU of a core", start.cpuPercent, "%", std::nullopt, 3);
    Figure("start screen: wake-ups per second", start.wakeUpsPerSecond, "/s", AtMost(0));
    Figure("start screen: resident memory", figures::ResidentMiB(w.pid), "MiB", AtMost(kResidentMiB), 1);
    Stop(w.pid);
    return true;
}

void MeasureFrame() {
    // A screen of 1920 x 1080 with a window manager: the window opens framed.
    XDisplay framed(1920, 1080, true);
    Heading("grumwold-window under openbox on a 1920 x 1080 screen");
    if (!framed.ok()) {
        std::printf("  openbox could not be started\n");
        return;
    }
    Window w = StartWindow(framed, kDrawings[0]);
    if (!w.id) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Rect frame = framed.outerFrame(w.id), usable = framed.usableArea(), inner = framed.placement(w.id);
    std::printf("  window %d x %d; its frame spans rows %d to %d, columns %d to %d; usable rows %d to %d: %s\n",
                inner.width, inner.height, frame.y, frame.y + frame.height - 1, frame.x, frame.x + frame.width - 1,
                usable.y, usable.y + usable.height - 1,
                frame.inside(usable) ? "inside (goal met)" : "NOT inside (goal: inside)");
    Stop(w.pid);
}

// ---- The reference programs --------------------------------------------------

void MeasureReferences(XDisplay& x, Seconds window) {
    Heading(std::string("SDL2 reference waiting in SDL_WaitEvent (") + SDL_WAIT_REFERENCE + ")");
    Figure("first picture after start (median of 5)", FirstPicture(x, {SDL_WAIT_REFERENCE}, {}, "SDL reference", 0),
           "ms", std::nullopt, 1);
    {
        const pid_t pid = x.spawn({SDL_WAIT_REFERENCE}, {}, "/dev/null");
        if (x.findWindow("SDL reference", pid, Seconds(20))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const figures::Rates rates = Waiting(pid, window);
            Figure("waiting: CPU of a core", rates.cpuPercent, "%", std::nullopt, 3);
            Figure("waiting: wake-ups per second", rates.wakeUpsPerSecond, "/s");
            Figure("resident memory", figures::ResidentMiB(pid), "MiB", std::nullopt, 1);
            Figure("threads", figures::Threads(pid), "", std::nullopt, 0);
        }
        Stop(pid);
    }
    Heading(std::string("SDL2 reference putting a 9 x 16 cell into its window 18.2 times a second (") +
            SDL_CELL_REFERENCE + ")");
    const pid_t pid = x.spawn({SDL_CELL_REFERENCE}, {}, "/dev/null");
    if (const auto id = x.findWindow("SDL reference", pid, Seconds(20))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PresentCounter presents(x, *id);
        const figures::Reading from = figures::Read(pid);
        const long frames = presents.count(window);
        const figures::Rates rates = figures::Between(from, figures::Read(pid));
        Figure("CPU of a core", rates.cpuPercent, "%");
        Figure("frames presented per second", frames > 0 ? static_cast<double>(frames) / rates.seconds : -1, "/s");
        Figure("wake-ups per frame",
               frames > 0 ? rates.wakeUpsPerSecond * rates.seconds / static_cast<double>(frames) : -1, "");
        Figure("resident memory", figures::ResidentMiB(pid), "MiB", std::nullopt, 1);
    }
    Stop(pid);
}

// ---- System calls a frame ----------------------------------------------------

// The calls of every thread of the window program a frame in level 1 of the
// demo (reached through its recording, no key typed), beside the reference
// program putting its cell into its window at the same rate, each counted by
// strace over the same stretch, a frame being a present.
constexpr double kSystemCallsAgainstReference = 1.1;

double SystemCallsPerFrame(XDisplay& x, pid_t pid, unsigned long window, Seconds stretch) {
    long frames = 0;
    PresentCounter presents(x, window);
    const std::optional<long> calls = figures::SystemCallsDuring(pid, [&] { frames = presents.count(stretch); });
    return calls && frames > 0 ? static_cast<double>(*calls) / static_cast<double>(frames) : -1;
}

void MeasureSystemCalls(XDisplay& x) {
    Heading("system calls a frame (strace -c -f), the window in level 1 of the demo beside the cell reference");
    const Seconds stretch(3);  // the demo's level 1 lasts some 4 s from the hero's first run
    double game = -1, reference = -1;
    const pid_t pid = x.spawn({gWindowProgram, "--demo"}, Environment(kDrawings[0]), "/dev/null");
    if (const auto id = x.findWindow("Grumwold", pid, Seconds(20))) {
        if (WaitFor([&] { return HeroColumn(x, *id) > 2; }, Seconds(60)))
            game = SystemCallsPerFrame(x, pid, *id, stretch);
    }
    Stop(pid);
    const pid_t cell = x.spawn({SDL_CELL_REFERENCE}, {}, "/dev/null");
    if (const auto id = x.findWindow("SDL reference", cell, Seconds(20))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        reference = SystemCallsPerFrame(x, cell, *id, stretch);
    }
    Stop(cell);
    Figure("window, level 1 of the demo", game, "calls a frame");
    Figure("SDL2 reference, a cell a frame", reference, "calls a frame");
    Figure("window against the reference", game > 0 && reference > 0 ? game / reference : -1, "x",
           AtMost(kSystemCallsAgainstReference));
}

// ---- The terminal program, beside it -----------------------------------------

bool MeasureTerminal(Seconds window) {
    Heading(std::string("grumwold on a pseudo-terminal (") + GRUMWOLD_TERMINAL_EXECUTABLE + ")");
    std::vector<double> firsts;
    for (int i = 0; i < 5; ++i) {
        figures::PtyGame t(GRUMWOLD_TERMINAL_EXECUTABLE);
        if (t.readUntil("Present...", Seconds(10))) firsts.push_back(Ms(Clock::now() - t.started()));
    }
    Figure("first title picture after start (median of 5)", Median(firsts), "ms", std::nullopt, 1);
    figures::PtyGame t(GRUMWOLD_TERMINAL_EXECUTABLE);
    t.type("2n\r");
    if (!t.readUntil("VUB.TXT", Seconds(60))) return false;
    t.readUntil("", Seconds(0.3));
    const figures::Reading idle = figures::Read(t.pid());
    t.readUntil("", window);
    const figures::Rates start = figures::Between(idle, figures::Read(t.pid()));
    Figure("start screen: CPU of a core", start.cpuPercent, "%", std::nullopt, 3);
    Figure("start screen: wake-ups per second", start.wakeUpsPerSecond, "/s");
    t.type(" ");
    if (!t.readUntil("PLATFORM", Seconds(30))) return false;
    const std::size_t cardEnd = t.output().size();
    t.type(" ");
    if (!t.readUntil("MIKE'S", Seconds(30), cardEnd)) return false;
    const figures::Reading from = figures::Read(t.pid());
    t.readUntil("", window);
    const figures::Rates level = figures::Between(from, figures::Read(t.pid()));
    Figure("level 1: CPU of a core", level.cpuPercent, "%");
    Figure("level 1: wake-ups per second", level.wakeUpsPerSecond, "/s");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const Seconds window(argc > 1 ? std::atof(argv[1]) : 5.0);
    if (argc > 2) gWindowProgram = argv[2];
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // 720 x 540 is the largest whole multiple that fits the small screen; the
    // large one takes 1440 x 1080.
    XDisplay small(1280, 1024), large(1920, 1200);
    if (!small.ok() || !large.ok()) {
        std::fprintf(stderr, "window_bench: Xvfb could not be started\n");
        return 1;
    }
    std::printf("%s, %.1f s a measure\n", gWindowProgram.c_str(), window.count());
    for (const Drawing& drawing : kDrawings) MeasureDrawing(small, large, drawing, window);
    bool ok = MeasureWaits(small, window);
    MeasureFrame();
    MeasureReferences(small, window);
    MeasureSystemCalls(small);
    ok = MeasureTerminal(window) && ok;
    if (!ok) std::fprintf(stderr, "window_bench: a program did not reach a screen it waited for\n");
    return ok ? 0 : 1;
}
