#include "platform/window/end_signals.hpp"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

#include "platform/core/pacing/run_signals.hpp"

namespace grumwold {

namespace {

std::atomic<int> gEndSignal{0};

sigset_t EndSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndSignals) sigaddset(&set, sig);
    return set;
}

}  // namespace

void WatchEndSignals(Uint32 signalEvent) {
    // Blocked before any other thread starts, so every thread inherits it and
    // only the watcher takes them.
    const sigset_t set = EndSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set, signalEvent] {
        int sig = 0;
        while (sigwait(&set, &sig) != 0) {
        }
        gEndSignal.store(sig);
        SDL_Event event{};
        event.type = signalEvent;
        SDL_PushEvent(&event);
    }).detach();
}

int EndSignal() { return gEndSignal.load(); }

}  // namespace grumwold
