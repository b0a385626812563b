// The calls the page's script makes into the module, outside the game's run:
// what the game's rules say about a key, asked while the key's event is still
// in hand (the page writes the event into a buffer of the module's), and the
// whole multiples the picture takes in the room the page has.
#include <emscripten.h>

#include "platform/core/picture/picture_scale.hpp"
#include "platform/web/browser_keys.hpp"
#include "platform/web/page_bridge.hpp"

namespace {

grumwold::page::KeyEvent& AskedKey() {
    static grumwold::page::KeyEvent event{};
    return event;
}

}  // namespace

extern "C" {

// Where the page writes a keydown event's code and key, each as UTF-8 with its
// terminating zero, in the sizes of KeyEvent.
EMSCRIPTEN_KEEPALIVE char* grumwold_key_code_buffer() { return AskedKey().code; }
EMSCRIPTEN_KEEPALIVE char* grumwold_key_value_buffer() { return AskedKey().key; }
EMSCRIPTEN_KEEPALIVE int grumwold_key_buffer_size() { return sizeof AskedKey().code; }

// Whether the browser keeps the key written into the buffers (its default
// action stays and the game never sees it).
EMSCRIPTEN_KEEPALIVE int grumwold_browser_keeps(int modifiers) {
    using namespace grumwold;
    page::KeyEvent& event = AskedKey();
    event.modifiers = modifiers;
    return BrowserKeeps(BrowserKeyOf(event)) ? 1 : 0;
}

// The whole multiples across and down of the picture's dots in `width` x
// `height` device pixels, by the window's rule: across << 16 | down.
EMSCRIPTEN_KEEPALIVE int grumwold_whole_multiples(int width, int height) {
    const grumwold::WholeMultiples multiples = grumwold::WholeMultiplesFor(width, height);
    return multiples.across << 16 | multiples.down;
}
}
