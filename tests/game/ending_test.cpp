// The ending: "ALRIGHT!" held on the screen, one key taken, then the credits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "level2/level2.hpp"
#include "scenario.hpp"

namespace grumwold {
namespace {

using namespace scenario;

// Plays the ending on a headless host with keys already typed, then looks at it in two places: a
// snapshot taken during the run for the word, and the console after the run for the credits. Keys
// the ending did not take are drained from the queue and compared in order with leftUnread. The
// case without keys shows that the ending finishes unprompted.
struct PendingCase {
    const char* name;
    std::vector<KeyText> pending;
    std::vector<KeyText> leftUnread;
};

class Ending : public ::testing::TestWithParam<PendingCase> {};

TEST_P(Ending, TakesAtMostOneKeyAndEndsOnTheCredits) {
    const PendingCase& c = GetParam();
    HeadlessHost host;
    for (const KeyText& key : c.pending) host.type(key);
    // Must be set up before the run, because the credits have replaced the word by the time it
    // ends.
    host.snapshotWhen("alright", Shows(1, 1, "ALRIGHT!"));
    const HeadlessRun run = RunOnHeadless(host, [] {
        OpenScreen();
        SetColor(14);  // Bill's last mark
        EndingScreens();
    });
    ASSERT_TRUE(run.finished);

    const Screen* alright = host.snapshot("alright");
    // An assertion that stops the test, since the pointer is dereferenced next.
    ASSERT_NE(alright, nullptr);
    // The word appears in the colour set before the ending began.
    EXPECT_EQ(alright->at(1, 1).colour, 14);
    for (int row = 2; row <= 25; ++row) EXPECT_TRUE(RowIsBlank(*alright, row));
    // The word stays up for its hold of about two seconds before the credits.
    EXPECT_GE(run.endedAt - *host.snapshotTime("alright"), 2'000'000u);

    const Screen& screen = TheConsole().screen;
    EXPECT_TRUE(MatchesGolden(&screen, "credits"));
    EXPECT_EQ(screen.cursorRow, 18);
    EXPECT_EQ(screen.cursorCol, 1);
    std::vector<KeyText> left;
    while (!TheConsole().keys.empty()) left.push_back(TheConsole().keys.pop());
    EXPECT_EQ(left, c.leftUnread);
}

INSTANTIATE_TEST_SUITE_P(Keys, Ending,
                         ::testing::Values(PendingCase{"none", {}, {}}, PendingCase{"space", {" "}, {}},
                                           PendingCase{"otherKey", {"q"}, {}},
                                           PendingCase{"several", {" ", "a", "b"}, {"a", "b"}}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace grumwold
