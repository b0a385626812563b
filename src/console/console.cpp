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

void Spend(Micros cost) { theConsole.now = SaturatingAdd(theConsole.now, cost); }

void Sync() {
    if (theConsole.host != nullptr) theConsole.host->waitUntil(theConsole.now, theConsole.screen, theConsole.keys);
}

KeyText WaitForKey() {
    while (theConsole.keys.empty()) {
        Spend(kPollKeyMicros);
        Sync();
    }
    return theConsole.keys.pop();
}

void Beep() {
    if (theConsole.host != nullptr) theConsole.host->beep();
}

}  // namespace grumwold
