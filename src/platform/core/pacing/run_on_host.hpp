#pragma once
// Runs the game on a host and turns the way it ended into the exit status.
#include <exception>
#include <functional>

#include "console/host.hpp"

namespace grumwold {

// Starts a fresh console on the host and runs the body (the game) to its end.
// Returns 0 when the body returns and the status of a RunEnd that ends it; any
// other exception passes on to the caller.
int RunOnHost(Host& host, const std::function<void()>& body);

// Says on standard error why a run failed ("program: what") and returns the
// exit status of a failed run, 1.
int ReportFailure(const char* program, std::exception_ptr error);

}  // namespace grumwold
