/*
 * Runs the game body again and again until it returns or throws something other than RunAgain, and
 * turns a stored exception into one line on standard error.
 */
#include "platform/core/pacing/run_on_host.hpp"

#include <cstdio>

#include "console/console.hpp"

namespace grumwold {

int RunOnHost(Host& host, const std::function<void()>& body) {
    for (;;) {
        StartConsole(host);
        try {
            body();
        } catch (const RunEnd& end) {
            return end.status;
        } catch (const RunAgain&) {
            continue;
        }
        return 0;
    }
}

int ReportFailure(const char* program, std::exception_ptr error) {
    try {
        // Rethrowing a null pointer is undefined, so a null error skips to the general message
        // below.
        if (error) std::rethrow_exception(error);
        std::fprintf(stderr, "%s: stopped by an unexpected error\n", program);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: stopped by an unexpected error\n", program);
    }
    return 1;
}

}  // namespace grumwold
