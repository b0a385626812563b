// Golden screens and the headless host's snapshots.
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "console/screen.hpp"
#include "console/timing.hpp"
#include "platform/headless/golden.hpp"
#include "platform/headless/headless_host.hpp"

namespace grumwold {
namespace {

TEST(Golden, RoundTripsAndNamesTheDifferingCells) {
    HeadlessHost host;
    StartConsole(host);
    SetCursor(2, 3);
    SetColor(14);
    PrintText("Hi" + CharText(219));
    const std::string golden = ScreenToGolden(TheConsole().screen);
    EXPECT_EQ(DiffGolden(golden, TheConsole().screen), "");
    EXPECT_NE(golden.find("  Hi█"), std::string::npos);
    EXPECT_NE(golden.find("..EEE"), std::string::npos);

    SetColor(12);
    SetCursor(2, 4);
    PrintText("o");
    const std::string diff = DiffGolden(golden, TheConsole().screen);
    EXPECT_NE(diff.find("(2,4): expected 'i' colour E, got 'o' colour C"), std::string::npos) << diff;
}

TEST(Golden, ShortLinesMeanBlanksAndMalformedTextIsReported) {
    HeadlessHost host;
    StartConsole(host);
    std::string blank;
    for (int i = 0; i < 25; ++i) blank += "\n";
    blank += "--\n";
    EXPECT_EQ(DiffGolden(blank, TheConsole().screen), "");
    EXPECT_NE(DiffGolden("nonsense\n", TheConsole().screen), "");
}

TEST(HeadlessHost, SnapshotsAtATimeAndWhenAConditionHolds) {
    HeadlessHost host;
    host.snapshotAt("later", 5000);
    host.snapshotWhen("star", [](const Screen& s) { return s.at(1, 1).code == '*'; });
    RunOnHeadless(host, [] {
        Wait(10);  // 3000 us
        SetCursor(1, 1);
        PrintText("*");
        Wait(10);  // 6000+ us
    });
    ASSERT_NE(host.snapshot("star"), nullptr);
    ASSERT_NE(host.snapshot("later"), nullptr);
    EXPECT_EQ(host.snapshot("later")->at(1, 1).code, '*');
    EXPECT_GE(*host.snapshotTime("later"), 5000u);
    EXPECT_EQ(host.snapshot("missing"), nullptr);
}

TEST(HeadlessHost, ADeadlineEndsARunThatWouldNeverEnd) {
    HeadlessHost host;
    host.setDeadline(1'000'000);
    const HeadlessRun run = RunOnHeadless(host, [] {
        for (;;) Wait(100);
    });
    EXPECT_FALSE(run.finished);
}

TEST(HeadlessHost, RunEndCarriesTheExitStatus) {
    HeadlessHost host;
    const HeadlessRun run = RunOnHeadless(host, [] { throw RunEnd{0}; });
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0);
}

}  // namespace
}  // namespace grumwold
