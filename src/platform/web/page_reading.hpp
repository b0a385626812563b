#pragma once
// What the page makes of the recording it was opened on (a link's inflated
// bytes, a dropped or chosen file's, the demo), in plain C++ so that it is
// tested and fuzzed natively: the very reader of the native programs, its
// refusal as the line under the picture, and the line a replay of a run cut
// short ends with. The run's own recording is kept to what any program reads.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/recordings/recording.hpp"

namespace grumwold::page {

struct ChosenRead {
    std::optional<Recording> recording;
    std::string refusal;   // the line under the picture when there is no recording
    std::string cutShort;  // the sentence after the end of a replay that stops where its file does
};

// `name` is how the lines name it ("The link", the file's name).
ChosenRead ReadChosen(const std::string& name, std::string_view bytes);

// The run's recording as the page keeps it: every line, up to the largest
// recording a program reads; a line past that is refused (false), and what
// was kept replays to its last key.
class KeptRecording {
public:
    bool add(std::string_view lines);
    // A rewind in play: the text keeps its first `length` bytes (the lines
    // of the final timeline); false when it never held that much.
    bool cutBack(std::size_t length);
    const std::string& text() const { return text_; }
    bool full() const { return full_; }

private:
    std::string text_;
    bool full_ = false;
};

}  // namespace grumwold::page
