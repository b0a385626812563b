#pragma once
// How a run is played, as the player chose it: the keys for jump and stand
// from the keys file ($XDG_CONFIG_HOME/grumwold/keys) with the command line's
// over them, and the pace it starts at.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/core/cli/play_options.hpp"
#include "platform/core/keys/play_keys.hpp"
#include "platform/core/pacing/pacer.hpp"

namespace grumwold {

// The keys file: $XDG_CONFIG_HOME/grumwold/keys, else
// $HOME/.config/grumwold/keys; empty when neither is set. A relative
// XDG_CONFIG_HOME is ignored, as the XDG base directory rules say.
std::string KeysFilePath(const char* xdgConfigHome, const char* home);

struct PlayChoice {
    PlayKeys keys;
    Speed pace;
    // The keys file's first fault, for the title while the game plays (its
    // faults are also said on standard error before the game starts); empty
    // when it has none.
    std::string keysFileFault;
};

// Reads the keys file at `keysFile` (none there: the game's own keys), and
// puts the options over it. The file's faults are said on `err`, each with
// its line ("program: FILE, line N: why; the line is left out", the first
// few of them), and the game plays with what could be read. Keys of an
// option that go against the file's (a key for both moves) are refused with
// status 2.
std::optional<PlayChoice> ChoosePlay(const std::string& program, const PlayOptions& options,
                                     const std::string& keysFile, std::FILE* err, int& refusedStatus);

}  // namespace grumwold
