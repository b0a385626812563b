// The run wrapper: the run's end as the exit status, on a fresh console.
#include "platform/core/pacing/run_on_host.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "console/console.hpp"
#include "console/costs.hpp"
#include "console/key_queue.hpp"
#include "platform/headless/headless_host.hpp"

namespace grumwold {
namespace {

// A body that returns gives 0, and a thrown RunEnd gives the status it carries, however deep the
// throw.
TEST(RunOnHost, TheWayTheRunEndsIsTheExitStatus) {
    struct Case {
        const char* name;
        std::function<void()> body;
        int status;
    };
    // The signal row follows the shell's custom of 128 plus the signal number: 128 + 15 is 143.
    const Case cases[] = {
        {"the game returns", [] {}, 0},
        {"the break at a prompt", [] { throw RunEnd{0}; }, 0},
        {"a signal", [] { throw RunEnd{128 + 15}; }, 143},
        {"a RunEnd from deep inside a wait",
         [] {
             // Ends only because PollKey moves the console's clock on; if polling cost no time,
             // this would loop forever.
             for (;;) {
                 PollKey();
                 if (TheConsole().now > 1000) throw RunEnd{7};
             }
         },
         7},
    };
    for (const Case& c : cases) {
        HeadlessHost host;
        EXPECT_EQ(RunOnHost(host, c.body), c.status) << c.name;
    }
}

TEST(RunOnHost, OtherFailuresPassOn) {
    HeadlessHost host;
    // Only RunEnd is turned into a status. Other exceptions reach the caller with their type kept.
    EXPECT_THROW(RunOnHost(host, [] { throw std::runtime_error("no"); }), std::runtime_error);
}

TEST(RunOnHost, EachRunStartsOnAFreshConsoleOnItsHost) {
    HeadlessHost first, second;
    // Leaves a key waiting and time spent, the two things the second run must not inherit.
    RunOnHost(first, [] {
        TheConsole().keys.push("x");
        Spend(5000);
    });
    // All three start at values the checks below reject, so a body that never ran would fail the
    // test.
    Micros startedAt = kNever;
    bool queueEmpty = false;
    Host* host = nullptr;
    RunOnHost(second, [&] {
        startedAt = TheConsole().now;
        queueEmpty = TheConsole().keys.empty();
        host = TheConsole().host;
        // Comes after the clock is read, since polling itself takes time.
        PollKey();
    });
    EXPECT_EQ(startedAt, 0u);
    EXPECT_TRUE(queueEmpty);
    EXPECT_EQ(host, &second);
    // One poll's cost exactly: the 5000 spent in the first run must not be added to it.
    EXPECT_EQ(second.lastSync(), kPollKeyMicros);
}

TEST(ReportFailure, SaysWhyAndGivesStatus1) {
    struct Case {
        std::exception_ptr error;
        const char* said;
    };
    // A thrown int has no message of its own, so the general wording stands in for it.
    const Case cases[] = {
        {std::make_exception_ptr(std::runtime_error("the terminal could not be set up")),
         "prog: the terminal could not be set up\n"},
        {std::make_exception_ptr(42), "prog: stopped by an unexpected error\n"},
    };
    for (const Case& c : cases) {
        // Capturing has to start before the call, and reading the text below ends it, which leaves
        // the next row free to start its own.
        testing::internal::CaptureStderr();
        const int status = ReportFailure("prog", c.error);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(status, 1);
    }
}

}  // namespace
}  // namespace grumwold
