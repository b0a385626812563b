#pragma once
// What the window host asks of the X server itself, through the Xlib
// connection SDL opened (nothing of it on other displays, or in a build
// without Xlib).
#include <SDL.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/window/window_place.hpp"

namespace grumwold {

// Whether the window is on an X server that offers no direct rendering
// (neither DRI3 nor DRI2): there OpenGL can only rasterise in software.
bool X11ServerWithoutDirectRendering(SDL_Window* window);

// Before SDL opens its connections: a request that fails only because the
// window it was sent to has gone (SDL's wake-up of its event wait, sent over a
// second connection) no longer ends the program from inside Xlib, a broken
// connection other than the window's ends it with one line of the game's own,
// and the window's connection, once broken, has no "extension missing" lines
// of the X extension library's.
void PrepareX11Errors();
// From now on the window's connection to the X server that breaks (the window killed, the
// server gone) no longer ends the program from inside Xlib: it is recorded,
// and on the thread that called this (the game's) X11ConnectionLost is thrown
// from where it was found, so that the host ends the run through its normal end.
void WatchX11Connection(SDL_Window* window);
struct X11ConnectionLost : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// From now on (the window's teardown, where nothing may throw) a broken
// connection is only recorded.
void StopThrowingOnX11Loss();
// When the connection broke, a sentence naming the display (as the connection's
// loss is thrown); nothing while it holds.
std::optional<std::string> LostX11Connection();
// What the X server refused, in a sentence naming the display, when it refused
// a request; nothing while it has not.
std::optional<std::string> RefusedX11Request();
// The display's name when the X event behind `message` says that the window
// was destroyed (by another program: the host destroys it only after its last
// event); nothing for any other event.
std::optional<std::string> X11WindowDestroyed(const SDL_SysWMmsg* message, SDL_Window* window);

// The window manager's frame around the window, asked for before the window
// is first shown; nothing when no window manager answers at once.
std::optional<Borders> X11FrameExtents(SDL_Window* window);
// The frame as the window manager has set it by now, without asking or waiting.
std::optional<Borders> X11FrameExtentsSoFar(SDL_Window* window);
// Whether the window is on an X server, whose events tell when its frame is
// set (X11FrameExtentsChanged); elsewhere only SDL's own idea of the frame is
// there to look at.
bool X11TellsOfFrames(SDL_Window* window);
// Whether the X event behind `message` says that the window's frame was set
// (or changed, or taken away) by a window manager.
bool X11FrameExtentsChanged(const SDL_SysWMmsg* message, SDL_Window* window);

}  // namespace grumwold
