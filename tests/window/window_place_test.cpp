// Where the window opens (the largest 4:3 whose frame fits 85 % of the usable
// area, at least the picture's own 720 x 540 where that fits; whole multiples
// of 720 x 540 with --scale integer), and what it remembers between runs.
#include "platform/window/window_place.hpp"

#include <gtest/gtest.h>

#include <string>

namespace grumwold {
namespace {

// A frame as openbox draws it: a title bar above, thin borders elsewhere.
constexpr Borders kOpenbox{1, 1, 22, 5};

struct OpeningCase {
    const char* what;
    PixelRect usable;
    Borders frame;
    ScaleMode mode;
    PixelRect expected;
};

TEST(WindowPlace, OpensAtTheLargestFourToThreeWhoseFrameFitsMostOfTheUsableArea) {
    const OpeningCase cases[] = {
        // 85 % of 1920 x 1080 is 1632 x 918; less the frame, 1630 x 891 holds
        // 4:3 at 1188 x 891; the framed 1190 x 918 centred.
        {"1920 x 1080 under openbox", {0, 0, 1920, 1080}, kOpenbox, ScaleMode::kSharp, {366, 103, 1188, 891}},
        // 85 % of 1280 x 1024 is 1088 x 870: 1088 x 816.
        {"1280 x 1024, no frame", {0, 0, 1280, 1024}, {}, ScaleMode::kSharp, {96, 104, 1088, 816}},
        // A panel at the top: the usable area starts below it. 85 % of its
        // 1040 rows is 884: 1176 x 882 (a width of whole fours).
        {"a panel above", {0, 40, 1920, 1040}, {}, ScaleMode::kSharp, {372, 119, 1176, 882}},
        // 85 % of 800 x 600 holds less than 720 x 540, which the whole area holds.
        {"800 x 600: the picture's own size", {0, 0, 800, 600}, {}, ScaleMode::kSharp, {40, 30, 720, 540}},
        {"640 x 480: what the whole area holds", {0, 0, 640, 480}, {}, ScaleMode::kSharp, {0, 0, 640, 480}},
        // Whole multiples: 1440 x 1080 and its frame do not fit 1080 rows.
        {"whole multiples on 1920 x 1080", {0, 0, 1920, 1080}, kOpenbox, ScaleMode::kInteger, {600, 278, 720, 540}},
        {"whole multiples on 1920 x 1200", {0, 0, 1920, 1200}, kOpenbox, ScaleMode::kInteger, {240, 68, 1440, 1080}},
    };
    for (const OpeningCase& c : cases) {
        const PixelRect place = OpeningPlace(c.usable, c.frame, c.mode);
        EXPECT_EQ(place, c.expected) << c.what << ": " << place.x << "," << place.y << " " << place.width << " x "
                                     << place.height;
        EXPECT_EQ(place.width * 3, place.height * 4) << c.what;
    }
}

TEST(WindowPlace, TheFramedHeightOnAFullHdScreenIsEightyToNinetyPerCentOfIt) {
    const PixelRect usable{0, 0, 1920, 1080};
    const PixelRect place = OpeningPlace(usable, kOpenbox, ScaleMode::kSharp);
    const double share = static_cast<double>(place.height + kOpenbox.top + kOpenbox.bottom) / usable.height;
    EXPECT_GE(share, 0.80);
    EXPECT_LE(share, 0.90);
}

TEST(WindowPlace, TheRememberedWindowReadsBackAndAnythingElseIsRefused) {
    for (const RememberedWindow& window :
         {RememberedWindow{{10, 20, 1188, 891}, false}, RememberedWindow{{-300, 5, 720, 540}, true}}) {
        EXPECT_EQ(ParseWindowMemory(WindowMemoryText(window)), window);
    }
    for (const char* text : {
             "",
             "grumwold-window 2\nplace 0 0 720 540\nfull-screen no\n",
             "grumwold-window 1\nplace 0 0 720 540\n",
             "grumwold-window 1\nfull-screen no\n",
             "grumwold-window 1\nplace 0 0 720\nfull-screen no\n",
             "grumwold-window 1\nplace 0 0 0 540\nfull-screen no\n",
             "grumwold-window 1\nplace 0 0 720 -540\nfull-screen no\n",
             "grumwold-window 1\nplace 0 0 72O 540\nfull-screen no\n",
             "grumwold-window 1\nplace 0 0 720 540\nfull-screen maybe\n",
             "grumwold-window 1\nplace 0 0 720 540\nfull-screen no\nsize 3\n",
             "grumwold-window 1\nplace 0 0 99999999999 540\nfull-screen no\n",
         }) {
        EXPECT_EQ(ParseWindowMemory(text), std::nullopt) << text;
    }
}

TEST(WindowPlace, ARememberedPlaceIsKeptWhereItFitsAndFittedAgainWhereItDoesNot) {
    const PixelRect usable{0, 0, 1920, 1080};
    struct Case {
        const char* what;
        PixelRect remembered;
        std::optional<PixelRect> expected;
    };
    const Case cases[] = {
        {"where it was", {100, 50, 1188, 891}, PixelRect{100, 50, 1188, 891}},
        {"at the usable area's corner, its frame just inside", {1, 22, 800, 600}, PixelRect{1, 22, 800, 600}},
        {"off the right of a smaller screen: moved in by the least",
         {1500, 50, 800, 600},
         PixelRect{1919 - 800, 50, 800, 600}},
        {"above the top: its title bar brought back on", {100, -200, 800, 600}, PixelRect{100, 22, 800, 600}},
        {"too large for the screen now: fitted afresh", {0, 0, 2400, 1800}, std::nullopt},
        {"its frame too tall for the screen", {0, 0, 1200, 1060}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PlaceRemembered(c.remembered, usable, kOpenbox), c.expected) << c.what;
}

TEST(WindowPlace, KeptInTheConfigurationFolder) {
    EXPECT_EQ(WindowMemoryPath("/home/vub/.my-config", "/home/vub"), "/home/vub/.my-config/grumwold/window");
    EXPECT_EQ(WindowMemoryPath(nullptr, "/home/vub"), "/home/vub/.config/grumwold/window");
    EXPECT_EQ(WindowMemoryPath("", "/home/vub"), "/home/vub/.config/grumwold/window");
    EXPECT_EQ(WindowMemoryPath("relative/config", "/home/vub"), "/home/vub/.config/grumwold/window");
    EXPECT_EQ(WindowMemoryPath(nullptr, nullptr), "");
    EXPECT_EQ(WindowMemoryPath("relative", ""), "");
}

}  // namespace
}  // namespace grumwold
