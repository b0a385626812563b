/*
 * Counts how often one X client reads a given property of a given window, by having the server
 * record that client's GetProperty requests. Two connections to the same display share the work:
 * `control` creates, disables and frees the record context, while `data` carries the recorded
 * stream. The constructor enables recording and waits for its start, `Intercepted` counts matching
 * requests while `takeUntil` processes replies, and `stop` or the destructor disables the context
 * and drains the stream up to its end mark.
 */
#include "window/property_readings.hpp"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstring>

namespace grumwold::window_test {

namespace {

constexpr auto kPatience = std::chrono::seconds(10);

}  // namespace

struct PropertyReadings::Recording {
    Display* control = nullptr;
    Display* data = nullptr;  // the server's recorded protocol comes here alone
    XRecordContext context = 0;
    Window window = 0;
    Atom property = 0;
    bool started = false;
    bool ended = false;
    bool enabled = false;
    int readings = 0;

    // Runs inside XRecordProcessReplies, with the Recording passed as closure, so the object must
    // stay at one address while recording is enabled. `data_len` counts four-byte units: three
    // units make the 12 bytes needed to reach the end of the property.
    static void Intercepted(XPointer closure, XRecordInterceptData* data) {
        auto* self = reinterpret_cast<Recording*>(closure);
        if (data->category == XRecordStartOfData) self->started = true;
        if (data->category == XRecordEndOfData) self->ended = true;
        // GetProperty: opcode, delete, length, then the window and the property.
        if (data->category == XRecordFromClient && data->data_len * 4 >= 12 && data->data[0] == X_GetProperty) {
            std::uint32_t window = 0, property = 0;
            std::memcpy(&window, data->data + 4, 4);
            std::memcpy(&property, data->data + 8, 4);
            // Recorded bytes keep the client's byte order, so ids from a client of the opposite
            // order match only after swapping.
            if (data->client_swapped) {
                window = __builtin_bswap32(window);
                property = __builtin_bswap32(property);
            }
            if (window == self->window && property == self->property) ++self->readings;
        }
        XRecordFreeData(data);
    }

    // Takes what the server has sent until `done` holds; whether it came to that.
    template <typename Done>
    bool takeUntil(Done done) {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (!done()) {
            XRecordProcessReplies(data);
            // Checked again before polling, so that a finished wait doesn't sleep up to another
            // 100 ms.
            if (done()) break;
            if (std::chrono::steady_clock::now() > until) return false;
            pollfd in{ConnectionNumber(data), POLLIN, 0};
            poll(&in, 1, 100);
        }
        return true;
    }

    // Draining comes before freeing, since the callback still writes to this object. The null
    // checks cover a constructor that returned early.
    ~Recording() {
        if (enabled && !ended) {
            XRecordDisableContext(control, context);
            XSync(control, False);
            takeUntil([this] { return ended; });
        }
        if (context) XRecordFreeContext(control, context);
        if (data) XCloseDisplay(data);
        if (control) XCloseDisplay(control);
    }
};

PropertyReadings::PropertyReadings(const std::string& display, unsigned long window, const std::string& property)
    : recording_(std::make_unique<Recording>()) {
    Recording& r = *recording_;
    r.control = XOpenDisplay(display.c_str());
    r.data = XOpenDisplay(display.c_str());
    int major = 0, minor = 0;
    if (!r.control || !r.data || !XRecordQueryVersion(r.control, &major, &minor)) return;
    r.window = window;
    r.property = XInternAtom(r.control, property.c_str(), False);
    XRecordRange* range = XRecordAllocRange();
    if (!range) return;
    range->core_requests.first = X_GetProperty;
    range->core_requests.last = X_GetProperty;
    XRecordClientSpec client = window;  // any resource of a client names the client
    r.context = XRecordCreateContext(r.control, 0, &client, 1, &range, 1);
    XFree(range);
    // Requests on separate connections have no order between them, so the context must exist at
    // the server before `data` enables it.
    XSync(r.control, False);
    if (!r.context ||
        !XRecordEnableContextAsync(r.data, r.context, &Recording::Intercepted, reinterpret_cast<XPointer>(&r)))
        return;
    r.enabled = true;
    r.takeUntil([&r] { return r.started; });
}

PropertyReadings::~PropertyReadings() = default;

bool PropertyReadings::ok() const { return recording_->enabled && recording_->started; }

int PropertyReadings::stop() {
    Recording& r = *recording_;
    if (r.enabled && !r.ended) {
        XRecordDisableContext(r.control, r.context);
        XSync(r.control, False);
        r.takeUntil([&r] { return r.ended; });
    }
    // A second call skips the block once the end mark has come and gives the same count; without
    // recording it is 0.
    return r.readings;
}

}  // namespace grumwold::window_test
