#include "platform/core/keys/utf8.hpp"

namespace grumwold {

Utf8Decoder::Result Utf8Decoder::start(std::uint8_t byte) {
    low_ = 0x80;
    high_ = 0xBF;
    if (byte < 0x80) {
        character_ = byte;
        return Result::Character;
    }
    // The lead byte says how many follow; the second byte's range is narrowed
    // where a wider one would allow an overlong form, a surrogate or a value
    // beyond U+10FFFF.
    if (byte >= 0xC2 && byte <= 0xDF) {
        need_ = 1;
        character_ = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        need_ = 2;
        character_ = byte & 0x0Fu;
        if (byte == 0xE0) low_ = 0xA0;
        if (byte == 0xED) high_ = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        need_ = 3;
        character_ = byte & 0x07u;
        if (byte == 0xF0) low_ = 0x90;
        if (byte == 0xF4) high_ = 0x8F;
    } else {
        return Result::Refused;  // a continuation byte alone, C0, C1, F5 to FF
    }
    return Result::Partial;
}

Utf8Decoder::Result Utf8Decoder::feed(std::uint8_t byte) {
    brokeOff_ = false;
    if (need_ == 0) return start(byte);
    if (byte < low_ || byte > high_) {
        need_ = 0;
        brokeOff_ = true;
        // Not a continuation at all: it may start something of its own. A
        // continuation byte out of the range allowed here is refused.
        return (byte & 0xC0u) == 0x80 ? Result::Refused : start(byte);
    }
    character_ = character_ << 6 | (byte & 0x3Fu);
    low_ = 0x80;
    high_ = 0xBF;
    return --need_ == 0 ? Result::Character : Result::Partial;
}

std::u32string DecodeUtf8(std::string_view text, bool* wellFormed) {
    std::u32string characters;
    bool good = true;
    Utf8Decoder decoder;
    for (const char c : text) {
        const Utf8Decoder::Result result = decoder.feed(static_cast<std::uint8_t>(c));
        if (decoder.brokeOff()) good = false;
        switch (result) {
            case Utf8Decoder::Result::Character: characters += decoder.character(); break;
            case Utf8Decoder::Result::Partial: break;
            case Utf8Decoder::Result::Refused: good = false; break;
        }
    }
    if (decoder.partial()) good = false;
    if (wellFormed != nullptr) *wellFormed = good;
    return characters;
}

}  // namespace grumwold
