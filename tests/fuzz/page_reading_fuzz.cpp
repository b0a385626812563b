// Arbitrary bytes as what the page was opened on (a link's inflated bytes, a
// dropped file's): its reading never crashes or hangs, takes exactly what the
// native reader takes, and says a refusal in one line of text that names what
// it read; the run's own recording is never kept beyond what a program reads.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/recordings/recording.hpp"
#include "platform/web/page_reading.hpp"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "page reading fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace grumwold;
    if (size == 0) return 0;
    // The first byte picks the name, as the page gives it: the link, or a file
    // whose name is anything at all (the bytes after it); the rest is read.
    const char* text = reinterpret_cast<const char*>(data);
    const std::size_t nameLength = data[0] % 2 == 0 ? 0 : std::min<std::size_t>(data[0] % 16, size - 1);
    const std::string name = data[0] % 2 == 0 ? "The link" : std::string(text + 1, nameLength);
    const std::string_view bytes(text + 1 + nameLength, size - 1 - nameLength);
    const page::ChosenRead read = page::ReadChosen(name, bytes);
    const RecordingRead native = ParseRecording(bytes);
    Check(read.recording.has_value() == native.recording.has_value(),
          "taken here and refused natively, or the other way");
    if (!read.recording) {
        Check(read.refusal == DescribeProblem(name, native.problem), "refused otherwise than natively");
        Check(read.refusal.find('\n', name.size()) == std::string::npos, "a refusal of more than one line");
        for (std::size_t i = name.size(); i < read.refusal.size(); ++i) {
            Check(static_cast<unsigned char>(read.refusal[i]) >= 0x20, "a control character in a refusal");
        }
        return 0;
    }
    Check(*read.recording == *native.recording, "read otherwise than natively");
    Check(read.cutShort.empty() == (read.recording->endedBy != RunEndedBy::CutShort),
          "a run cut short not said, or one said that was not");

    // The page's own recording of a run: the bytes in pieces, kept whole up
    // to the largest a program reads.
    page::KeptRecording kept;
    std::size_t offered = 0;
    for (int round = 0; round < 64 && !kept.full(); ++round) {
        offered += bytes.size();
        Check(kept.add(bytes) == !kept.full(), "a piece refused but the recording not full");
    }
    Check(kept.text().size() <= kMaxRecordingBytes, "kept beyond the largest recording");
    Check(kept.full() || kept.text().size() == offered, "a piece lost before the recording was full");
    return 0;
}
