/*
 * Turns a run into the lines of its text file and such text back into a run. FormatRecording puts
 * together the header, the key lines and, unless the run was cut short, an end line.
 * ReadRecordingFile brings in a bounded number of bytes and hands them to ParseRecording, which
 * goes line by line: the header sets the format, and the format decides how times and the end line
 * are read. The first fault stops the reading and comes back as a problem with its line number.
 * Writer and reader must change together.
 */
#include "platform/core/recordings/recording.hpp"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/core/keys/pc_keys.hpp"
#include "platform/core/keys/utf8.hpp"

namespace grumwold {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Whether a file that is no recording is text all the same (UTF-8, no control
// bytes but the line's own), to tell the player which of the two it is.
bool LooksLikeText(std::string_view text) {
    bool wellFormed = false;
    DecodeUtf8(text, &wellFormed);
    if (!wellFormed) return false;
    for (const char c : text) {
        // Unsigned, because a plain char may be signed, and the bytes of a letter beyond ASCII
        // would then count as less than a blank.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') || byte == 0x7F) return false;
    }
    return true;
}

std::string NotARecording(std::string_view text) {
    return LooksLikeText(text) ? "not a grumwold recording (text, but not in the format)"
                               : "not a grumwold recording (binary data)";
}

// Shared by EscapeKeyText and UnescapeKeyText, so a byte that must be escaped is also refused when
// it stands bare. The blank is out because it parts the fields of a line, the backslash because it
// opens an escape.
bool WrittenAsItIs(unsigned char byte) { return byte > ' ' && byte < 0x7F && byte != '\\'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Splits at every single blank, so two blanks in a row give an empty field between them and a
// blank at the end gives an empty last one. An empty line gives one empty field, so fields[0] can
// be read without a test. The views point into the line's text and hold only as long as it does.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at <= line.size()) {
        const std::size_t blank = line.find(' ', at);
        const std::size_t end = blank == std::string_view::npos ? line.size() : blank;
        fields.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

// Takes one spelling for each number: digits only, no sign, no leading zero. The largest 64-bit
// value has 20 digits; a 20-digit number above it makes from_chars report an error, and "12x"
// fails because the reading ends before the field does.
std::optional<std::uint64_t> NumberOf(std::string_view field) {
    std::uint64_t value = 0;
    if (field.empty() || field.size() > 20 || (field.size() > 1 && field[0] == '0')) return std::nullopt;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

// A line's time: the microseconds alone, or (from format 2) followed by +N for
// the N-th sync after the first at that time.
std::optional<SyncPoint> SyncPointOf(std::string_view field, bool withSteps) {
    // In format 1 the + is not looked for, so it stays in the field and NumberOf refuses it.
    const std::size_t plus = withSteps ? field.find('+') : std::string_view::npos;
    const auto at = NumberOf(field.substr(0, plus));
    if (!at) return std::nullopt;
    if (plus == std::string_view::npos) return SyncPoint{*at, 0};
    const auto step = NumberOf(field.substr(plus + 1));
    // +0 is refused because Written leaves the step out when it is 0: each point has one spelling.
    if (!step || *step == 0) return std::nullopt;
    return SyncPoint{*at, *step};
}

std::string Written(SyncPoint point) {
    return std::to_string(point.at) + (point.step == 0 ? "" : "+" + std::to_string(point.step));
}

bool IsWord(std::string_view field, bool versionChars) {
    if (field.empty()) return false;
    for (const char c : field) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        const bool versionChar = (c >= 'A' && c <= 'Z') || c == '.' || c == '-' || c == '+' || c == '~';
        if (!letter && !(versionChars && versionChar)) return false;
    }
    return true;
}

RecordingRead Refused(std::size_t line, std::string what) {
    return RecordingRead{std::nullopt, {line, std::move(what)}};
}

std::string ShownByte(unsigned char byte) { return std::string("0x") + kHex[byte >> 4] + kHex[byte & 15]; }

// Returns the problem, or nothing when the line is good; recording and format are set only after
// the last check. The magic word is tested before the number of fields, so that a foreign file is
// told apart from a damaged first line.
std::optional<RecordingProblem> CheckHeader(std::string_view line, Recording& recording, std::uint64_t& format) {
    const auto fields = Fields(line);
    if (fields[0] != kRecordingMagic) return RecordingProblem{1, "not a grumwold recording"};
    if (fields.size() != 4) return RecordingProblem{1, "the first line is not a recording's first line"};
    const auto number = NumberOf(fields[1]);
    if (!number || *number == 0) return RecordingProblem{1, "the format version is not a number"};
    if (*number > static_cast<std::uint64_t>(kRecordingFormat)) {
        return RecordingProblem{1, "made by a newer grumwold (format " + std::string(fields[1]) +
                                       "; this one reads format " + std::to_string(kRecordingFormat) + ")"};
    }
    if (!IsWord(fields[2], true)) return RecordingProblem{1, "the game's version is not a version"};
    if (!IsWord(fields[3], false)) return RecordingProblem{1, "the host is not a host's name"};
    recording.gameVersion = fields[2];
    recording.host = fields[3];
    format = *number;
    return std::nullopt;
}

// The statement after "end game" or "end stop" in format 3: the words in
// their order, each number in its range; what is wrong, or nothing.
std::string ReadStatement(const std::vector<std::string_view>& fields, Recording& recording) {
    // Fields 0 to 2 are the time, "end", and "game" or "stop", which ParseRecording has dealt
    // with.
    std::size_t at = 3;
    // Past the last field this gives an empty view, which matches no name and is no number, so a
    // statement that stops early fails in the ordinary checks without a read out of bounds.
    const auto word = [&]() -> std::string_view { return at < fields.size() ? fields[at++] : std::string_view(); };
    const auto number = [&](std::string_view name, std::uint64_t most, std::uint64_t& value) {
        if (word() != name) return false;
        const auto read = NumberOf(word());
        if (!read || *read > most) return false;
        value = *read;
        return true;
    };
    const auto small = [&](std::string_view name, int most, int& value) {
        std::uint64_t read = 0;
        if (!number(name, static_cast<std::uint64_t>(most), read)) return false;
        value = static_cast<int>(read);
        return true;
    };
    const std::string bad = "the end's statement is not in the format";
    if (recording.endedBy == RunEndedBy::Game) {
        RunClaim claim;
        const std::string_view result = word();
        if (result == "won")
            claim.result = RunResult::Won;
        else if (result == "lost")
            claim.result = RunResult::Lost;
        else if (result == "break")
            claim.result = RunResult::Break;
        else if (result == "other")
            claim.result = RunResult::Other;
        else
            return "the end says neither won, lost, break nor other";
        // The order is the one RecordingEndLine writes, and || keeps it: each call that succeeds
        // moves on two fields, and the first that fails ends the reading.
        if (!small("level", 2, claim.level) || !small("from", 2, claim.fromLevel) || !small("lives", 3, claim.lives) ||
            !small("energy", 3, claim.energy)) {
            return bad;
        }
        // Either guard may be missing, so the name is looked at before it is taken. Mike must come
        // before Bill: after "bill 0" a "mike" is left standing, and the reading of the rewinds
        // fails on it.
        for (const auto& [name, energy] :
             {std::pair{"mike", &claim.mikeEnergy}, std::pair{"bill", &claim.billEnergy}}) {
            if (at < fields.size() && fields[at] == name) {
                int value = 0;
                if (!small(name, 3, value)) return bad;
                *energy = value;
            }
        }
        recording.claim = claim;
    }
    std::uint64_t rewinds = 0;
    // The limit keeps the number within an int for the cast below.
    if (!number("rewinds", 1'000'000'000, rewinds)) return bad;
    recording.rewinds = static_cast<int>(rewinds);
    if (word() != "slowed") return bad;
    const std::string_view slowed = word();
    if (slowed != "yes" && slowed != "no") return bad;
    recording.slowed = slowed == "yes";
    // Only a run the game ended has a claim by now; for a stop the line must end after the word
    // for slowed.
    if (recording.claim) {
        if (word() != "grid") return bad;
        const std::string_view hash = word();
        if (hash.size() != 16) return bad;
        std::uint64_t value = 0;
        for (const char c : hash) {
            const int digit = HexValue(c);
            if (digit < 0) return bad;
            // Each digit moves the earlier ones up four bits, and sixteen digits fill the 64 bits
            // exactly, so none is pushed out. A hash that starts 8D gives 8, then 8 * 16 + 13 =
            // 141.
            value = value << 4 | static_cast<std::uint64_t>(digit);
        }
        recording.claim->gridHash = value;
    }
    if (at != fields.size()) return bad;
    return {};
}

}  // namespace

// A scan key is escaped whole, even where a byte would be printable: Up is \x00\x48, not \x00H.
// Byte 13 becomes \x0D, from 13 >> 4 = 0 and 13 & 15 = 13.
std::string EscapeKeyText(const KeyText& key) {
    std::string written;
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (WrittenAsItIs(byte) && !IsScanKey(key)) {
            written += c;
        } else {
            written += "\\x";
            written += kHex[byte >> 4];
            written += kHex[byte & 15];
        }
    }
    return written;
}

// Checks the spelling alone; whether the PC has such a key is for ParseRecording to ask. It takes
// more than EscapeKeyText writes: small hex digits, and escapes of characters that need none, so
// \x41 reads as A. An empty text gives an empty key, not a failure.
std::optional<KeyText> UnescapeKeyText(std::string_view written) {
    KeyText key;
    for (std::size_t i = 0; i < written.size();) {
        const auto byte = static_cast<unsigned char>(written[i]);
        if (byte == '\\') {
            // Tested before the three bytes after the backslash are read; an escape that ends the
            // text exactly still passes.
            if (i + 4 > written.size()) return std::nullopt;
            if (written[i + 1] != 'x') return std::nullopt;
            const int high = HexValue(written[i + 2]), low = HexValue(written[i + 3]);
            if (high < 0 || low < 0) return std::nullopt;
            key += static_cast<char>(high * 16 + low);
            i += 4;
        } else if (WrittenAsItIs(byte)) {
            key += written[i];
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return key;
}

// Both names must be words as IsWord takes them: a blank inside one would make a fifth field, and
// CheckHeader would refuse the line.
std::string RecordingHeader(const std::string& gameVersion, const std::string& host, std::uint64_t format) {
    return std::string(kRecordingMagic) + " " + std::to_string(format) + " " + gameVersion + " " + host + "\n";
}

std::string RecordingKeyLine(const RecordedKey& key) {
    return Written(key.point()) + " " + EscapeKeyText(key.key) + "\n";
}

std::string ResultWord(RunResult result) {
    switch (result) {
        case RunResult::Won: return "won";
        case RunResult::Lost: return "lost";
        case RunResult::Break: return "break";
        case RunResult::Other: return "other";
    }
    return "other";
}

// ReadStatement reads these words back in exactly this order. A run the game ended needs its claim
// for that, as a result word is expected right after "game".
std::string RecordingEndLine(SyncPoint at, RunEndedBy endedBy, const std::optional<RunClaim>& claim, int rewinds,
                             bool slowed) {
    std::string line = Written(at) + " end " + (endedBy == RunEndedBy::Game ? "game" : "stop");
    if (endedBy == RunEndedBy::Game && claim) {
        const auto number = [&line](const char* name, int value) {
            line += std::string(" ") + name + " " + std::to_string(value);
        };
        line += " " + ResultWord(claim->result);
        number("level", claim->level);
        number("from", claim->fromLevel);
        number("lives", claim->lives);
        number("energy", claim->energy);
        if (claim->mikeEnergy) number("mike", *claim->mikeEnergy);
        if (claim->billEnergy) number("bill", *claim->billEnergy);
    }
    line += " rewinds " + std::to_string(rewinds) + " slowed " + (slowed ? "yes" : "no");
    if (endedBy == RunEndedBy::Game && claim) {
        line += " grid ";
        // From the top four bits down, leading zeros included, because the reader wants exactly 16
        // digits.
        for (int shift = 60; shift >= 0; shift -= 4) line += kHex[(claim->gridHash >> shift) & 15];
    }
    return line + "\n";
}

std::string FormatRecording(const Recording& recording) {
    std::string text = RecordingHeader(recording.gameVersion, recording.host, recording.format);
    for (const RecordedKey& key : recording.keys) text += RecordingKeyLine(key);
    if (recording.endedBy == RunEndedBy::CutShort) return text;
    // Claim, rewinds and slowed are left out here, since before format 3 an end line has exactly
    // three fields.
    if (recording.format < 3)
        return text + Written(recording.end()) +
               (recording.endedBy == RunEndedBy::Game ? " end game\n" : " end stop\n");
    return text +
           RecordingEndLine(recording.end(), recording.endedBy, recording.claim, recording.rewinds, recording.slowed);
}

// Here last holds the time of the line before, and ended tells that the end line was seen. The
// bytes are checked before any field is looked at, so a message that quotes a field holds
// printable characters only.
RecordingRead ParseRecording(std::string_view text) {
    if (text.empty()) return Refused(1, "the file is empty");
    Recording recording;
    std::size_t number = 0;
    bool ended = false;
    std::uint64_t format = 0;
    SyncPoint last;
    for (std::size_t at = 0; at < text.size();) {
        ++number;
        const std::size_t newline = text.find('\n', at);
        const bool cutShort = newline == std::string_view::npos;
        std::string_view line = text.substr(at, (cutShort ? text.size() : newline) - at);
        at = cutShort ? text.size() : newline + 1;
        if (line.size() > kMaxRecordingLine) {
            return Refused(number, number == 1 ? NotARecording(text) : "the line is far too long");
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // written on another system
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < ' ' || byte >= 0x7F) {
                return Refused(number,
                               number == 1 ? NotARecording(text) : "binary data (a byte " + ShownByte(byte) + ")");
            }
        }
        if (number == 1) {
            if (auto problem = CheckHeader(line, recording, format)) {
                // CheckHeader sees one line, but telling text from binary data takes the whole
                // file. The two are tied by this wording, so a change to it must be made in both
                // places.
                if (problem->what == "not a grumwold recording") problem->what = NotARecording(text);
                return RecordingRead{std::nullopt, *problem};
            }
            if (cutShort) return Refused(number, "the recording stops after its first line (cut short?)");
            continue;
        }
        if (ended) return Refused(number, "more follows the end of the run");
        // A last line without its line end can look whole and be wrong: \x00\x48 cut after four
        // characters is still a well-written \x00.
        if (cutShort) return Refused(number, "the line is cut short (the file ends inside it)");
        const auto fields = Fields(line);
        const auto time = SyncPointOf(fields[0], format >= 2);
        if (!time) return Refused(number, "the line does not start with a time in microseconds");
        // The time is compared first and the step second. Equal points pass, so several keys can
        // be taken at one sync; 4318500+1 followed by 4318500 is refused.
        if (*time < last) {
            return Refused(number, "the time goes back (" + Written(*time) + " after " + Written(last) + ")");
        }
        last = *time;
        if (fields.size() >= 3 && fields[1] == "end") {
            if (fields[2] != "game" && fields[2] != "stop")
                return Refused(number, "the end says neither game nor stop");
            recording.endAt = time->at;
            recording.endStep = time->step;
            // Must be set before ReadStatement, which goes by it to tell whether a claim follows.
            recording.endedBy = fields[2] == "game" ? RunEndedBy::Game : RunEndedBy::Outside;
            if (format < 3 && fields.size() != 3) return Refused(number, "more follows the end's game or stop");
            if (format >= 3) {
                if (const std::string why = ReadStatement(fields, recording); !why.empty()) {
                    return Refused(number, why);
                }
            }
            ended = true;
            continue;
        }
        if (fields.size() != 2) return Refused(number, "a key line is a time, a blank and one key");
        const auto key = UnescapeKeyText(fields[1]);
        if (!key || !IsPcKeyText(*key)) {
            return Refused(number, "'" + std::string(fields[1]) + "' is not a key of the PC's keyboard");
        }
        recording.keys.push_back(RecordedKey{time->at, *key, time->step});
    }
    if (!ended) {
        // Killed, crashed or cut off by a power cut after its last whole line:
        // the run is there up to its last key.
        recording.endedBy = RunEndedBy::CutShort;
        // With no key line, last is still time 0 and step 0, so the run ends where it began.
        recording.endAt = last.at;
        recording.endStep = last.step;
    }
    recording.format = format;
    return RecordingRead{std::move(recording), {}};
}

RecordingRead ReadRecordingFile(const std::string& path) {
    // Opened as binary so that the line ends reach ParseRecording unchanged. The file is closed on
    // every way out; when the opening failed, the pointer is null and fclose is not called.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    // Not a line's fault, but the file's (line 0).
    if (!file) return Refused(0, std::string("cannot be opened: ") + std::strerror(errno));
    std::string text;
    char buffer[1 << 16];
    // Never more than the largest recording and one byte, whatever the file
    // (a disk image, a device, a pipe that never ends) holds.
    while (text.size() <= kMaxRecordingBytes) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        text.append(buffer, got);
        // A short read is the end of the file or an error; ferror below tells which.
        if (got < sizeof buffer) break;
    }
    if (std::ferror(file.get())) return Refused(0, std::string("cannot be read: ") + std::strerror(errno));
    // 128 full buffers of 65536 bytes make exactly 8388608, the limit, and the loop then reads
    // once more: that tells a file of the largest size from a larger one.
    if (text.size() > kMaxRecordingBytes) {
        return Refused(1, "far larger than a recording (more than " + std::to_string(kMaxRecordingBytes >> 20) +
                              " MiB), not read");
    }
    return ParseRecording(text);
}

std::string DescribeProblem(const std::string& name, const RecordingProblem& problem) {
    if (problem.line == 0) return name + ": " + problem.what;
    return name + ", line " + std::to_string(problem.line) + ": " + problem.what;
}

std::string CutShortNotice(const Recording& recording) {
    if (recording.endedBy != RunEndedBy::CutShort) return {};
    if (recording.keys.empty()) return "the recording has no end line and holds no key";
    // Rounds to the nearest tenth: 41250000 + 50000 = 41300000 gives 413, shown as 41.3, while
    // 41249999 gives 412.
    const Micros tenths = (recording.endAt + 50'000) / 100'000;
    return "the recording has no end line: replayed to its last key at " + std::to_string(tenths / 10) + "." +
           std::to_string(tenths % 10) + " s";
}

}  // namespace grumwold
