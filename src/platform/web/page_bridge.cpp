/*
 * Carries the game's output to the page's script and brings the page's keys and requests back. The
 * functions in the namespace turn C++ arguments into what JavaScript can take, numbers and
 * addresses in the module's memory, and call their EM_JS counterparts. Input is polled: NextKey
 * and NextRequest lend buffers that the script fills before it returns. Of these calls only Sleep
 * awaits a promise, so the browser gets its turn there.
 */
#include "platform/web/page_bridge.hpp"

#include <emscripten.h>

// The page's script (the pieces in page/) sets up Module.page before the game starts; these
// are thin calls into it.

// The runtime's string helpers these calls use: emscripten 3.1.69 puts in only
// those asked for (3.1.6 has them all, and no way to ask).
#ifdef EM_JS_DEPS
EM_JS_DEPS(grumwold_page_bridge, "$stringToUTF8,$UTF8ToString");
#endif

EM_JS(double, grumwold_page_now, (), { return performance.now(); });
// The C++ stack is suspended until the promise settles, and page events can run in the meantime,
// so state they touch may differ after the call.
EM_ASYNC_JS(void, grumwold_page_sleep, (double ms), { await Module.page.sleep(ms); });
EM_JS(int, grumwold_page_hidden, (), { return Module.page.paused() ? 1 : 0; });
// A return of -1 means no event, so modifiers must never be negative. stringToUTF8 cuts a text to
// its buffer, terminating zero included; pad is a byte address, hence the shift by 2 to index
// 32-bit words.
EM_JS(int, grumwold_page_next_key, (char* code, int codeSize, char* key, int keySize, int* pad), {
    const event = Module.page.nextKey();
    if (!event) return -1;
    stringToUTF8(event.code, code, codeSize);
    stringToUTF8(event.key, key, keySize);
    HEAP32[pad >> 2] = event.pad;
    return event.modifiers;
});
EM_JS(int, grumwold_page_next_request, (char* keys, int keysSize), {
    const request = Module.page.nextRequest();
    if (!request) return 0;
    if ('keys' in request) stringToUTF8(request.keys, keys, keysSize);
    return request.kind;
});
EM_JS(void, grumwold_page_pace, (int num, int den), { Module.page.pace(num, den); });
EM_JS(void, grumwold_page_show, (const void* pixels, int width, int height, int x, int y, int w, int h),
      { Module.page.show(pixels, width, height, x, y, w, h); });
EM_JS(void, grumwold_page_tone, (int hz, double start, double length, double now),
      { Module.page.tone(hz, start, length, now); });
EM_JS(void, grumwold_page_beep, (int hz, double length), { Module.page.beep(hz, length); });
EM_JS(void, grumwold_page_typing, (int typing), { Module.page.typing(Boolean(typing)); });
EM_JS(void, grumwold_page_typed, (const char* prompt, const char* answer, int caret),
      { Module.page.typed(UTF8ToString(prompt), UTF8ToString(answer), caret); });
EM_JS(void, grumwold_page_attach, (const void* screen, const void* pixels), { Module.page.attach(screen, pixels); });
EM_JS(void, grumwold_page_ended, (int status), { Module.page.ended(status); });
EM_JS(void, grumwold_page_fault, (const char* what), { Module.page.fault(UTF8ToString(what)); });

namespace grumwold::page {

namespace {
constexpr double kMicrosPerMilli = 1000.0;
// A time as far as a double carries whole microseconds exactly.
double AsDouble(Micros t) { return t > (Micros{1} << 53) ? 9007199254740992.0 : static_cast<double>(t); }
}  // namespace

// The cast drops what is below a microsecond: 12.3456 ms gives 12345.
Micros RealNow() { return static_cast<Micros>(grumwold_page_now() * kMicrosPerMilli); }

void Sleep(Micros duration) {
    // kNever crosses as -1, which no real duration gives; 1500 microseconds cross as 1.5 ms, and 0
    // stays 0.
    grumwold_page_sleep(duration == kNever ? -1.0 : static_cast<double>(duration) / kMicrosPerMilli);
}

bool Hidden() { return grumwold_page_hidden() != 0; }

bool NextKey(KeyEvent& event) {
    int pad = -1;
    const int modifiers = grumwold_page_next_key(event.code, sizeof event.code, event.key, sizeof event.key, &pad);
    // With no event waiting, the modifiers and pad of the caller's event keep their old values.
    if (modifiers < 0) return false;
    event.modifiers = modifiers;
    event.pad = pad;
    return true;
}

Request NextRequest(std::string& keys) {
    // The page's keys are a few short lines; it checks them before it asks.
    char text[1024];
    // The script writes the buffer only when the request has keys, so without this the copy below
    // would read uninitialised memory.
    text[0] = '\0';
    const int kind = grumwold_page_next_request(text, sizeof text);
    keys = text;
    // These numbers are a contract with the page's script; 0 and any unknown kind become None.
    switch (kind) {
        case 1: return Request::Slower;
        case 2: return Request::Faster;
        case 3: return Request::Keys;
        default: return Request::None;
    }
}

void Pace(int num, int den) { grumwold_page_pace(num, den); }

void Show(const std::uint32_t* pixels, int width, int height, const PixelRect& part) {
    grumwold_page_show(pixels, width, height, part.x, part.y, part.width, part.height);
}

void Tone(int hz, Micros start, Micros length, Micros now) {
    grumwold_page_tone(hz, AsDouble(start), AsDouble(length), AsDouble(now));
}

void Beep(int hz, Micros length) { grumwold_page_beep(hz, AsDouble(length)); }

void Typing(bool typing) { grumwold_page_typing(typing ? 1 : 0); }

void Typed(const std::string& prompt, const std::string& answer, int caret) {
    grumwold_page_typed(prompt.c_str(), answer.c_str(), caret);
}

void Attach(const void* screen, const std::uint32_t* pixels) { grumwold_page_attach(screen, pixels); }

void Ended(int status) { grumwold_page_ended(status); }

void Fault(const char* what) { grumwold_page_fault(what); }

}  // namespace grumwold::page
