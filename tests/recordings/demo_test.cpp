// The demo the game comes with: the demo player's winning run, kept in the
// tree and built into the programs, still wins on this game.
#include <gtest/gtest.h>

#include "app/run_game.hpp"
#include "common/game_state.hpp"
#include "console/console.hpp"
#include "platform/core/pacing/run_on_host.hpp"
#include "platform/core/recordings/demo_recording.hpp"
#include "platform/core/recordings/recorded_host.hpp"
#include "platform/headless/golden.hpp"
#include "support/demo_player.hpp"

namespace grumwold {
namespace {

TEST(Demo, ReplayedHeadlessItReachesTheCredits) {
    const RecordingRead read = ParseRecording(DemoRecordingText());
    ASSERT_TRUE(read.recording) << DescribeProblem("the demo", read.problem);
    HeadlessHost host;
    ReplayHost replay(host, *read.recording);
    GameState game;
    EXPECT_EQ(RunOnHost(replay, [&game] { RunGame(game); }), 0);
    ASSERT_TRUE(host.closed());
    EXPECT_EQ(RowText(host.closedScreen(), 1).rfind("CONGRATULATIONS!", 0), 0u) << ScreenToGolden(host.closedScreen());
    EXPECT_EQ(game.billEnergy, 0);
    EXPECT_EQ(TheConsole().now, read.recording->endAt);
}

// A change of the game that changes the winning run shows here: record_demo
// makes the demo afresh.
TEST(Demo, IsWhatTheDemoPlayerPlaysNow) {
    const RecordedRun run = RecordDemoRun();
    EXPECT_TRUE(run.won()) << (run.closed ? ScreenToGolden(*run.closed) : "the screen was not closed");
    // The keys and the end; the first line names the version that recorded it.
    const std::string demo = DemoRecordingText();
    EXPECT_EQ(run.text.substr(run.text.find('\n')), demo.substr(demo.find('\n')))
        << "the demo is not the run the demo player wins now; "
           "record_demo src/platform/core/recordings/demo/won_run.rec makes it afresh";
}

}  // namespace
}  // namespace grumwold
