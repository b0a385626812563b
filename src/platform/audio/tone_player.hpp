#pragma once
// The tone player: the process that plays a program's tones on SDL2's audio
// device, so that the program itself never loads SDL2 or the sound libraries
// under it (several of which can never be unloaded again). It reads tones from
// its standard input, a socket, and places each against the device's sample
// clock as the output in a program would, the time the tone spent on its way
// added; it says how the device does on the same socket. It ends when the
// socket's other end is closed (or its starter dies), and is told to when its
// device has rested.
namespace grumwold {

// Whether this program was started as the tone player (by name, with a socket
// as standard input): not an option a player can give.
bool IsTonePlayerCall(int argc, char** argv);

// Plays tones until the starter lets go; the process's exit status.
int RunTonePlayer(int argc, char** argv);

}  // namespace grumwold
