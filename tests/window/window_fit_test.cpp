// Fitting the window as it opens: the place it is fitted to, the window
// manager's frame once known, and where SDL is asked to move it.
#include "platform/window/window_fit.hpp"

#include <gtest/gtest.h>

namespace grumwold {
namespace {

// A frame as openbox draws it: a title bar above, thin borders elsewhere.
constexpr Borders kOpenbox{1, 1, 22, 5};
const PixelRect kFullHd{0, 0, 1920, 1080};

TEST(WindowFit, TheRememberedPlaceWhereItStillFitsElseWhereTheWindowOpens) {
    struct Case {
        const char* what;
        std::optional<RememberedWindow> remembered;
        ScaleMode mode;
        PixelRect expected;
    };
    const PixelRect opening = OpeningPlace(kFullHd, kOpenbox, ScaleMode::kSharp);
    const Case cases[] = {
        {"nothing remembered", std::nullopt, ScaleMode::kSharp, opening},
        {"nothing remembered, whole multiples", std::nullopt, ScaleMode::kInteger,
         OpeningPlace(kFullHd, kOpenbox, ScaleMode::kInteger)},
        {"remembered where it fits",
         RememberedWindow{{100, 50, 800, 600}, false},
         ScaleMode::kSharp,
         {100, 50, 800, 600}},
        {"remembered full screen: its place out of it",
         RememberedWindow{{100, 50, 800, 600}, true},
         ScaleMode::kSharp,
         {100, 50, 800, 600}},
        {"remembered half off the screen: moved in",
         RememberedWindow{{1500, 50, 800, 600}, false},
         ScaleMode::kSharp,
         {1919 - 800, 50, 800, 600}},
        {"remembered larger than the screen: where it opens", RememberedWindow{{0, 0, 2400, 1800}, false},
         ScaleMode::kSharp, opening},
    };
    for (const Case& c : cases) EXPECT_EQ(FittedPlace(kFullHd, kOpenbox, c.remembered, c.mode), c.expected) << c.what;
}

TEST(WindowFit, TheFrameIsTheDisplaysWordElseWhatSdlKnowsWhenItKnowsAny) {
    struct Case {
        const char* what;
        std::optional<Borders> told, sdl, expected;
    };
    const Borders sdlFrame{2, 2, 20, 2};
    const Case cases[] = {
        {"told by the display", kOpenbox, sdlFrame, kOpenbox},
        {"told: none at all", Borders{}, sdlFrame, Borders{}},
        {"not told: SDL's", std::nullopt, sdlFrame, sdlFrame},
        {"not told, SDL knows of none: not framed yet", std::nullopt, Borders{}, std::nullopt},
        {"not told, SDL cannot say", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameOnceKnown(c.told, c.sdl), c.expected) << c.what;
}

TEST(WindowFit, SdlIsAskedForTheFramesCornerLessTheFrameItKnowsOf) {
    struct Case {
        const char* what;
        WindowPosition now;
        std::optional<Borders> sdl;
        std::optional<WindowPosition> expected;
    };
    const PixelRect place{366, 103, 1188, 891};
    const Case cases[] = {
        {"already there", {366, 103}, kOpenbox, std::nullopt},
        {"SDL knows the frame", {0, 0}, kOpenbox, WindowPosition{366, 103}},
        // Before the frame property reaches SDL it subtracts nothing: the
        // corner is asked for where the frame's corner is to go.
        {"SDL knows of no frame yet", {0, 0}, Borders{}, WindowPosition{365, 81}},
        {"SDL cannot say", {0, 0}, std::nullopt, WindowPosition{365, 81}},
        {"only the column differs", {0, 103}, kOpenbox, WindowPosition{366, 103}},
    };
    for (const Case& c : cases) EXPECT_EQ(MoveToAsk(place, c.now, kOpenbox, c.sdl), c.expected) << c.what;
}

}  // namespace
}  // namespace grumwold
