// A program that is the tone player and nothing else, for the tests of the
// output that starts one.
#include "platform/audio/tone_player.hpp"

int main(int argc, char** argv) {
    return grumwold::IsTonePlayerCall(argc, argv) ? grumwold::RunTonePlayer(argc, argv) : 2;
}
