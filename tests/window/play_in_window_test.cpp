// The game played in a real window on a virtual X display: keys typed with
// xdotool through the menu and the prompts, and the window's pixels checked
// against the font file's glyphs in the PC's colours. Every wait has a
// deadline on what the picture shows.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "console/cp437.hpp"
#include "picture/font_file.hpp"
#include "platform/core/picture/png_image.hpp"
#include "platform/core/pacing/tone_forwarder.hpp"
#include "support/golden_files.hpp"
#include "window/property_readings.hpp"
#include "window/window_picture.hpp"
#include "window/x_display.hpp"

namespace grumwold::window_test {
namespace {

const Seconds kDeadline(30);

const Screen& StartScreen() {
    static const Screen screen = test::LoadGoldenScreen(GRUMWOLD_GAME_TEST_DATA "/start_screen.txt");
    return screen;
}

// Every cell of rows [top, bottom] as the golden start screen has it.
bool RowsAsOnTheStartScreen(const Shot& shot, int top, int bottom) {
    return RowsShown(shot, StartScreen(), top, bottom);
}

// Whether dot (x, y) of a cell is lit, by the font file.
bool CellDotLit(const Cell& cell, int x, int y) {
    return font_file::Dot(font_file::GlyphFor(Cp437ToUnicode(cell.code))[static_cast<std::size_t>(y)], x);
}

// The hero, a light magenta "X" on row 4 in level 1: his column, or 0.
int HeroColumn(const Shot& shot) {
    for (int col = 1; col <= kCols; ++col)
        if (CellShown(shot, 4, col, Cell{'X', 13})) return col;
    return 0;
}

// A file beside the build named after the running test.
std::string TestFile(const std::string& suffix) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    // The same tests run in each way of drawing, side by side.
    const char* drawing = std::getenv("GRUMWOLD_WINDOW_DRAWING");
    if (drawing) name = std::string(drawing) + "_" + name;
    return std::string(GRUMWOLD_TEST_OUTPUT "/") + name + suffix;
}

// What a program wrote into its standard error file.
std::string StandardErrorIn(const std::string& errFile) {
    std::ifstream in(errFile);
    EXPECT_TRUE(in) << "no file " << errFile;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlayInWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = new XDisplay(); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(display().ok()) << "Xvfb could not be started";
        errFile_ = TestFile(".stderr");
        // What the window remembers is kept in a folder of the test's own,
        // empty at its start (a test's later starts find what it kept).
        if (configHome_.empty()) {
            configHome_ = TestFile(".config");
            std::filesystem::remove_all(configHome_);
            std::filesystem::create_directories(configHome_);
        }
        std::vector<std::string> environment = environment_;
        environment.push_back("XDG_CONFIG_HOME=" + configHome_);
        std::vector<std::string> args{GRUMWOLD_WINDOW_EXECUTABLE};
        args.insert(args.end(), arguments_.begin(), arguments_.end());
        pid_ = display().spawn(args, environment, errFile_);
        ASSERT_GT(pid_, 0);
        const auto window = display().findWindow("Grumwold", pid_, kDeadline);
        ASSERT_TRUE(window) << "no window appeared";
        window_ = *window;
    }

    void TearDown() override {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            WaitForExit(pid_, kDeadline);
        }
    }

    // The display the window is on: the one of every test, unless a test brings its own.
    virtual XDisplay& display() { return *display_; }
    XDisplay& x() { return display(); }
    Shot shot() { return display().shot(window_); }

    // Waits until the picture shows what `shows` looks for.
    // On a timeout the last shot is written beside the build, to be looked at.
    bool waitForPicture(const std::function<bool(const Shot&)>& shows, Seconds deadline = kDeadline) {
        Shot last;
        if (WaitFor([&] { return shows(last = shot()); }, deadline)) return true;
        const std::string path = TestFile(".png");
        grumwold::WriteFileBytes(path, grumwold::EncodePng(grumwold::RgbImage{last.width, last.height, last.dots}));
        // Whether the program is still there to show it, and what it said.
        if (!status_) status_ = WaitForExit(pid_, Seconds(0));
        ADD_FAILURE() << "the picture never showed what was waited for; the last one is in " << path << " ("
                      << (status_ ? "the program had ended with status " + std::to_string(*status_)
                                  : std::string("the program was still running"))
                      << "; its standard error: \"" << standardError() << "\")";
        return false;
    }
    bool waitForText(int row, int col, const std::string& text, int colour) {
        return waitForPicture([&](const Shot& s) { return TextShown(s, row, col, text, colour); });
    }

    // The run's end: the process exits with its status.
    std::optional<int> exitStatus() {
        if (!status_) status_ = WaitForExit(pid_, kDeadline);
        return status_;
    }

    std::string standardError() const { return StandardErrorIn(errFile_); }

    // Through the speed menu ("1": full speed) and the sound question ("n").
    void toStartScreen() {
        ASSERT_TRUE(waitForPicture([](const Shot& s) { return RowsAsOnTheStartScreen(s, 5, 9); }));
        x().type(window_, "1");
        x().type(window_, "n");
        x().keys(window_, {"Return"});
        ASSERT_TRUE(waitForText(14, 30, "Press SPACE to start", 14)) << "no start screen";
    }

    // From the start screen through the level-1 card into level 1; the hero's
    // column on row 4 once he shows.
    int toLevelOne() {
        x().keys(window_, {"space"});
        EXPECT_TRUE(waitForPicture([](const Shot& s) { return !TextShown(s, 14, 30, "Press SPACE to start", 14); }));
        int column = 0;
        for (int tries = 0; tries < 50 && column == 0; ++tries) {
            x().keys(window_, {"space"});
            WaitFor([&] { return (column = HeroColumn(shot())) != 0; }, Seconds(1));
        }
        return column;
    }

    static XDisplay* display_;
    std::vector<std::string> arguments_;    // the program's, set before SetUp
    std::vector<std::string> environment_;  // changed for the program as SpawnWithEnvironment does, set before SetUp
    std::string configHome_;                // the program's XDG_CONFIG_HOME
    pid_t pid_ = -1;
    std::optional<int> status_;  // once the program has ended
    unsigned long window_ = 0;
    std::string errFile_;
};

XDisplay* PlayInWindow::display_ = nullptr;

TEST_F(PlayInWindow, TitleLogoRisesInLightBlueAtFourToThree) {
    // The window opens at 4:3: on this display of 1280 x 1024 with no window
    // manager, the largest within 85 % of it (1088 x 870) is 1088 x 816.
    const Shot first = shot();
    EXPECT_EQ(first.width, 1088);
    EXPECT_EQ(first.height, 816);
    // The logo stands on rows 5-9 in colour 9 once it has risen.
    EXPECT_TRUE(waitForPicture([](const Shot& s) { return RowsAsOnTheStartScreen(s, 5, 9); }))
        << "the logo never stood in place";
    const Shot logo = shot();
    EXPECT_TRUE(TextShown(logo, 25, 19, "Grumwold Demo", 15));
    // Its solid blocks are exactly the PC's light blue.
    EXPECT_TRUE(PictureDot(logo, 15 * 9 + 4, 4 * 16 + 8) == (Rgb{0x55, 0x55, 0xFF}));
    EXPECT_TRUE(BarsBlack(logo));
}

TEST_F(PlayInWindow, StartScreenTextsInTheirColours) {
    toStartScreen();
    // Its lines are written one after another: the first may show before the rest.
    EXPECT_TRUE(waitForPicture([](const Shot& s) { return RowsAsOnTheStartScreen(s, 1, 25); }));
    const Shot s = shot();
    // The three lines of the start screen, each in its colour.
    EXPECT_TRUE(TextShown(s, 14, 30, "Press SPACE to start", 14));
    EXPECT_TRUE(TextShown(s, 15, 30, "Press P for password", 13));
    EXPECT_TRUE(TextShown(s, 12, 35, "Grumwold", 15));
    EXPECT_EQ(standardError(), "");
}

// The speed menu's "8086" in the VGA's glyphs (the zero with its dot, read from
// the font file), and the cursor at the multiplier prompt on the VGA BIOS's
// scan lines 13 and 14 of its cell, in the colour in force (white).
TEST_F(PlayInWindow, TheMenuShowsTheVgaZeroAndThePromptTheVgaCursor) {
    ASSERT_TRUE(waitForText(12, 18, "1. 8086/8088/186", 15)) << "no speed menu";
    x().type(window_, "3");
    const std::string prompt = "Enter multiplier (1=286/386): ";
    ASSERT_TRUE(waitForText(16, 1, prompt, 15));
    const int col = 1 + static_cast<int>(prompt.size());
    const auto cursorLines = [&](const Shot& s) {
        const int x0 = (col - 1) * 9, y0 = 15 * 16;
        return DotsShown(s, x0, y0, x0 + 9, y0 + 16, [&](int x, int y) -> std::optional<Rgb> {
            if (x < x0 || x >= x0 + 9 || y < y0 || y >= y0 + 16) return std::nullopt;
            const bool lit = y - y0 == 13 || y - y0 == 14;
            return lit ? PcColourRgb(15) : Rgb{0, 0, 0};
        });
    };
    EXPECT_TRUE(waitForPicture(cursorLines)) << "no cursor on scan lines 13-14 at (16, " << col << ")";
}

TEST_F(PlayInWindow, HeroRunsAlongRowFourInLevelOne) {
    toStartScreen();
    const int first = toLevelOne();
    ASSERT_GT(first, 0) << "the hero never appeared on row 4";
    EXPECT_TRUE(waitForPicture([&](const Shot& s) { return HeroColumn(s) > first; }))
        << "the hero stayed at column " << first;
}

TEST_F(PlayInWindow, HiddenWindowHoldsTheGameStill) {
    // At the normal pace ("2") the hero runs about twenty columns a second.
    ASSERT_TRUE(waitForPicture([](const Shot& s) { return RowsAsOnTheStartScreen(s, 5, 9); }));
    x().type(window_, "2");
    x().type(window_, "n");
    x().keys(window_, {"Return"});
    ASSERT_TRUE(waitForText(14, 30, "Press SPACE to start", 14));
    const int before = toLevelOne();
    ASSERT_GT(before, 0);
    x().hide(window_);
    // Two seconds out of sight: forty columns, had the game gone on.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    x().show(window_);
    int after = 0;
    ASSERT_TRUE(waitForPicture([&](const Shot& s) { return (after = HeroColumn(s)) != 0; }));
    EXPECT_LT(after - before, 12) << "from column " << before << " to " << after;
    // And it goes on where it was.
    EXPECT_TRUE(waitForPicture([&](const Shot& s) { return HeroColumn(s) > after; }));
}

TEST_F(PlayInWindow, StormsOfKeysResizesAndHidingChangeNothingAndItStillEnds) {
    // At a slow pace (every pause 30 times as long), so that the hero is still
    // on row 4 however long the storms take.
    ASSERT_TRUE(waitForPicture([](const Shot& s) { return RowsAsOnTheStartScreen(s, 5, 9); }));
    x().type(window_, "330");
    x().keys(window_, {"Return"});
    x().type(window_, "n");
    x().keys(window_, {"Return"});
    ASSERT_TRUE(waitForText(14, 30, "Press SPACE to start", 14));
    ASSERT_GT(toLevelOne(), 0);
    // Hundreds of keys as fast as they can be typed ("s" stands the hero still),
    // a resize storm and the window hidden and shown over and over.
    x().type(window_, std::string(300, 's'), 1);
    for (int i = 0; i < 40; ++i) x().resize(window_, 400 + 23 * i, 300 + 17 * (i % 9));
    for (int i = 0; i < 10; ++i) {
        x().hide(window_);
        x().show(window_);
    }
    x().resize(window_, 1000, 600);
    EXPECT_TRUE(waitForPicture([](const Shot& s) {
        return s.width == 1000 && s.height == 600 && BarsBlack(s) && HeroColumn(s) != 0;
    })) << "the picture did not come back whole";
    x().close(window_);
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_EQ(standardError(), "");
}

// The window manager's frame is looked for only when the display says the
// window's frame was set: with no window manager none comes, and a storm of
// the window's own events never has the frame property read.
TEST_F(PlayInWindow, WithoutAWindowManagerItsEventsNeverReadTheFrame) {
    ASSERT_TRUE(waitForPicture([](const Shot& s) { return RowsAsOnTheStartScreen(s, 5, 9); }));
    PropertyReadings readings(x().name(), window_, "_NET_FRAME_EXTENTS");
    ASSERT_TRUE(readings.ok()) << "the X server does not record requests";
    for (int i = 0; i < 10; ++i) x().resize(window_, 600 + 40 * i, 450 + 30 * i);
    for (int i = 0; i < 3; ++i) {
        x().hide(window_);
        x().show(window_);
    }
    x().resize(window_, 1000, 750);
    // Every event taken: the picture is back, whole, at the last size.
    ASSERT_TRUE(waitForPicture([](const Shot& s) {
        return s.width == 1000 && s.height == 750 && BarsBlack(s) && RowsAsOnTheStartScreen(s, 5, 9);
    }));
    EXPECT_EQ(readings.stop(), 0);
}

TEST_F(PlayInWindow, ResizedWindowKeepsFourToThreeWithBlackBars) {
    toStartScreen();
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1200, 600}, Size{800, 900}, Size{1280, 1000}}) {
        x().resize(window_, size.width, size.height);
        EXPECT_TRUE(waitForPicture([&](const Shot& s) {
            return s.width == size.width && s.height == size.height && BarsBlack(s) &&
                   RowsAsOnTheStartScreen(s, 12, 17);
        })) << size.width
            << " x " << size.height;
    }
    // Bars to the left and right of a wide window, the picture 800 x 600 between.
    x().resize(window_, 1200, 600);
    ASSERT_TRUE(waitForPicture([](const Shot& s) { return s.width == 1200 && BarsBlack(s); }));
    const Area area = PictureArea(shot());
    EXPECT_EQ(area.x, 200);
    EXPECT_EQ(area.width, 800);
}

TEST_F(PlayInWindow, CtrlPauseAtAPromptBreaks) {
    ASSERT_TRUE(waitForPicture([](const Shot& s) { return RowsAsOnTheStartScreen(s, 5, 9); }));
    x().type(window_, "3");  // the definable speed: a number prompt
    x().type(window_, "12");
    x().keys(window_, {"ctrl+Pause"});
    int row = 0;
    EXPECT_TRUE(waitForPicture([&](const Shot& s) {
        for (row = 1; row <= kRows; ++row)
            if (FindText(s, row, "*Break*")) return true;
        return false;
    })) << "no *Break* shown";
    // "Hit any key", then the picture stays until one more key ends the program.
    x().keys(window_, {"x"});
    ASSERT_TRUE(WaitFor([&] { return x().title(window_).find("any key") != std::string::npos; }, kDeadline))
        << "title: " << x().title(window_);
    EXPECT_GT(FindText(shot(), row, "*Break*"), 0) << "the last picture went";
    x().keys(window_, {"x"});
    EXPECT_EQ(exitStatus(), 0);
}

// Keys that come while the program is busy (here: stopped) reach it at once
// when it looks again, each as it was typed: digits typed before Ctrl went
// down are digits, though Ctrl is still held when they are looked at.
TEST_F(PlayInWindow, KeysThatComeTogetherAreTakenAsTheyWereTyped) {
    ASSERT_TRUE(waitForText(12, 18, "1. 8086/8088/186", 15)) << "no speed menu";
    kill(pid_, SIGSTOP);
    x().type(window_, "3");
    x().type(window_, "12");
    x().keyDown(window_, "ctrl");
    x().keys(window_, {"Pause"});
    kill(pid_, SIGCONT);
    EXPECT_TRUE(waitForText(16, 1, "Enter multiplier (1=286/386): 12*Break*", 15));
    x().keyUp(window_, "ctrl");
}

struct Stage {
    const char* name;
    // Brings the game to the stage.
    void (*reach)(PlayInWindow&);
};

class ClosingAtEachStage : public PlayInWindow, public ::testing::WithParamInterface<Stage> {
public:
    void reachStartScreen() { toStartScreen(); }
    void reachLevelOne() {
        toStartScreen();
        EXPECT_GT(toLevelOne(), 0);
    }
    void reachSoundPrompt() {
        ASSERT_TRUE(waitForPicture([](const Shot& s) { return RowsAsOnTheStartScreen(s, 5, 9); }));
        x().type(window_, "1");
    }
    void reachLastPicture() {
        reachSoundPrompt();
        x().keys(window_, {"ctrl+c"});
        ASSERT_TRUE(waitForPicture([](const Shot& s) {
            for (int row = 1; row <= kRows; ++row)
                if (FindText(s, row, "*Break*")) return true;
            return false;
        }));
        x().keys(window_, {"x"});
        ASSERT_TRUE(WaitFor([&] { return x().title(window_).find("any key") != std::string::npos; }, kDeadline));
    }
};

TEST_P(ClosingAtEachStage, EndsTheProgramWithStatusZero) {
    GetParam().reach(*this);
    x().close(window_);
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_EQ(standardError(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Stages, ClosingAtEachStage,
    ::testing::Values(
        Stage{"title", [](PlayInWindow&) {}},
        Stage{"soundPrompt", [](PlayInWindow& game) { static_cast<ClosingAtEachStage&>(game).reachSoundPrompt(); }},
        Stage{"startScreen", [](PlayInWindow& game) { static_cast<ClosingAtEachStage&>(game).reachStartScreen(); }},
        Stage{"levelOne", [](PlayInWindow& game) { static_cast<ClosingAtEachStage&>(game).reachLevelOne(); }},
        Stage{"lastPicture", [](PlayInWindow& game) { static_cast<ClosingAtEachStage&>(game).reachLastPicture(); }}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(PlayInWindow, SignalEndsTheProgramWithItsStatus) {
    ASSERT_TRUE(waitForPicture([](const Shot& s) { return TextShown(s, 25, 19, "Grumwold Demo", 15); }));
    kill(pid_, SIGTERM);
    EXPECT_EQ(exitStatus(), 128 + SIGTERM);
}

// With tunes asked for and no sound device to play them on, the program says
// so at the end, in a line that carries its own name as its other lines do.
class NoSoundDevice : public PlayInWindow {
protected:
    void SetUp() override {
        environment_ = {"SDL_AUDIODRIVER=grumwold-no-such-driver"};
        PlayInWindow::SetUp();
    }
};

class RecordingToAFullDisk : public PlayInWindow {
protected:
    void SetUp() override {
        arguments_ = {"--record", "/dev/full"};
        PlayInWindow::SetUp();
    }
};

TEST_F(RecordingToAFullDisk, IsSaidAtOnceInTheTitleWithItsReasonAndTheGamePlaysOn) {
    const std::string reason = "the recording /dev/full cannot be written: No space left on device";
    ASSERT_TRUE(WaitFor([&] { return x().title(window_) == "Grumwold - " + reason; }, kDeadline))
        << "title: " << x().title(window_);
    toStartScreen();
    x().close(window_);
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_EQ(standardError(),
              "grumwold-window: the recording /dev/full could not be written whole: No space left on device\n");
}

TEST_F(NoSoundDevice, TheSilentTunesAreToldInTheWindowsOwnName) {
    ASSERT_TRUE(waitForPicture([](const Shot& s) { return RowsAsOnTheStartScreen(s, 5, 9); }));
    x().type(window_, "1");
    x().type(window_, "y");
    x().keys(window_, {"Return"});
    // The game's name under the prompt is first shown as the title tune
    // begins, after its first notes were handed to the sound device.
    ASSERT_TRUE(waitForText(12, 35, "Grumwold", 15)) << "the title tune never began";
    // Said at once in the title, not only at the end.
    const std::string notice = std::string(kSilentSoundNotice).substr(0, std::string(kSilentSoundNotice).size() - 1);
    EXPECT_TRUE(WaitFor([&] { return x().title(window_) == "Grumwold - " + notice; }, kDeadline))
        << "title: " << x().title(window_);
    x().close(window_);
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_EQ(standardError(), std::string("grumwold-window: ") + kSilentSoundNotice + "\n");
}

class Replaying : public PlayInWindow {
protected:
    void SetUp() override {
        arguments_ = {"--demo"};
        PlayInWindow::SetUp();
    }
};

TEST_F(Replaying, TheTitleSaysItIsAReplayWhereItIsAndAKeyEndsIt) {
    // "Grumwold - replay 12.3 / 82.8 s x1": the position, the length, the speed.
    const std::string replay = "Grumwold - replay ";
    const std::string length = " / 82.8 s x1";
    EXPECT_TRUE(WaitFor(
        [&] {
            const std::string title = x().title(window_);
            return title.rfind(replay, 0) == 0 && title.size() > length.size() &&
                   title.compare(title.size() - length.size(), length.size(), length) == 0;
        },
        kDeadline))
        << "title: " << x().title(window_);
    ASSERT_TRUE(waitForPicture([](const Shot& s) { return RowsAsOnTheStartScreen(s, 5, 9); }));
    x().keys(window_, {"x"});
    EXPECT_EQ(exitStatus(), 0);
}

TEST(NoDisplay, OneLineOnStandardErrorAndStatusOne) {
    struct Case {
        const char* name;
        std::vector<std::string> environment;
    };
    const Case cases[] = {
        {"no display named", {"DISPLAY", "WAYLAND_DISPLAY"}},
        {"empty names", {"DISPLAY=", "WAYLAND_DISPLAY="}},
        {"a display that is not there", {"DISPLAY=:999", "WAYLAND_DISPLAY"}},
        // The Wayland library says why it cannot connect in a line of its own,
        // unless it is not asked.
        {"a Wayland display with no runtime directory", {"DISPLAY", "WAYLAND_DISPLAY=wayland-gone", "XDG_RUNTIME_DIR"}},
        {"a Wayland display without its socket",
         {"DISPLAY", "WAYLAND_DISPLAY=wayland-gone", "XDG_RUNTIME_DIR=" GRUMWOLD_TEST_OUTPUT}},
        {"neither display there", {"DISPLAY=:999", "WAYLAND_DISPLAY=wayland-gone", "XDG_RUNTIME_DIR"}},
    };
    for (const Case& c : cases) {
        const std::string errFile = TestFile(".stderr");
        const pid_t pid = SpawnWithEnvironment(GRUMWOLD_WINDOW_EXECUTABLE, c.environment, errFile);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitForExit(pid, kDeadline), 1) << c.name;
        std::ifstream in(errFile);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u) << c.name << (lines.empty() ? "" : ": " + lines[0]);
        EXPECT_EQ(lines[0].rfind("grumwold-window: ", 0), 0u) << lines[0];
    }
}

// A display of the test's own, whose connection the test cuts or which it
// ends, or on which another program destroys the game's window.
enum class Cut {
    windowKilled,     // its connection cut, as xkill and xdotool windowkill do
    serverGone,       // the X server ends
    windowDestroyed,  // another program destroys the window itself
};
struct Loss {
    const char* name;
    void (*reach)(PlayInWindow&);
    Cut cut;
};

class DisplayLost : public PlayInWindow, public ::testing::WithParamInterface<Loss> {
public:
    void reachLevelOne() {
        toStartScreen();
        EXPECT_GT(toLevelOne(), 0);
    }
    void reachSoundPrompt() {
        ASSERT_TRUE(waitForPicture([](const Shot& s) { return RowsAsOnTheStartScreen(s, 5, 9); }));
        x().type(window_, "1");
        ASSERT_TRUE(waitForPicture([](const Shot& s) { return FindText(s, 11, "Sound (Y/N)?") == 1; }));
    }
    void minimiseAtTheSoundPrompt() {
        reachSoundPrompt();
        x().hide(window_);
    }

protected:
    void SetUp() override {
        own_ = std::make_unique<XDisplay>();
        PlayInWindow::SetUp();
    }
    XDisplay& display() override { return *own_; }
    std::unique_ptr<XDisplay> own_;
};

TEST_P(DisplayLost, EndsWithOneLineOfItsOwnAndStatusOne) {
    GetParam().reach(*this);
    const std::string name = own_->name();
    switch (GetParam().cut) {
        case Cut::windowKilled: ASSERT_TRUE(own_->kill(window_)) << "the window was gone"; break;
        case Cut::serverGone: own_->stopServer(); break;
        case Cut::windowDestroyed: own_->destroy(window_); break;
    }
    EXPECT_EQ(exitStatus(), 1);
    EXPECT_EQ(standardError(),
              GetParam().cut == Cut::windowDestroyed
                  ? "grumwold-window: the window on the display " + name + " was destroyed by another program\n"
                  : "grumwold-window: the connection to the display " + name + " was lost\n");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DisplayLost,
    ::testing::Values(
        Loss{"windowKilledAtTheTitle", [](PlayInWindow&) {}, Cut::windowKilled},
        Loss{"windowKilledInLevelOne", [](PlayInWindow& game) { static_cast<DisplayLost&>(game).reachLevelOne(); },
             Cut::windowKilled},
        Loss{"serverGoneAtTheSoundPrompt",
             [](PlayInWindow& game) { static_cast<DisplayLost&>(game).reachSoundPrompt(); }, Cut::serverGone},
        Loss{"serverGoneInLevelOne", [](PlayInWindow& game) { static_cast<DisplayLost&>(game).reachLevelOne(); },
             Cut::serverGone},
        Loss{"windowDestroyedInLevelOne", [](PlayInWindow& game) { static_cast<DisplayLost&>(game).reachLevelOne(); },
             Cut::windowDestroyed},
        // Minimised, the game waits for the display's events alone.
        Loss{"windowDestroyedWhileMinimised",
             [](PlayInWindow& game) { static_cast<DisplayLost&>(game).minimiseAtTheSoundPrompt(); },
             Cut::windowDestroyed}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Cut off while it opens its window (stopped as soon as the window is made,
// its connection cut, then let go on): SDL waits for the window to be shown
// inside Xlib, where a broken connection that Xlib is told to survive would
// keep it waiting for ever. It ends with one line of its own and status 1.
TEST(WindowKilledAsItOpens, EndsWithOneLineOfItsOwnAndStatusOne) {
    XDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    const std::string errFile = TestFile(".stderr");
    const pid_t pid = display.spawn(GRUMWOLD_WINDOW_EXECUTABLE, errFile);
    ASSERT_GT(pid, 0);
    // Drawing through SDL's renderer, the program makes its window afresh for
    // OpenGL before it shows it: the first one found may be gone by the time
    // the program is stopped, and then its new one is looked for.
    bool cut = false;
    for (int tries = 0; tries < 3 && !cut; ++tries) {
        const auto window = display.findWindow("Grumwold", pid, kDeadline, false);
        ASSERT_TRUE(window) << "no window was made";
        kill(pid, SIGSTOP);
        cut = display.kill(*window);
        kill(pid, SIGCONT);
    }
    ASSERT_TRUE(cut) << "the program's windows went before it could be cut off";
    const auto status = WaitForExit(pid, kDeadline);
    if (!status) {
        kill(pid, SIGKILL);
        WaitForExit(pid, kDeadline);
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(StandardErrorIn(errFile),
              "grumwold-window: the connection to the display " + display.name() + " was lost\n");
}

// A screen of the test's own size, with or without a window manager; one that
// starts after the window is shown stands for a window manager that is too
// busy to answer about its frame in time.
// The width the window opens at: the largest 4:3 (a width of whole fours)
// whose frame fits 85 % of the usable area.
int OpeningWidth(const Rect& usable, const Rect& frame, const Rect& inner) {
    const int borderW = frame.width - inner.width, borderH = frame.height - inner.height;
    const int roomW = usable.width * 85 / 100 - borderW, roomH = usable.height * 85 / 100 - borderH;
    return std::min(roomW, roomH * 4 / 3) / 4 * 4;
}

enum class WindowManager { none, fromTheStart, afterTheWindow };
struct Screenful {
    const char* name;
    int width, height;
    WindowManager windowManager;
};

class OpeningOn : public PlayInWindow, public ::testing::WithParamInterface<Screenful> {
protected:
    void SetUp() override {
        own_ = std::make_unique<XDisplay>(GetParam().width, GetParam().height,
                                          GetParam().windowManager == WindowManager::fromTheStart);
        PlayInWindow::SetUp();
        if (GetParam().windowManager != WindowManager::afterTheWindow) return;
        // Shown and drawn before the window manager comes.
        ASSERT_TRUE(waitForPicture([](const Shot& s) {
            return std::any_of(s.dots.begin(), s.dots.end(), [](const Rgb& dot) { return dot != Rgb{}; });
        }));
        ASSERT_TRUE(own_->startWindowManager()) << "openbox did not start";
    }
    XDisplay& display() override { return *own_; }
    std::unique_ptr<XDisplay> own_;
};

TEST_P(OpeningOn, TheLargestFourToThreeWhoseFrameFitsMostOfTheUsableArea) {
    // Once the window manager has framed it, and has placed it: a window
    // manager that answers late about its frame has the window made to fit
    // after it is shown.
    Rect frame, inner;
    const Rect usable = own_->usableArea();
    ASSERT_TRUE(WaitFor(
        [&] {
            frame = own_->outerFrame(window_);
            inner = own_->placement(window_);
            return GetParam().windowManager == WindowManager::none || frame.height > inner.height;
        },
        kDeadline))
        << "never framed";
    // The largest 4:3 (a width of whole fours) whose frame fits 85 % of the
    // usable area, centred in it.
    const int width = OpeningWidth(usable, frame, inner);
    const auto fitted = [&] {
        frame = own_->outerFrame(window_);
        inner = own_->placement(window_);
        return frame.inside(usable) && inner.width == width &&
               std::abs(2 * (frame.x - usable.x) + frame.width - usable.width) <= 1 &&
               std::abs(2 * (frame.y - usable.y) + frame.height - usable.height) <= 1;
    };
    WaitFor(fitted, kDeadline);
    EXPECT_TRUE(fitted()) << "frame " << frame.x << "," << frame.y << " " << frame.width << " x " << frame.height
                          << "; inside " << inner.width << " x " << inner.height << "; usable " << usable.x << ","
                          << usable.y << " " << usable.width << " x " << usable.height;
    EXPECT_EQ(inner.width, width);
    EXPECT_EQ(inner.height, width * 3 / 4);
    // The framed height, as a share of the usable height.
    EXPECT_GE(frame.height * 100, usable.height * 80);
    EXPECT_LE(frame.height * 100, usable.height * 90);
}

INSTANTIATE_TEST_SUITE_P(Screens, OpeningOn,
                         ::testing::Values(Screenful{"openbox1920x1080", 1920, 1080, WindowManager::fromTheStart},
                                           Screenful{"openbox1920x1200", 1920, 1200, WindowManager::fromTheStart},
                                           Screenful{"lateOpenbox1920x1080", 1920, 1080, WindowManager::afterTheWindow},
                                           Screenful{"bare1920x1200", 1920, 1200, WindowManager::none}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Its size, place and full screen are kept for the next run; a place that no
// longer fits the screen is fitted again.
class Remembering : public PlayInWindow {
protected:
    void SetUp() override {
        own_ = std::make_unique<XDisplay>(1920, 1080, true);
        PlayInWindow::SetUp();
    }
    XDisplay& display() override { return *own_; }
    std::unique_ptr<XDisplay> own_;

    // Ends the program as the player does, by closing its window, and starts it again.
    void again() {
        x().close(window_);
        ASSERT_EQ(exitStatus(), 0);
        status_.reset();
        PlayInWindow::SetUp();
    }
    std::string memory() const { return configHome_ + "/grumwold/window"; }
};

TEST_F(Remembering, TheSizePlaceAndFullScreenOfTheLastRun) {
    ASSERT_TRUE(waitForPicture([](const Shot& s) { return RowsAsOnTheStartScreen(s, 5, 9); }));
    x().resize(window_, 800, 600);
    ASSERT_TRUE(WaitFor([&] { return x().placement(window_).width == 800; }, kDeadline));
    const Rect resized = x().placement(window_);
    again();
    Rect placed;
    EXPECT_TRUE(WaitFor(
        [&] {
            placed = x().placement(window_);
            return placed.x == resized.x && placed.y == resized.y && placed.width == 800 && placed.height == 600;
        },
        kDeadline))
        << "opened at " << placed.x << "," << placed.y << " " << placed.width << " x " << placed.height << ", left at "
        << resized.x << "," << resized.y << " 800 x 600";

    // Full screen, kept; out of it again, the window has its place back.
    x().keys(window_, {"F11"});
    ASSERT_TRUE(WaitFor([&] { return x().placement(window_).width == 1920; }, kDeadline));
    again();
    EXPECT_TRUE(WaitFor([&] { return x().placement(window_).width == 1920 && x().placement(window_).height == 1080; },
                        kDeadline))
        << "not full screen again";
    x().keys(window_, {"F11"});
    EXPECT_TRUE(WaitFor([&] { return x().placement(window_).width == 800; }, kDeadline));
}

TEST_F(Remembering, APlaceThatNoLongerFitsIsFittedAgain) {
    struct Case {
        const char* what;
        const char* text;
        int width;  // the width opened at; 0: the opening size
    };
    const Case cases[] = {
        // Kept from a larger screen: too large for this one, so fitted afresh.
        {"too large", "grumwold-window 1\nplace 100 100 2400 1800\nfull-screen no\n", 0},
        // Off to the right of it: moved in, its size kept.
        {"off the screen", "grumwold-window 1\nplace 3000 200 800 600\nfull-screen no\n", 800},
        {"not the file's text", "grumwold-window 1\nplace here\n", 0},
    };
    for (const Case& c : cases) {
        kill(pid_, SIGKILL);
        WaitForExit(pid_, kDeadline);
        {
            std::filesystem::create_directories(configHome_ + "/grumwold");
            std::ofstream file(memory());
            file << c.text;
        }
        PlayInWindow::SetUp();
        Rect frame, inner;
        const Rect usable = own_->usableArea();
        EXPECT_TRUE(WaitFor(
            [&] {
                frame = own_->outerFrame(window_);
                inner = own_->placement(window_);
                const int width = c.width ? c.width : OpeningWidth(usable, frame, inner);
                return frame.height > inner.height && inner.width == width && frame.inside(usable);
            },
            kDeadline))
            << c.what << ": opened at " << inner.x << "," << inner.y << " " << inner.width << " x " << inner.height;
    }
}

// At 1440 x 1080 (the window's size on a screen of 1271 rows, whose 85 % is
// 1080) the 400 rows of dots take 2.7 screen rows each.
class LargeWindow : public PlayInWindow {
protected:
    void SetUp() override {
        own_ = std::make_unique<XDisplay>(1920, 1271);
        PlayInWindow::SetUp();
    }
    XDisplay& display() override { return *own_; }
    std::unique_ptr<XDisplay> own_;
};

TEST_F(LargeWindow, EveryRunOfLogoDotsIsAsTallAsItsDotsMakeIt) {
    ASSERT_TRUE(waitForPicture([](const Shot& s) { return RowsAsOnTheStartScreen(s, 5, 9); }));
    const Shot s = shot();
    ASSERT_EQ(s.width, 1440);
    ASSERT_EQ(s.height, 1080);
    const double perDot = 1080.0 / 400;
    // Down each column of dots through the logo (rows 5 to 9, light blue on
    // black), each run of lit dots: its screen rows, the blended ones counted
    // by how much light blue they hold (the blue channel: 0xFF lit, 0 black).
    int runs = 0;
    for (int px = 0; px < 720; ++px) {
        const int x = 2 * px + 1;
        int py = 4 * 16;
        while (py < 9 * 16) {
            const auto lit = [&](int dotRow) {
                const Cell& cell = StartScreen().at(dotRow / 16 + 1, px / 9 + 1);
                return cell.colour == 9 && CellDotLit(cell, px % 9, dotRow % 16);
            };
            if (!lit(py)) {
                ++py;
                continue;
            }
            int end = py;
            while (end < 9 * 16 && lit(end)) ++end;
            if (end < 9 * 16 && py > 4 * 16) {  // runs wholly inside the logo's rows
                double covered = 0;
                for (int y = static_cast<int>(py * perDot) - 2; y <= static_cast<int>(end * perDot) + 2; ++y)
                    covered += s.at(x, y).b / 255.0;
                EXPECT_NEAR(covered, (end - py) * perDot, 0.5) << "dots " << py << " to " << end << " of column " << px;
                ++runs;
            }
            py = end;
        }
    }
    EXPECT_GT(runs, 50) << "the logo's runs were not found";
}

TEST_F(LargeWindow, WholeMultiplesOnlyDrawEveryDotTwoByTwoOnBlack) {
    // Restarted with --scale integer. Of the whole multiples that fit 1440 x
    // 1080 (up to 2 across and 2 down), 2 x 2 is the nearest to 4:3 (1 x 2 is
    // further off): 1440 x 800, 140 rows of black above and below.
    kill(pid_, SIGKILL);
    WaitForExit(pid_, kDeadline);
    arguments_ = {"--scale", "integer"};
    PlayInWindow::SetUp();
    const auto whole = [](const Shot& s) {
        if (s.width != 1440 || s.height != 1080) return false;
        for (int y : {0, 139, 940, 1079})
            for (int x = 0; x < 1440; ++x)
                if (!(s.at(x, y) == Rgb{0, 0, 0})) return false;
        // The logo's rows, every dot its colour in all four of its pixels.
        for (int py = 4 * 16; py < 9 * 16; ++py)
            for (int px = 0; px < 720; ++px) {
                const Cell& cell = StartScreen().at(py / 16 + 1, px / 9 + 1);
                const Rgb dot = CellDotLit(cell, px % 9, py % 16) ? PcColourRgb(cell.colour) : Rgb{0, 0, 0};
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        if (!(s.at(2 * px + dx, 140 + 2 * py + dy) == dot)) return false;
            }
        return true;
    };
    EXPECT_TRUE(waitForPicture(whole));
}

}  // namespace
}  // namespace grumwold::window_test
