#pragma once
// Turns the bytes a terminal sends into the game's key texts: characters as
// their code page 437 codes, and escape sequences for keys without a character
// as character 0 and a PC scan code. It reads no device and knows no curses, so
// it can be tested and fuzzed on bytes alone.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock.hpp"
#include "console/keys.hpp"
#include "platform/core/keys/pc_keys.hpp"
#include "platform/core/keys/utf8.hpp"

namespace grumwold {

// A lone Esc is told from the start of a sequence by this pause after it.
inline constexpr Micros kEscTimeoutMicros = 25'000;

class KeyDecoder {
public:
    // utf8: the terminal sends UTF-8; otherwise each byte above 127 is a
    // Latin-1 character.
    explicit KeyDecoder(bool utf8 = true);

    // A sequence the terminal's description names for a key (it takes
    // precedence over the built-in sequences of the common terminals).
    void addSequence(std::string_view bytes, const KeyText& key);

    // Bytes that arrived at real time t. Keys completed by them are appended to
    // keys. A pause between calls never splits a sequence here: only idle() may
    // give up on an unfinished one, so bytes read late are not misread.
    void feed(std::string_view bytes, Micros t, std::vector<KeyText>& keys);

    // Called when no byte is waiting to be read at time t. An unfinished
    // sequence whose last byte came kEscTimeoutMicros or more before t is
    // finished now: a lone Esc is the Esc key, Esc and one character is Alt with
    // that key, anything longer is dropped whole.
    void idle(Micros t, std::vector<KeyText>& keys);

    // When idle() should next be called, or kNever when nothing is unfinished.
    Micros deadline() const;

    // Whether bytes of an unfinished sequence or character are held.
    bool pending() const { return !escape_.empty() || characters_.partial() || discarding_; }

    // Where in the keys given to feed() and idle() since clearShifted() a key
    // came with Shift held (Shift+Right, xterm's ESC [ 1 ; 2 C): the game gets
    // the key as the PC gives it, and a steered replay takes the Shift too.
    const std::vector<std::size_t>& shifted() const { return shifted_; }
    void clearShifted() { shifted_.clear(); }

    // The longest escape sequence kept; longer ones are dropped whole.
    static constexpr std::size_t kMaxSequence = 32;

private:
    void byte(unsigned char b, std::vector<KeyText>& keys);
    void plainByte(unsigned char b, std::vector<KeyText>& keys);
    void escapeByte(unsigned char b, std::vector<KeyText>& keys);
    void finishSequence(std::vector<KeyText>& keys);
    void character(char32_t ch, std::vector<KeyText>& keys);

    bool utf8_;
    std::map<std::string, KeyText, std::less<>> sequences_;
    std::string escape_;       // an unfinished escape sequence, from its Esc
    bool discarding_ = false;  // inside a sequence too long to keep
    Utf8Decoder characters_;   // with utf8_, a character of more than one byte
    Micros lastByte_ = 0;
    std::vector<std::size_t> shifted_;
};

// Whether an escape sequence says Shift was held with its key.
bool SequenceHasShift(std::string_view sequence);

}  // namespace grumwold
