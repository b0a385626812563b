// Arbitrary bytes as a keys file: its reading never crashes or hangs, every
// fault is one short line of printable text with the number of a line the
// file has, and the keys it takes never give one key to both moves.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/keys/play_keys.hpp"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "keys file fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace grumwold;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const KeysFileReading reading = ReadKeysFile(text);
    Check(KeysClash(reading.keys).empty(), "a key for both moves was taken");
    Check(!reading.keys.jump.empty() && !reading.keys.stand.empty(), "a move was left without a key");
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const KeysFileFault& fault : reading.faults) {
        Check(fault.line >= 0 && fault.line <= lines, "a fault on a line the file has not got");
        Check(!fault.why.empty() && fault.why.size() < 200, "a fault not said in one short line");
        Check(std::all_of(fault.why.begin(), fault.why.end(), [](char c) { return c >= 0x20 && c < 0x7F; }),
              "a fault that is not printable text");
    }
    return 0;
}
