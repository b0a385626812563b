// Arbitrary bytes as a recording (a file or a link from anywhere): the reader
// never crashes or hangs, and whatever it takes is a recording that written
// out again reads back the same, with its times in order and only PC keys.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/keys/pc_keys.hpp"
#include "platform/core/recordings/recording.hpp"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "recording reader fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace grumwold;
    const RecordingRead read = ParseRecording(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.recording) {
        Check(read.problem.line >= 1 && !read.problem.what.empty(), "a refusal names no line or no reason");
        return 0;
    }
    const Recording& recording = *read.recording;
    SyncPoint last;
    for (const RecordedKey& key : recording.keys) {
        Check(key.point() >= last, "a time goes back");
        Check(IsPcKeyText(key.key), "a key the PC has not got");
        last = key.point();
    }
    Check(recording.end() >= last, "the end before a key");
    const RecordingRead again = ParseRecording(FormatRecording(recording));
    Check(again.recording && *again.recording == recording, "written out, it reads back otherwise");
    return 0;
}
