#pragma once
// UTF-8 read as Unicode defines its well-formed byte sequences: an overlong
// form, a surrogate (U+D800 to U+DFFF) and anything beyond U+10FFFF are no
// characters, nor is a sequence cut short. Every host's key reader decodes
// through it, so a key typed one way is never read as a key typed another.
#include <cstdint>
#include <string>
#include <string_view>

namespace grumwold {

// Bytes in, characters out, one byte at a time (a terminal's bytes come in
// any pieces).
class Utf8Decoder {
public:
    enum class Result {
        Character,  // a whole character: character() says which
        Partial,    // the byte began or carried on a character not yet whole
        Refused,    // the byte is no part of a well-formed character
    };

    // A byte that cannot carry on the character held drops it and is read
    // as the first byte of what follows; a byte that can start nothing, or
    // carries on nothing, is refused.
    Result feed(std::uint8_t byte);
    char32_t character() const { return character_; }
    // Whether a character has begun and is not yet whole.
    bool partial() const { return need_ > 0; }
    // Whether the last byte fed dropped a character not yet whole.
    bool brokeOff() const { return brokeOff_; }
    // Drops a character not yet whole.
    void reset() { need_ = 0; }

private:
    Result start(std::uint8_t byte);

    char32_t character_ = 0;
    int need_ = 0;             // continuation bytes still to come
    std::uint8_t low_ = 0x80;  // the range the next continuation byte must lie in
    std::uint8_t high_ = 0xBF;
    bool brokeOff_ = false;
};

// The characters of a text, the malformed parts left out; `wellFormed`, when
// given, says whether there were none.
std::u32string DecodeUtf8(std::string_view text, bool* wellFormed = nullptr);

}  // namespace grumwold
