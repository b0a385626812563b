#include "platform/web/page_runs.hpp"

#include <emscripten.h>

// The page's script (page/runs.js) reads the link or the file before the game
// starts; the game waits for it once, then takes its parts.

// The runtime's string helpers these calls use (see page_bridge.cpp).
#ifdef EM_JS_DEPS
EM_JS_DEPS(grumwold_page_runs, "$lengthBytesUTF8,$stringToUTF8,$UTF8ToString");
#endif

EM_ASYNC_JS(int, grumwold_page_await_chosen, (), {
    Module.page.chosenRun = await Module.page.chosen();
    if (!Module.page.chosenRun) return 0;
    return Module.page.chosenRun.demo ? 2 : 1;
});
EM_JS(int, grumwold_page_chosen_length, (int part), {
    const run = Module.page.chosenRun;
    return part ? run.bytes.length : lengthBytesUTF8(run.name);
});
EM_JS(void, grumwold_page_chosen_copy, (int part, char* out, int size), {
    const run = Module.page.chosenRun;
    if (part) {
        HEAPU8.set(run.bytes.subarray(0, size), out);
    } else {
        stringToUTF8(run.name, out, size);
    }
});
// The moment a link opens its replay at, in microseconds of game time; -1: none.
EM_JS(double, grumwold_page_chosen_at, (), {
    const at = Module.page.chosenRun.at;
    return typeof at == 'number' && at >= 0 ? Math.floor(at * 1e6) : -1;
});
EM_JS(void, grumwold_page_say, (const char* text), { Module.page.say(UTF8ToString(text)); });
EM_JS(void, grumwold_page_note, (const char* text), { Module.page.note(UTF8ToString(text)); });
EM_JS(void, grumwold_page_recorded, (const char* text), { Module.page.recorded(UTF8ToString(text)); });

namespace grumwold::page {

namespace {

// A part of the chosen run, byte for byte (the recording's bytes as the file
// or the link held them, so that the reader says what the native one does).
std::string ChosenPart(int part) {
    const int length = grumwold_page_chosen_length(part);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    grumwold_page_chosen_copy(part, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

std::optional<ChosenRun> Chosen() {
    const int kind = grumwold_page_await_chosen();
    if (kind == 0) return std::nullopt;
    ChosenRun run;
    run.demo = kind == 2;
    run.name = ChosenPart(0);
    if (!run.demo) run.text = ChosenPart(1);
    if (const double at = grumwold_page_chosen_at(); at >= 0) run.startAt = static_cast<Micros>(at);
    return run;
}

void Say(const std::string& text) { grumwold_page_say(text.c_str()); }

void Note(const std::string& text) { grumwold_page_note(text.c_str()); }

void Recorded(const std::string& text) { grumwold_page_recorded(text.c_str()); }

}  // namespace grumwold::page
