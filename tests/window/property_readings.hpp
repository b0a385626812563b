#pragma once
// What one client asks of the X server, seen from outside it through the
// server's RECORD extension: how often it reads one property of one window.
#include <memory>
#include <string>

namespace grumwold::window_test {

class PropertyReadings {
public:
    // From now on, the readings of `property` of `window` by the client that
    // made the window, on the display named `display` (check ok()).
    PropertyReadings(const std::string& display, unsigned long window, const std::string& property);
    ~PropertyReadings();
    PropertyReadings(const PropertyReadings&) = delete;
    PropertyReadings& operator=(const PropertyReadings&) = delete;

    // Whether the server records for us (it has the extension, and has begun).
    bool ok() const;
    // Stops recording once the server has handed over all it saw; how many
    // readings there were.
    int stop();

private:
    struct Recording;
    std::unique_ptr<Recording> recording_;
};

}  // namespace grumwold::window_test
