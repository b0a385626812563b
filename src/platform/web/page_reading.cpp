/*
 * Turns a recording's bytes into either a parsed run or a line of refusal, and holds the text of a
 * run being recorded within the same size limit. In ReadChosen the size is checked before parsing.
 */
#include "platform/web/page_reading.hpp"

namespace grumwold::page {

ChosenRead ReadChosen(const std::string& name, std::string_view bytes) {
    ChosenRead chosen;
    // The page refuses what is larger before it reads it whole; the reader
    // still holds the line, as ReadRecordingFile does.
    RecordingRead read = bytes.size() > kMaxRecordingBytes
                             ? RecordingRead{std::nullopt,
                                             {1, "far larger than a recording (more than " +
                                                     std::to_string(kMaxRecordingBytes >> 20) + " MiB), not read"}}
                             : ParseRecording(bytes);
    if (!read.recording) {
        chosen.refusal = DescribeProblem(name, read.problem);
        return chosen;
    }
    if (const std::string notice = CutShortNotice(*read.recording); !notice.empty()) {
        chosen.cutShort = name + ": " + notice + ".";
    }
    chosen.recording = std::move(read.recording);
    return chosen;
}

bool KeptRecording::add(std::string_view lines) {
    // Once one line is refused, later ones are too, however short, so the text never has a gap.
    if (full_ || text_.size() + lines.size() > kMaxRecordingBytes) {
        full_ = true;
        return false;
    }
    text_ += lines;
    return true;
}

bool KeptRecording::cutBack(std::size_t length) {
    // Without this check resize would lengthen the text with zero bytes.
    if (length > text_.size()) return false;
    text_.resize(length);
    return true;
}

}  // namespace grumwold::page
