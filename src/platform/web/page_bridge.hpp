#pragma once
// The page around the game: the calls the web host makes into the page's
// script (canvas, keys, Web Audio, the line under the screen). Times are in
// microseconds: real ones on performance.now(), virtual ones on the console's clock.
#include <cstdint>
#include <string>

#include "console/clock.hpp"
#include "platform/core/picture/picture_scale.hpp"
#include "platform/web/browser_keys.hpp"

namespace grumwold::page {

// Real time, in microseconds since the page began.
Micros RealNow();

// Suspends the game for a time (kNever: no timer at all; 0: only a turn of
// the page's event loop), or until a key arrives or the page is hidden or
// shown again, whichever is first.
void Sleep(Micros duration);

// Whether the game stands still: the page is hidden (another tab, a minimised
// window) or the instructions are open over it.
bool Hidden();

// The next key event the page has seen (KeyboardEvent.code and .key, and
// the modifiers held); false when there is none.
bool NextKey(KeyEvent& event);

// What the player asked of the page's controls for the run being played:
// slow motion slower or faster, or other keys for jump and stand (as the
// keys file says them, in `keys`).
enum class Request { None, Slower, Faster, Keys };
Request NextRequest(std::string& keys);
// The pace the run is shown at, for the page's slow motion buttons: shown
// from the first call, for a run that is played.
void Pace(int num, int den);

// Copies the rectangle `part` of the canvas's pixels (RGBA words, `width` x
// `height` of them) onto the canvas.
void Show(const std::uint32_t* pixels, int width, int height, const PixelRect& part);

// One square-wave tone; `now` is the virtual time of this moment.
void Tone(int hz, Micros start, Micros length, Micros now);
// The line input's beep, after the tones still to sound.
void Beep(int hz, Micros length);

// Tells the page whether a line is being typed at a prompt (the game shows
// the cursor then and only then), so that it offers the device's keyboard.
void Typing(bool typing);
// While a line is typed: the prompt it answers and the answer as the screen
// shows it, the caret that many characters into it (UTF-8 texts).
void Typed(const std::string& prompt, const std::string& answer, int caret);

// Tells the page where the grid and the picture live, for its test hooks.
void Attach(const void* screen, const std::uint32_t* pixels);

// The run is over with this status: the last picture stays, with a line
// offering another run.
void Ended(int status);
// The game stopped on a fault: one line on the page says so.
void Fault(const char* what);

}  // namespace grumwold::page
