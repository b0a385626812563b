#pragma once
// Runs the game on a host and turns the way it ended into the exit status.
#include <exception>
#include <functional>

#include "console/host.hpp"

namespace grumwold {

// Thrown by a host to run the game again from its start on a fresh console (a
// replay sought back to an earlier moment replays its keys up to it).
struct RunAgain {};

// Starts a fresh console on the host and runs the body (the game) to its end.
// Returns 0 when the body returns and the status of a RunEnd that ends it; any
// other exception passes on to the caller. A RunAgain starts the body afresh.
int RunOnHost(Host& host, const std::function<void()>& body);

// Says on standard error why a run failed ("program: what") and returns the
// exit status of a failed run, 1.
int ReportFailure(const char* program, std::exception_ptr error);

}  // namespace grumwold
