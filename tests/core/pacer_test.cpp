// The pacer on a fake clock: the real time a run takes, what it waits for and
// what it lets go.
#include "platform/core/pacing/pacer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace grumwold {
namespace {

// A fake machine: a real clock that moves only when the pacer waits (or when a
// test says work took time), and things that arrive at given real times.
struct Machine {
    struct Arrival {
        Micros at;
        enum Kind { Key, Pause, Signal, Nothing } kind;
        Micros pauseLength = 0;
    };
    Micros now = 0;
    std::vector<Arrival> arrivals;  // in time order
    std::size_t next = 0;
    std::vector<Micros> waits;  // the limit of every wait
    Pacer pacer{[this] { return now; }, [this](Micros until) { return wait(until); }};

    bool wait(Micros until) {
        waits.push_back(until);
        if (next < arrivals.size() && arrivals[next].at <= until) {
            const Arrival a = arrivals[next++];
            if (a.at > now) now = a.at;
            switch (a.kind) {
                case Arrival::Key: return true;
                case Arrival::Pause:
                    pacer.pause();
                    now += a.pauseLength;
                    pacer.resume();
                    return false;
                case Arrival::Signal: throw std::runtime_error("signal");
                case Arrival::Nothing: return false;
            }
        }
        if (until == kNever) throw std::logic_error("a wait without end and nothing to end it");
        if (until > now) now = until;
        return false;
    }

    // One sync at virtual time t, as a host does it; `slack` as the host would
    // give it.
    Pacer::Step sync(Micros t, bool slack = false) {
        const Pacer::Step step = pacer.step(t);
        if (step == Pacer::Step::Sleep) pacer.sleep(t, slack);
        return step;
    }
};

using Step = Pacer::Step;

TEST(Pacer, WhatASyncDoes) {
    struct Case {
        const char* name;
        Micros realAtSync;  // the real time the game reaches the sync
        Micros t;
        Step step;
        Micros realAfter;
        Micros virtualAfter;
    };
    const Case cases[] = {
        {"on time", 0, 0, Step::Go, 0, 0},
        {"ahead by the threshold: not worth a sleep", 0, kSleepThreshold, Step::Go, 0, 0},
        {"ahead by more: sleeps until t is due", 0, kSleepThreshold + 1, Step::Sleep, kSleepThreshold + 1,
         kSleepThreshold + 1},
        {"far ahead", 1'000, 300'000, Step::Sleep, 300'000, 300'000},
        {"behind, within the lag that is made up", 30'000, 10'000, Step::Present, 30'000, 30'000},
        {"behind, the picture shown not long ago", 10'000, 5'000, Step::Go, 10'000, 10'000},
        {"behind by more than the lag: the rest is let go", 500'000, 10'000, Step::Present, 500'000, 10'000 + kMaxLag},
    };
    for (const Case& c : cases) {
        Machine m;
        m.now = c.realAtSync;
        EXPECT_EQ(m.sync(c.t), c.step) << c.name;
        EXPECT_EQ(m.now, c.realAfter) << c.name;
        EXPECT_EQ(m.pacer.virtualNow(), c.virtualAfter) << c.name;
    }
}

TEST(Pacer, ASteadyRunTakesItsVirtualTimeInRealTime) {
    struct Case {
        const char* name;
        Micros cost;  // virtual time between syncs
        Micros work;  // real time the game needs between syncs
        int syncs;
        int sleeps;  // how many syncs sleep
    };
    const Case cases[] = {
        // A poll loop: 300 us a sync, nearly no work: a sleep every seventh sync.
        {"polls", 300, 5, 700, 100},
        // Level-1 frames of 50 ms with 1 ms of work: a sleep each frame.
        {"frames", 50'000, 1'000, 40, 40},
        // Work as long as the virtual cost: never a sleep, never a lag let go.
        {"as fast as the clock", 1'000, 1'000, 500, 0},
    };
    for (const Case& c : cases) {
        Machine m;
        Micros t = 0;
        int sleeps = 0;
        for (int i = 0; i < c.syncs; ++i) {
            m.now += c.work;
            t += c.cost;
            if (m.sync(t) == Step::Sleep) ++sleeps;
        }
        EXPECT_EQ(sleeps, c.sleeps) << c.name;
        // Real time ends where the virtual clock is, give or take one threshold.
        EXPECT_LE(m.now, t + c.work) << c.name;
        EXPECT_GE(m.now + kSleepThreshold, t) << c.name;
        EXPECT_EQ(m.pacer.dueAt(0), 0u) << c.name << ": nothing let go";
    }
}

TEST(Pacer, AnotherSpeedRunsVirtualTimeFromWhereItWasSet) {
    struct Case {
        const char* name;
        Speed speed;
        Micros virtualSpan;  // played after the speed is set at real 100 ms, virtual 100 ms
        Micros realSpan;     // the real time it takes
    };
    const Case cases[] = {
        {"the game's own pace", {1, 1}, 500'000, 500'000}, {"half the pace: twice as long", {1, 2}, 500'000, 1'000'000},
        {"three quarters", {3, 4}, 300'000, 400'000},      {"a quarter", {1, 4}, 50'000, 200'000},
        {"sixteen times", {16, 1}, 1'600'000, 100'000},
    };
    for (const Case& c : cases) {
        Machine m;
        EXPECT_EQ(m.sync(100'000), Step::Sleep) << c.name;
        m.pacer.setSpeed(c.speed);
        EXPECT_EQ(m.pacer.speed(), c.speed) << c.name;
        EXPECT_EQ(m.pacer.virtualNow(), 100'000) << c.name;
        m.sync(100'000 + c.virtualSpan);
        EXPECT_EQ(m.now, 100'000 + c.realSpan) << c.name;
        EXPECT_EQ(m.pacer.virtualNow(), 100'000 + c.virtualSpan) << c.name;
    }

    // Back to the game's pace: on from where slow motion had got to, not from
    // where the game's pace would have been.
    Machine m;
    m.pacer.setSpeed({1, 2});
    m.sync(100'000);
    EXPECT_EQ(m.now, 200'000);
    m.pacer.setSpeed({1, 1});
    m.sync(150'000);
    EXPECT_EQ(m.now, 250'000);

    // A speed that is no speed is refused: the pace stays as it was.
    m.pacer.setSpeed({0, 1});
    m.pacer.setSpeed({1, -2});
    EXPECT_EQ(m.pacer.speed(), (Speed{1, 1}));
}

TEST(Pacer, ARunBroughtToATimeWithoutPacingGoesOnFromThere) {
    Machine m;
    m.now = 7'000;
    m.pacer.restartAt(31'400'000);  // a replay sought to 31.4 s
    EXPECT_EQ(m.pacer.virtualNow(), 31'400'000);
    EXPECT_EQ(m.sync(31'450'000), Step::Sleep);
    EXPECT_EQ(m.now, 57'000);
    // And back to an earlier time: due at once again, not owed.
    m.pacer.restartAt(2'000'000);
    EXPECT_NE(m.sync(2'000'000), Step::Sleep);
    EXPECT_EQ(m.pacer.dueAt(1'000'000), 0);
    EXPECT_EQ(m.pacer.dueAt(2'100'000), 157'000);
    // A pause at another speed is not counted either.
    m.pacer.setSpeed({1, 2});
    m.pacer.pause();
    m.now += 1'000'000;
    m.pacer.resume();
    m.sync(2'050'000);
    EXPECT_EQ(m.now, 1'057'000 + 100'000);
}

TEST(Pacer, AStallIsLetGoAndThePaceResumes) {
    Machine m;
    for (Micros t = 50'000; t <= 500'000; t += 50'000) m.sync(t);
    EXPECT_EQ(m.now, 500'000u);
    m.now += 3'000'000;  // the machine stalls for 3 s
    EXPECT_EQ(m.sync(550'000), Step::Present);
    EXPECT_EQ(m.pacer.virtualNow(), 550'000 + kMaxLag);
    // The next frames make up the lag that was kept, then follow the clock again.
    EXPECT_EQ(m.sync(600'000), Step::Go);
    EXPECT_EQ(m.sync(650'000), Step::Sleep);
    const Micros resumed = m.now;
    m.sync(700'000);
    EXPECT_EQ(m.now - resumed, 50'000u);
}

TEST(Pacer, SleepsAndWhatEndsThem) {
    struct Case {
        const char* name;
        bool slack;
        std::vector<Machine::Arrival> arrivals;
        Micros endsAt;       // real time when the sleep is over
        Micros virtualThen;  // virtual time then
    };
    // A sync at virtual 100 ms, reached at real 0.
    constexpr Micros t = 100'000;
    const Case cases[] = {
        {"until t is due", false, {}, t, t},
        {"with slack, a little past it", true, {}, t + kIdleSlack, t + kIdleSlack},
        {"a key before t: t still waited for", false, {{40'000, Machine::Arrival::Key}}, t, t},
        {"a key cuts the slack short once t is due", true, {{40'000, Machine::Arrival::Key}}, t, t},
        {"a key in the slack ends it at once", true, {{t + 5'000, Machine::Arrival::Key}}, t + 5'000, t + 5'000},
        {"an early wake-up changes nothing",
         true,
         {{10'000, Machine::Arrival::Nothing}},
         t + kIdleSlack,
         t + kIdleSlack},
        {"a pause moves t by its length", false, {{30'000, Machine::Arrival::Pause, 2'000'000}}, t + 2'000'000, t},
        {"a pause in the slack",
         true,
         {{t + 1'000, Machine::Arrival::Pause, 70'000}},
         t + kIdleSlack + 70'000,
         t + kIdleSlack},
    };
    for (const Case& c : cases) {
        Machine m;
        m.arrivals = c.arrivals;
        EXPECT_EQ(m.sync(t, c.slack), Step::Sleep) << c.name;
        EXPECT_EQ(m.now, c.endsAt) << c.name;
        EXPECT_EQ(m.pacer.virtualNow(), c.virtualThen) << c.name;
        EXPECT_EQ(m.next, c.arrivals.size()) << c.name << ": every arrival was waited for";
    }
}

TEST(Pacer, FollowingASyncShowsThePictureAndSleepsWithSlackOnlyWhenIdle) {
    struct Case {
        const char* name;
        Micros realAtSync;
        Micros t;
        Micros tonesUntil;
        bool shown;  // what showing the picture gives
        Step step;
        int presents;
        Micros realAfter;
    };
    constexpr Micros t = 100'000;
    const Case cases[] = {
        {"ahead, nothing new, no tone: sleeps with slack", 0, t, 0, false, Step::Sleep, 1, t + kIdleSlack},
        {"ahead, something shown: the sleep is put off", 0, t, 0, true, Step::Sleep, 1, 0},
        {"ahead, a tone sounds past t: sleeps until t", 0, t, t + 1, false, Step::Sleep, 1, t},
        {"ahead, the tone ends at t: slack", 0, t, t, false, Step::Sleep, 1, t + kIdleSlack},
        {"behind, not shown for a while: shows it, no sleep", 30'000, 10'000, 0, false, Step::Present, 1, 30'000},
        {"behind, shown not long ago: nothing", 10'000, 5'000, 0, false, Step::Go, 0, 10'000},
        {"on time: nothing", 0, 0, 0, false, Step::Go, 0, 0},
    };
    for (const Case& c : cases) {
        Machine m;
        m.now = c.realAtSync;
        int presents = 0;
        EXPECT_EQ(m.pacer.follow(c.t, c.tonesUntil,
                                 [&] {
                                     ++presents;
                                     return c.shown;
                                 }),
                  c.step)
            << c.name;
        EXPECT_EQ(presents, c.presents) << c.name;
        EXPECT_EQ(m.now, c.realAfter) << c.name;
        EXPECT_EQ(m.pacer.sleepPutOff(), c.step == Step::Sleep && c.shown) << c.name;
    }
}

TEST(Pacer, ASleepPutOffIsSleptWhenKeptAndOneWakeUpWhenDropped) {
    constexpr Micros t = 100'000;
    const auto shown = [] { return true; };
    const auto nothingNew = [] { return false; };
    {
        // Kept (something new is to be shown): until t, without slack.
        Machine m;
        EXPECT_EQ(m.pacer.follow(t, 0, shown), Step::Sleep);
        EXPECT_EQ(m.now, 0u);
        m.pacer.keepPutOffSleep();
        EXPECT_EQ(m.now, t);
        EXPECT_EQ(m.waits, std::vector<Micros>{t});
        EXPECT_FALSE(m.pacer.sleepPutOff());
        m.pacer.keepPutOffSleep();  // nothing put off any more
        EXPECT_EQ(m.waits.size(), 1u);
    }
    {
        // Dropped (nothing new until the next sleep): that one sleep alone.
        Machine m;
        m.pacer.follow(t, 0, shown);
        m.pacer.dropPutOffSleep();
        EXPECT_EQ(m.pacer.follow(2 * t, 0, nothingNew), Step::Sleep);
        EXPECT_EQ(m.waits, std::vector<Micros>{2 * t + kIdleSlack});
    }
    {
        // Kept once its time is past: no wait at all.
        Machine m;
        m.pacer.follow(t, 0, shown);
        m.now = t + 5'000;
        m.pacer.keepPutOffSleep();
        EXPECT_TRUE(m.waits.empty());
        EXPECT_EQ(m.now, t + 5'000);
    }
}

TEST(Pacer, APollBlocksOnlyWhenThereIsNothingElseToDo) {
    struct Case {
        const char* name;
        Micros t;
        Micros tonesUntil;
        bool shown;
        bool keyQueued;
        bool blocks;
    };
    constexpr Micros now = 50'000;
    const Case cases[] = {
        {"nothing shown, no key, no tone, in step", now, 0, false, false, true},
        {"in step to within the threshold", now + kSleepThreshold, 0, false, false, true},
        {"the tone ended at t", now, now, false, false, true},
        {"something was shown", now, 0, true, false, false},
        {"a key is queued", now, 0, false, true, false},
        {"a tone still sounds", now, now + 1, false, false, false},
        {"t is ahead", now + kSleepThreshold + 1, 0, false, false, false},
    };
    for (const Case& c : cases) {
        Machine m;
        m.now = now;
        m.arrivals = {{now + 3'000'000, Machine::Arrival::Key}};
        const Micros virtualBefore = m.pacer.virtualNow();
        int presents = 0;
        EXPECT_EQ(m.pacer.blockWhileOnlyPolling(c.t, c.tonesUntil, c.keyQueued,
                                                [&] {
                                                    ++presents;
                                                    return c.shown;
                                                }),
                  c.blocks)
            << c.name;
        EXPECT_EQ(presents, 1) << c.name << ": the picture is shown first";
        EXPECT_EQ(m.waits, c.blocks ? std::vector<Micros>{kNever} : std::vector<Micros>{}) << c.name;
        EXPECT_EQ(m.pacer.virtualNow(), virtualBefore) << c.name << ": neither blocking nor not moves the clock";
        EXPECT_FALSE(m.pacer.paused()) << c.name;
    }
}

TEST(Pacer, PausesAreNotCountedAndNestedOnesCountOnce) {
    Machine m;
    m.now = 1'000;
    m.pacer.pause();
    m.now = 2'000;
    m.pacer.pause();  // stopped by job control while paused already
    EXPECT_TRUE(m.pacer.paused());
    m.now = 3'000;
    m.pacer.resume();
    EXPECT_TRUE(m.pacer.paused());
    m.now = 5'000;
    m.pacer.resume();
    EXPECT_FALSE(m.pacer.paused());
    EXPECT_EQ(m.pacer.dueAt(0), 4'000u);
    EXPECT_EQ(m.pacer.virtualNow(), 1'000u);
    m.pacer.resume();  // one too many changes nothing
    m.now = 6'000;
    EXPECT_EQ(m.pacer.virtualNow(), 2'000u);
}

TEST(Pacer, ABlockHoldsTheVirtualClockUntilSomethingComes) {
    Machine m;
    m.now = 7'000;
    m.sync(7'000);
    const Micros before = m.pacer.virtualNow();
    m.arrivals = {{7'000 + 3'600'000'000ull, Machine::Arrival::Key}};  // an hour later
    m.pacer.block();
    EXPECT_EQ(m.waits, std::vector<Micros>{kNever});
    EXPECT_EQ(m.pacer.virtualNow(), before);
    EXPECT_FALSE(m.pacer.paused());
    // The next poll is due at once: the key is answered without a sleep.
    EXPECT_NE(m.sync(7'300), Step::Sleep);
    EXPECT_EQ(m.pacer.virtualNow(), 7'000u);
}

TEST(Pacer, ASignalDuringABlockLeavesNoPauseBehind) {
    Machine m;
    m.arrivals = {{5'000'000, Machine::Arrival::Signal}};
    EXPECT_THROW(m.pacer.block(), std::runtime_error);
    EXPECT_FALSE(m.pacer.paused());
    EXPECT_EQ(m.pacer.virtualNow(), 0u);
}

TEST(Pacer, TheFarEndOfTheClockSaturates) {
    Machine m;
    m.now = 1'000;
    m.pacer.pause();
    m.now = 2'000;
    m.pacer.resume();  // an offset, so that offset + t would wrap
    const Micros t = kNever - 10;
    EXPECT_EQ(m.pacer.dueAt(t), kNever);
    EXPECT_EQ(m.pacer.step(t), Step::Sleep);
    // An endless wait: it waits without a time limit (never a wrapped one)
    // until something ends the run.
    m.arrivals = {{50'000, Machine::Arrival::Key}, {90'000, Machine::Arrival::Signal}};
    EXPECT_THROW(m.pacer.sleep(t, true), std::runtime_error);
    EXPECT_EQ(m.waits, (std::vector<Micros>{kNever, kNever}));
    // And a lag is never let go past the far end either.
    m.now = kNever - 1;
    EXPECT_NE(m.pacer.step(kNever), Step::Sleep);
    EXPECT_EQ(m.pacer.dueAt(0), 1'000u);
}

TEST(Pacer, InputIsDueOnceAMillisecond) {
    Machine m;
    m.now = 10'000;
    EXPECT_TRUE(m.pacer.inputDue());
    m.pacer.inputRead();
    const Micros read = m.now;
    for (const Micros later : {Micros{0}, Micros{1}, kInputInterval - 1}) {
        m.now = read + later;
        EXPECT_FALSE(m.pacer.inputDue()) << later;
    }
    m.now = read + kInputInterval;
    EXPECT_TRUE(m.pacer.inputDue());
}

}  // namespace
}  // namespace grumwold
