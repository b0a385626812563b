#include "platform/terminal/key_decoder.hpp"

#include <array>
#include <optional>

#include "console/cp437.hpp"

namespace grumwold {

namespace {

constexpr unsigned char kEsc = 0x1B;

constexpr PcKey FunctionKey(int n) {  // F1-F12
    return static_cast<PcKey>(static_cast<int>(PcKey::F1) + n - 1);
}

// The xterm modifier parameter is 1 + Shift 1 + Alt 2 + Ctrl 4.
KeyText WithModifier(PcKey key, int modifier) {
    const int bits = modifier > 1 ? modifier - 1 : 0;
    return PcKeyText(key, PcModifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0});
}

// The key of a letter ending a cursor-key sequence (ESC [ A, ESC O A, ...).
std::optional<PcKey> LetterKey(char final) {
    switch (final) {
        case 'A': return PcKey::Up;
        case 'B': return PcKey::Down;
        case 'C': return PcKey::Right;
        case 'D': return PcKey::Left;
        case 'H': return PcKey::Home;
        case 'F': return PcKey::End;
        case 'P': return FunctionKey(1);
        case 'Q': return FunctionKey(2);
        case 'R': return FunctionKey(3);
        case 'S': return FunctionKey(4);
        default: return std::nullopt;
    }
}

// The key of the number in ESC [ n ~ (VT220 and xterm).
std::optional<PcKey> TildeKey(int n) {
    switch (n) {
        case 1:
        case 7: return PcKey::Home;
        case 2: return PcKey::Insert;
        case 3: return PcKey::Delete;
        case 4:
        case 8: return PcKey::End;
        case 5: return PcKey::PageUp;
        case 6: return PcKey::PageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return FunctionKey(n - 10);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return FunctionKey(n - 11);
        case 23:
        case 24: return FunctionKey(n - 12);
        default: return std::nullopt;
    }
}

// Parameters of a sequence: up to two numbers separated by ";" (an empty one
// is absent). False for anything else (private markers, more numbers).
bool ParseParameters(std::string_view text, int& first, int& second) {
    first = second = -1;
    int* target = &first;
    for (char c : text) {
        if (c == ';') {
            if (target == &second) return false;
            target = &second;
        } else if (c >= '0' && c <= '9') {
            *target = (*target < 0 ? 0 : *target) * 10 + (c - '0');
            if (*target > 1000) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The common sequences of xterm, VT220, rxvt and the Linux console, read by
// their structure; nullopt for a sequence none of them sends for a key.
std::optional<KeyText> CommonSequence(std::string_view seq) {
    if (seq.size() < 3 || static_cast<unsigned char>(seq[0]) != kEsc) return std::nullopt;
    const char introducer = seq[1];
    const char final = seq.back();
    const std::string_view params = seq.substr(2, seq.size() - 3);
    int first = -1, second = -1;

    if (introducer == '[' && seq.size() == 4 && seq[2] == '[') {
        // Linux console: ESC [ [ A .. E are F1 to F5.
        if (final >= 'A' && final <= 'E') return WithModifier(FunctionKey(final - 'A' + 1), 1);
        return std::nullopt;
    }
    if (!ParseParameters(params, first, second)) return std::nullopt;

    if (introducer == 'O') {
        // SS3: ESC O A; some terminals add a modifier as ESC O 5 D or ESC O 1;5 D.
        const int modifier = second >= 0 ? second : (first >= 0 ? first : 1);
        if (auto key = LetterKey(final)) return WithModifier(*key, modifier);
        // rxvt: ESC O a .. d are Ctrl with the arrows.
        switch (final) {
            case 'a': return WithModifier(PcKey::Up, 5);
            case 'b': return WithModifier(PcKey::Down, 5);
            case 'c': return WithModifier(PcKey::Right, 5);
            case 'd': return WithModifier(PcKey::Left, 5);
            default: return std::nullopt;
        }
    }
    if (introducer != '[') return std::nullopt;

    if (final == '~' || final == '^' || final == '$' || final == '@') {
        // ESC [ n ~, with xterm's ESC [ n ; m ~; rxvt marks Ctrl by "^", Shift by
        // "$" and both by "@".
        auto key = TildeKey(first);
        if (!key) return std::nullopt;
        int modifier = second >= 0 ? second : 1;
        if (final == '^') modifier = 5;
        if (final == '$') modifier = 2;
        if (final == '@') modifier = 6;
        return WithModifier(*key, modifier);
    }
    if (auto key = LetterKey(final)) {
        // ESC [ A, or ESC [ 1 ; m A with a modifier.
        if (first > 1 && second < 0) return std::nullopt;
        return WithModifier(*key, second >= 0 ? second : 1);
    }
    // rxvt: ESC [ a .. d are Shift with the arrows.
    switch (final) {
        case 'a': return WithModifier(PcKey::Up, 2);
        case 'b': return WithModifier(PcKey::Down, 2);
        case 'c': return WithModifier(PcKey::Right, 2);
        case 'd': return WithModifier(PcKey::Left, 2);
        default: return std::nullopt;
    }
}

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

bool SequenceHasShift(std::string_view seq) {
    if (seq.size() < 3 || static_cast<unsigned char>(seq[0]) != kEsc) return false;
    const char introducer = seq[1];
    const char final = seq.back();
    if (introducer == '[' && (final == '$' || final == '@' || (final >= 'a' && final <= 'd'))) return true;
    int first = -1, second = -1;
    if ((introducer != '[' && introducer != 'O') || !ParseParameters(seq.substr(2, seq.size() - 3), first, second)) {
        return false;
    }
    const int modifier = second >= 0 ? second : (introducer == 'O' && first >= 0 ? first : 1);
    return modifier > 1 && ((modifier - 1) & 1) != 0;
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
