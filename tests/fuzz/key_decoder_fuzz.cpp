// The key decoder on arbitrary bytes arriving with arbitrary pauses: it must
// not crash or hang, must give only well-formed key texts, must settle once the
// terminal falls quiet, and must then read a known key sequence whole however
// its bytes are spread over reads, with no byte of it lost or leaked.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.hpp"

namespace {

using namespace grumwold;

struct Known {
    const char* bytes;
    int scanCode;  // 0: the key is the character kEscCode
};

const Known kKnown[] = {
    {"\x1b[A", scan::kUp},          {"\x1bOB", scan::kDown},         {"\x1b[D", scan::kLeft},
    {"\x1b[1~", scan::kHome},       {"\x1b[F", scan::kEnd},          {"\x1b[2~", scan::kInsert},
    {"\x1b[3~", scan::kDelete},     {"\x1b[5~", scan::kPageUp},      {"\x1b[6~", scan::kPageDown},
    {"\x1b[1;5D", scan::kCtrlLeft}, {"\x1b[1;5C", scan::kCtrlRight}, {"\x1b[1;5F", scan::kCtrlEnd},
    {"\x1bOP", scan::kF1},          {"\x1b[24~", scan::kF12},        {"\x1b[[A", scan::kF1},
    {"\x1bOd", scan::kCtrlLeft},    {"\x1b[8^", scan::kCtrlEnd},
};

void Check(bool ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "key decoder: %s\n", what);
        abort();
    }
}

void CheckKeys(const std::vector<KeyText>& keys) {
    for (const KeyText& key : keys) {
        Check(key.size() == 1 || (key.size() == 2 && key[0] == '\0' && key[1] != '\0'), "malformed key text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    KeyDecoder decoder(input.ConsumeBool());
    decoder.addSequence("\x1b[5D", ScanKey(scan::kCtrlLeft));  // as a terminal description might
    std::vector<KeyText> keys;
    Micros t = 0;

    // Arbitrary bytes in reads of arbitrary sizes, with arbitrary pauses;
    // in a pause the host finds nothing waiting and lets the decoder know.
    while (input.remaining_bytes() > 8) {
        const std::string chunk = input.ConsumeRandomLengthString(24);
        decoder.feed(chunk, t, keys);
        Check(chunk.empty() || !decoder.pending() || decoder.deadline() == t + kEscTimeoutMicros,
              "deadline not from the last byte");
        t += input.ConsumeIntegralInRange<Micros>(0, 3 * kEscTimeoutMicros);
        decoder.idle(t, keys);
    }
    CheckKeys(keys);

    // Quiet for long enough, everything unfinished is settled.
    t += 10 * kEscTimeoutMicros;
    decoder.idle(t, keys);
    Check(!decoder.pending() && decoder.deadline() == kNever, "still waiting after a quiet spell");

    // A known sequence spread over reads, with idle moments between them
    // shorter than the Esc pause, is read as its key and nothing else.
    const Known& known = kKnown[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kKnown) - 1)];
    const std::string sequence = known.bytes;
    keys.clear();
    for (std::size_t at = 0; at < sequence.size();) {
        const std::size_t n = input.ConsumeIntegralInRange<std::size_t>(1, sequence.size() - at);
        decoder.feed(std::string_view(sequence).substr(at, n), t, keys);
        at += n;
        t += input.ConsumeIntegralInRange<Micros>(0, kEscTimeoutMicros - 1);
        decoder.idle(t, keys);
    }
    Check(keys.size() == 1 && keys[0] == ScanKey(known.scanCode), "a known sequence was not read whole");

    // And the decoder is ready for the next key at once.
    keys.clear();
    decoder.feed("a", t, keys);
    Check(keys.size() == 1 && keys[0] == "a", "the byte after a sequence was lost");
    return 0;
}
