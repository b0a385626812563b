/*
 * Maps one typed key or seek-bar request to the steering action it asks for, keeping no state. A
 * seek request is taken first, then scan keys, then single characters, and whatever matches
 * nothing ends the replay.
 */
#include "platform/core/recordings/steering_keys.hpp"

namespace grumwold {

SteerAsked SteerOf(const SteeringKey& typed) {
    if (typed.seekTo) return {Steer::SeekTo, 0, *typed.seekTo};
    const KeyText& key = typed.key;
    if (IsScanKey(key)) {
        switch (ScanCodeOf(key)) {
            case scan::kRight: return {typed.shift ? Steer::FarForward : Steer::Forward};
            case scan::kLeft: return {typed.shift ? Steer::FarBack : Steer::Back};
            default: return {Steer::End};
        }
    }
    // Empty and longer texts leave here, so key[0] below exists and is the whole key.
    if (key.size() != 1) return {Steer::End};
    const char c = key[0];
    // '7' gives Tenth with 7.
    if (c >= '0' && c <= '9') return {Steer::Tenth, c - '0'};
    switch (c) {
        case ' ':
        case 'k': return {Steer::PausePlay};
        case '.': return {Steer::StepForward};
        case ',': return {Steer::StepBack};
        case ']': return {Steer::NextMarker};
        case '[': return {Steer::PreviousMarker};
        case '+': return {Steer::Faster};
        case '-': return {Steer::Slower};
        case kEnterCode:
        case 't': return {Steer::TakeOver};
        default: return {Steer::End};
    }
}

}  // namespace grumwold
