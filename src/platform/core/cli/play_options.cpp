/*
 * Registers the options for a played run on a CommandLine. Each value is checked as it is read but
 * kept as text in PlayOptions; one rule then compares the options with each other and with the run
 * options, once all are stored.
 */
#include "platform/core/cli/play_options.hpp"

#include "platform/core/keys/play_keys.hpp"
#include "platform/core/pacing/slow_motion.hpp"

namespace grumwold {

void AddPlayOptions(CommandLine& line, PlayOptions& play, const RunOptions& run) {
    // The keys read here are thrown away; only the reason for a refusal, if there is one, is
    // passed on.
    const auto keyList = [](const std::string& value) {
        std::vector<PressedKey> keys;
        return ReadKeyList(value, keys);
    };
    line.addValue("jump-key", "KEYS",
                  "the keys that jump, in place of space and a pad's A: names separated by commas (j,up,pad-a)",
                  play.jumpKeys, keyList);
    line.addValue("stand-key", "KEYS", "the keys that stand still, in place of s and a pad's X (as --jump-key)",
                  play.standKeys, keyList);
    line.addValue("slow", "PACE",
                  std::string("start in slow motion, at PACE of the game's pace: ") + kSlowPaceWords +
                      "; F7 and F8 change it in play",
                  play.slow, [](const std::string& value) {
                      if (ReadSlowPace(value)) return std::string();
                      return "'" + Shown(value) + "' is not a pace: " + kSlowPaceWords;
                  });
    // Both structs are captured by reference and have to outlive the parsing. The rule sees run as
    // finally filled, wherever --demo or --replay stood in the line.
    line.addRule([&play, &run] {
        if (!play.slow.empty() && (run.demo || !run.replayFrom.empty())) {
            return std::string("--slow is for a run that is played: a replay goes at its own pace");
        }
        // The two lists are compared only when both were given.
        if (play.jumpKeys.empty() || play.standKeys.empty()) return std::string();
        PlayKeys keys;
        // The results can be ignored: a list given on the command line has already passed keyList.
        ReadKeyList(play.jumpKeys, keys.jump);
        ReadKeyList(play.standKeys, keys.stand);
        return KeysClash(keys);
    });
}

}  // namespace grumwold
