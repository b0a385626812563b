// The output whose tones a process of their own plays: the tones where the
// music rules put them, recorded by SDL's disk driver in that process; the
// player gone once its device rests, and when its starter ends or is killed;
// silent and quiet without a device or a player; nothing of the starter's in
// it but its socket.
#include "platform/audio/spawned_tone_output.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "audio/played_tones.hpp"
#include "audio/reference_music.hpp"
#include "audio/sdl_fixture.hpp"
#include "support/processes.hpp"

namespace grumwold {
namespace {

using namespace test;
using namespace std::chrono_literals;

// A buffer (10 ms of sound) written every millisecond: a tune plays in about a
// tenth of its time.
constexpr int kDiskDelayMs = 1;

// Waits (a bounded while) until the condition holds; whether it came to.
template <typename Condition>
bool Within(std::chrono::seconds deadline, Condition condition) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Whether a signal set as /proc shows it (in hexadecimal) holds the signal.
bool InSignalSet(const std::string& set, int signal) {
    return (std::stoull(set, nullptr, 16) >> (signal - 1) & 1) != 0;
}

// The level 1 card's tune as the music rules have it, handed over at once.
std::vector<ExpectedTone> CardTune() {
    ReferencePlayer reference;
    for (auto music : kLevel1CardTune) reference.play(music);
    return reference.tones();
}

void Play(SpawnedToneOutput& output, const std::vector<ExpectedTone>& tones) {
    for (const ExpectedTone& tone : tones) output.tone(tone.hz, tone.start, tone.length, 0);
}

TEST(SpawnedToneOutput, PlaysATuneAsScheduledAndThePlayerEndsOnceItsDeviceRests) {
    if (!HasAudioDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
    const auto tune = CardTune();
    DiskRecording recording(kDiskDelayMs);
    OutputCapture output;
    SpawnedToneOutput tones(TONE_PLAYER_FOR_TESTS_EXECUTABLE);
    Play(tones, tune);
    const pid_t player = tones.player();
    const bool audible = tones.audible();
    // Once let go, its end is waited for (and the process reaped).
    const bool rested = Within(60s, [&] { return tones.resting() && tones.player() == -1; });
    const bool playerEnded = !StillRunning(player);
    const auto children = ChildrenOf(getpid());
    const bool audibleWhileResting = tones.audible();

    // The next tone starts a player again.
    DiskRecording next(kDiskDelayMs);
    tones.tone(440, 0, 100'000, 0);
    const pid_t secondPlayer = tones.player();
    const bool audibleAgain = tones.audible();
    output.stop();

    ASSERT_GT(player, 0);
    EXPECT_TRUE(audible);
    EXPECT_TRUE(rested) << "the player was not let go after its device rested";
    EXPECT_TRUE(playerEnded);
    EXPECT_TRUE(children.empty()) << "the player was not waited for";
    EXPECT_TRUE(audibleWhileResting) << "a resting device counts as silent";
    EXPECT_GT(secondPlayer, 0);
    EXPECT_NE(secondPlayer, player);
    EXPECT_EQ(tones.started(), 2);
    EXPECT_TRUE(audibleAgain);
    EXPECT_EQ(output.text(), "") << "the player wrote over the screen";
    ExpectPlayedAsScheduled(recording.samples(), tune, "the level 1 card's tune");
}

TEST(SpawnedToneOutput, StaysSilentAndQuietWithoutADeviceOrAPlayer) {
    struct Case {
        const char* what;
        const char* program;
        const char* driver;
    };
    for (const Case c : {Case{"no such driver", TONE_PLAYER_FOR_TESTS_EXECUTABLE, "grumwold-no-such-driver"},
                         Case{"no player program", "/nonexistent/grumwold-tones", "dummy"},
                         Case{"a program that ends at once", "/bin/true", "dummy"}}) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        OutputCapture output;
        bool audible = true;
        pid_t player = -1;
        {
            SpawnedToneOutput tones(c.program);
            // Tone after tone, as a tune comes, without the output getting in the way.
            for (Micros at = 0; at < 1'000'000; at += 10'000) tones.tone(0, at, 8'000, at);
            player = tones.player();
            audible = tones.audible();
        }
        const auto children = ChildrenOf(getpid());
        output.stop();
        EXPECT_FALSE(audible) << c.what;
        EXPECT_EQ(output.text(), "") << c.what;
        EXPECT_TRUE(player <= 0 || !StillRunning(player)) << c.what;
        EXPECT_TRUE(children.empty()) << c.what;
    }
}

TEST(SpawnedToneOutput, ThePlayerHasNothingOfItsStartersButItsSocket) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that plays to nowhere
    // A descriptor any child would inherit, a blocked and an ignored signal.
    int inherited[2];
    ASSERT_EQ(pipe(inherited), 0);
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    const auto ignoredBefore = signal(SIGUSR2, SIG_IGN);

    SpawnedToneOutput tones(TONE_PLAYER_FOR_TESTS_EXECUTABLE);
    tones.tone(0, 0, 60'000'000, 0);  // an inaudible pitch, for a minute
    const pid_t player = tones.player();
    const auto descriptors = DescriptorsOf(player);
    const std::string blockedInPlayer = StatusLine(player, "SigBlk");
    const std::string ignoredInPlayer = StatusLine(player, "SigIgn");
    const pid_t group = getpgid(player);
    // Its own name, as top and ps show it (the player sets it as it starts).
    const bool named = Within(10s, [&] { return StatusLine(player, "Name") == "grumwold-tones"; });
    const std::string name = StatusLine(player, "Name");

    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    signal(SIGUSR2, ignoredBefore);
    const auto pipeTarget = DescriptorsOf(getpid()).at(inherited[0]);
    close(inherited[0]);
    close(inherited[1]);

    ASSERT_GT(player, 0);
    ASSERT_TRUE(descriptors.count(0) && descriptors.count(1) && descriptors.count(2));
    EXPECT_EQ(descriptors.at(0).rfind("socket:", 0), 0u) << descriptors.at(0);
    EXPECT_EQ(descriptors.at(1), "/dev/null");
    EXPECT_EQ(descriptors.at(2), "/dev/null");
    for (const auto& [fd, target] : descriptors) EXPECT_NE(target, pipeTarget) << "descriptor " << fd;
    // (The C library's own signals, above the ordinary ones, are its business.)
    EXPECT_FALSE(InSignalSet(blockedInPlayer, SIGUSR1)) << "blocked: " << blockedInPlayer;
    EXPECT_FALSE(InSignalSet(ignoredInPlayer, SIGUSR2)) << "ignored: " << ignoredInPlayer;
    EXPECT_EQ(group, getpgrp()) << "the player is not in its starter's process group";
    EXPECT_TRUE(named) << "the player is called " << name;
}

// The signals that end the job are the starter's to honour, also while the
// player is still starting up: the job's hang-up or interrupt that reaches it
// the moment it was started leaves it playing.
TEST(SpawnedToneOutput, TheJobsEndSignalsLeaveAPlayerJustStartedPlaying) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const int end : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        SCOPED_TRACE(strsignal(end));
        SpawnedToneOutput tones(TONE_PLAYER_FOR_TESTS_EXECUTABLE);
        tones.tone(0, 0, 60'000'000, 0);
        const pid_t player = tones.player();
        ASSERT_GT(player, 0);
        ASSERT_EQ(kill(player, end), 0);
        EXPECT_TRUE(tones.audible()) << "the player did not live to open its device";
        EXPECT_TRUE(StillRunning(player));
        EXPECT_EQ(tones.player(), player);
    }
}

// A program that stops itself stops its player too, and the player goes on
// with it, still heard and still the same.
TEST(SpawnedToneOutput, ThePlayerStopsAndGoesOnWithItsStarter) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SpawnedToneOutput tones(TONE_PLAYER_FOR_TESTS_EXECUTABLE);
    tones.tone(0, 0, 60'000'000, 0);
    const pid_t player = tones.player();
    ASSERT_GT(player, 0);
    ASSERT_TRUE(tones.audible());
    tones.programStopping();
    EXPECT_TRUE(Within(5s, [&] { return StatusLine(player, "State") == "T"; })) << StatusLine(player, "State");
    tones.programContinued();
    EXPECT_TRUE(Within(5s, [&] { return StillRunning(player) && StatusLine(player, "State") != "T"; }))
        << StatusLine(player, "State");
    EXPECT_TRUE(tones.audible());
    EXPECT_EQ(tones.player(), player);
}

// How the program that started the player goes.
enum class Going { killed, exitsWithoutLettingGo };

class StarterGone : public testing::TestWithParam<Going> {};

TEST_P(StarterGone, ThePlayerEndsToo) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    const pid_t starter = fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        auto* tones = new SpawnedToneOutput(TONE_PLAYER_FOR_TESTS_EXECUTABLE);  // never destroyed
        tones->tone(0, 0, 60'000'000, 0);
        const pid_t player = tones->player();
        [[maybe_unused]] const ssize_t n = write(told[1], &player, sizeof player);
        if (GetParam() == Going::exitsWithoutLettingGo) _exit(0);
        for (;;) pause();
    }
    close(told[1]);
    pid_t player = -1;
    const bool heard = read(told[0], &player, sizeof player) == sizeof player;
    close(told[0]);
    if (GetParam() == Going::killed) kill(starter, SIGKILL);
    waitpid(starter, nullptr, 0);
    ASSERT_TRUE(heard && player > 0);
    EXPECT_TRUE(Within(20s, [&] { return !StillRunning(player); })) << "the player outlived its starter";
}

INSTANTIATE_TEST_SUITE_P(Starter, StarterGone, testing::Values(Going::killed, Going::exitsWithoutLettingGo),
                         [](const testing::TestParamInfo<Going>& param) {
                             return param.param == Going::killed ? std::string("Killed")
                                                                 : std::string("ExitsWithoutLettingGo");
                         });

}  // namespace
}  // namespace grumwold
