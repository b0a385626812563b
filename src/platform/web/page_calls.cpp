// The calls the page's script makes into the module, outside the game's run:
// what the game's rules say about a key, asked while the key's event is still
// in hand (the page writes the event into a buffer of the module's), and the
// whole multiples the picture takes in the room the page has.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/keys/play_keys.hpp"
#include "platform/core/picture/picture_scale.hpp"
#include "platform/web/browser_keys.hpp"
#include "platform/web/page_bridge.hpp"

namespace {

grumwold::page::KeyEvent& AskedKey() {
    static grumwold::page::KeyEvent event{};
    return event;
}

// What the Keys dialog is told: a key's name, or why it is refused.
char* Answer() {
    static char answer[256];
    return answer;
}

// The keys the Keys dialog would choose, as a keys file says them.
constexpr int kKeysTextSize = 1024;
char* KeysText() {
    static char text[kKeysTextSize];
    return text;
}

void SetAnswer(const std::string& text) {
    const std::size_t size = std::min(text.size(), std::size_t{255});
    std::memcpy(Answer(), text.data(), size);
    Answer()[size] = '\0';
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

// The Keys dialog's answer, as UTF-8 with its terminating zero.
EMSCRIPTEN_KEEPALIVE const char* grumwold_answer() { return Answer(); }

// The name of the key written into the buffers (or of the pad's button
// `padIndex`, when it is not negative), for the Keys dialog: 1 with the name
// as the answer, 0 with why it cannot be chosen.
EMSCRIPTEN_KEEPALIVE int grumwold_key_name(int modifiers, int padIndex) {
    using namespace grumwold;
    page::KeyEvent& event = AskedKey();
    event.modifiers = modifiers;
    const ChosenKeyName chosen = NameToChoose(BrowserKeyOf(event), padIndex);
    SetAnswer(chosen.name.empty() ? chosen.why : chosen.name);
    return chosen.name.empty() ? 0 : 1;
}

// Where the page writes keys as a keys file says them (UTF-8, with its
// terminating zero), for grumwold_check_keys.
EMSCRIPTEN_KEEPALIVE char* grumwold_keys_buffer() { return KeysText(); }
EMSCRIPTEN_KEEPALIVE int grumwold_keys_buffer_size() { return kKeysTextSize; }

// Whether the keys written into the keys buffer go together: 1, or 0 with
// why not as the answer.
EMSCRIPTEN_KEEPALIVE int grumwold_check_keys() {
    using namespace grumwold;
    KeysText()[kKeysTextSize - 1] = '\0';
    const KeysFileReading reading = ReadKeysFile(KeysText());
    if (!reading.faults.empty()) {
        SetAnswer(reading.faults.front().why);
        return 0;
    }
    SetAnswer(DescribeKeys(reading.keys));
    return 1;
}
}
