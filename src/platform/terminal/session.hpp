#pragma once
// Taking the terminal and giving it back.
namespace grumwold {

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that
// nothing the game opens later (the signal pipe, the capture of standard
// error) is given one of their numbers and then mistaken for them.
void EnsureStandardDescriptors();

}  // namespace grumwold
