// A build without Xlib: the window host asks nothing of an X server.
#include "platform/window/x11_connection.hpp"

namespace grumwold {

// Each query answers as its Xlib counterpart does for a window that is not on an X server, so
// callers can treat both alike.
bool X11ServerWithoutDirectRendering(SDL_Window*) { return false; }
void PrepareX11Errors() {}
void WatchX11Connection(SDL_Window*) {}
void StopThrowingOnX11Loss() {}
// Nothing is watched in this build, so no loss is ever recorded or thrown.
std::optional<std::string> LostX11Connection() { return std::nullopt; }
std::optional<std::string> RefusedX11Request() { return std::nullopt; }
std::optional<std::string> X11WindowDestroyed(const SDL_SysWMmsg*, SDL_Window*) { return std::nullopt; }
std::optional<Borders> X11FrameExtents(SDL_Window*) { return std::nullopt; }
std::optional<Borders> X11FrameExtentsSoFar(SDL_Window*) { return std::nullopt; }
// Must stay false, as X11FrameExtentsChanged below never reports a frame.
bool X11TellsOfFrames(SDL_Window*) { return false; }
bool X11FrameExtentsChanged(const SDL_SysWMmsg*, SDL_Window*) { return false; }

}  // namespace grumwold
