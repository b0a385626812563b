/*
 * Holds the program's one console record and runs its virtual clock. Spend only adds to the clock;
 * real time passes when Sync or Poll hands the new time to the host. StartConsole comes first,
 * because without a host WaitForKey on an empty queue never returns.
 */
#include "console/console.hpp"

#include "console/costs.hpp"

namespace grumwold {

namespace {
Console theConsole;
}

Console& TheConsole() { return theConsole; }

void StartConsole(Host& host) {
    theConsole = Console{};
    theConsole.host = &host;
}

void Spend(Micros cost) {
    theConsole.now = SaturatingAdd(theConsole.now, cost);
    NoteOperation();
}

void NoteOperation() { theConsole.lastPollEmpty = false; }

void Sync() {
    if (theConsole.host != nullptr) theConsole.host->waitUntil(theConsole.now, theConsole.screen, theConsole.keys);
}

KeyText Poll() {
    // Read before Spend, which clears the flag; only a poll right after an empty one may use
    // waitForKey.
    const bool pollingOnly = theConsole.lastPollEmpty;
    Spend(kPollKeyMicros);
    if (theConsole.host != nullptr) {
        if (pollingOnly) {
            theConsole.host->waitForKey(theConsole.now, theConsole.screen, theConsole.keys);
        } else {
            theConsole.host->waitUntil(theConsole.now, theConsole.screen, theConsole.keys);
        }
    }
    KeyText key = theConsole.keys.pop();
    theConsole.lastPollEmpty = key.empty();
    return key;
}

KeyText WaitForKey() {
    NoteOperation();  // a key already queued is taken without a poll
    if (!theConsole.keys.empty()) return theConsole.keys.pop();
    for (;;) {
        KeyText key = Poll();
        if (!key.empty()) return key;
    }
}

void Beep() {
    if (theConsole.host != nullptr) theConsole.host->beep();
}

}  // namespace grumwold
