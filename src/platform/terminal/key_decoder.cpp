#include "platform/terminal/key_decoder.hpp"

#include "console/cp437.hpp"
#include "platform/terminal/escape_sequences.hpp"

namespace grumwold {

namespace {

constexpr unsigned char kEsc = 0x1B;

bool IsFinalByte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
bool IsSequenceByte(unsigned char b) { return b >= 0x20 && b <= 0x7E; }

}  // namespace

KeyDecoder::KeyDecoder(bool utf8) : utf8_(utf8) {}

void KeyDecoder::addSequence(std::string_view bytes, const KeyText& key) {
    // Only multi-byte sequences that start with Esc: single bytes keep the
    // meanings the game gives them (Backspace is 8 whether the terminal sends 8
    // or 127).
    if (bytes.size() < 2 || bytes.size() > kMaxSequence || static_cast<unsigned char>(bytes[0]) != kEsc) return;
    sequences_[std::string(bytes)] = key;
}

void KeyDecoder::feed(std::string_view bytes, Micros t, std::vector<KeyText>& keys) {
    for (char c : bytes) {
        byte(static_cast<unsigned char>(c), keys);
        lastByte_ = t;
    }
}

void KeyDecoder::idle(Micros t, std::vector<KeyText>& keys) {
    if (!pending() || t < SaturatingAdd(lastByte_, kEscTimeoutMicros)) return;
    if (escape_.size() == 1) {
        keys.push_back(CharKey(kEscCode));
    } else if (escape_.size() == 2) {
        if (const int code = AltScanCode(static_cast<unsigned char>(escape_[1]))) keys.push_back(ScanKey(code));
    }
    // Anything longer is a sequence cut short: dropped whole, like an unknown one.
    escape_.clear();
    discarding_ = false;
    characters_.reset();
}

Micros KeyDecoder::deadline() const { return pending() ? SaturatingAdd(lastByte_, kEscTimeoutMicros) : kNever; }

void KeyDecoder::byte(unsigned char b, std::vector<KeyText>& keys) {
    if (characters_.partial()) {
        if (b >= 0x80) {
            // A continuation, or a byte that breaks the character off and starts another.
            if (characters_.feed(b) == Utf8Decoder::Result::Character) character(characters_.character(), keys);
            return;
        }
        characters_.reset();  // a character cut short is not taken; the byte starts afresh
    }
    if (discarding_) {
        if (IsFinalByte(b)) {
            discarding_ = false;
            return;
        }
        if (IsSequenceByte(b)) return;
        discarding_ = false;
    }
    if (!escape_.empty()) {
        escapeByte(b, keys);
        return;
    }
    plainByte(b, keys);
}

void KeyDecoder::plainByte(unsigned char b, std::vector<KeyText>& keys) {
    if (b == kEsc) {
        escape_.assign(1, static_cast<char>(b));
    } else if (b == '\r' || b == '\n') {
        keys.push_back(CharKey(kEnterCode));
    } else if (b == 127 || b == 8) {
        keys.push_back(CharKey(kBackspaceCode));
    } else if (b < 0x80) {
        keys.push_back(CharKey(b));  // Tab, Ctrl+C and the other control characters too
    } else if (!utf8_) {
        character(b, keys);  // Latin-1
    } else if (characters_.feed(b) == Utf8Decoder::Result::Character) {
        character(characters_.character(), keys);
    }
    // Bytes that cannot start a UTF-8 character are not taken.
}

void KeyDecoder::escapeByte(unsigned char b, std::vector<KeyText>& keys) {
    if (escape_.size() == 1) {
        if (b == '[' || b == 'O') {
            escape_ += static_cast<char>(b);
        } else if (b == kEsc) {
            keys.push_back(CharKey(kEscCode));  // the first Esc was a key of its own
        } else if (const int code = AltScanCode(b)) {
            escape_.clear();
            keys.push_back(ScanKey(code));
        } else {
            // Esc then a key that has no Alt code: both keys as typed.
            escape_.clear();
            keys.push_back(CharKey(kEscCode));
            plainByte(b, keys);
        }
        return;
    }
    if (!IsSequenceByte(b)) {
        // A control byte or a character breaks the sequence off: what came so
        // far is dropped and the byte is read on its own.
        escape_.clear();
        plainByte(b, keys);
        return;
    }
    escape_ += static_cast<char>(b);
    const bool linuxFunctionKey = escape_.size() == 3 && escape_[1] == '[' && b == '[';
    const bool ended = !linuxFunctionKey && (IsFinalByte(b) || (escape_[1] == '[' && b == '$') ||
                                             (escape_.size() == 4 && escape_[2] == '['));
    if (ended) {
        finishSequence(keys);
    } else if (escape_.size() >= kMaxSequence) {
        escape_.clear();
        discarding_ = true;
    }
}

void KeyDecoder::finishSequence(std::vector<KeyText>& keys) {
    const std::size_t before = keys.size();
    if (const auto known = sequences_.find(escape_); known != sequences_.end()) {
        keys.push_back(known->second);
    } else if (const auto common = CommonSequence(escape_)) {
        keys.push_back(*common);
    }
    if (keys.size() > before && SequenceHasShift(escape_)) shifted_.push_back(before);
    // An unknown sequence is swallowed whole.
    escape_.clear();
}

void KeyDecoder::character(char32_t ch, std::vector<KeyText>& keys) {
    const int code = UnicodeToCp437(ch);
    if (code >= 0) keys.push_back(CharKey(code));
}

}  // namespace grumwold
