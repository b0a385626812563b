// The tones on the tone output, and the notice when the tunes went silent.
#include "platform/core/pacing/tone_forwarder.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace grumwold {
namespace {

// Drives a ToneForwarder over a fake output and compares, field by field, what reached it with
// what was expected. The forwarder owns the output, so the fake writes into a vector that the test
// keeps and can still read. The tests follow the time until which sound lasts, the one-time
// reports of silence, and beeps, which are forwarded like tones but cause no notice.
struct Sent {
    int hz;
    Micros start, length, now;
    bool operator==(const Sent&) const = default;
};

class RecordingOutput : public ToneOutput {
public:
    RecordingOutput(std::vector<Sent>& sent, bool audible) : sent_(sent), audible_(audible) {}
    void tone(int hz, Micros start, Micros length, Micros now) override { sent_.push_back({hz, start, length, now}); }
    bool audible() const override { return audible_; }

private:
    // A reference, so the vector must outlive the output; the tests declare it before the
    // forwarder, which is then destroyed first.
    std::vector<Sent>& sent_;
    bool audible_;
};

TEST(ToneForwarder, TonesReachTheOutputAndTheirEndIsKept) {
    std::vector<Sent> sent;
    ToneForwarder tones(std::make_unique<RecordingOutput>(sent, true));
    EXPECT_EQ(tones.soundsUntil(), 0u);
    tones.tone(440, 1000, 500, 900);
    EXPECT_EQ(tones.soundsUntil(), 1500u);
    // 1100 + 100 = 1200 lies before the 1500 already kept, so the latest end stays.
    tones.tone(220, 1100, 100, 950);  // overlaps; ends earlier
    EXPECT_EQ(tones.soundsUntil(), 1500u);
    tones.tone(110, 10, kNever, 960);  // endless: saturates
    EXPECT_EQ(tones.soundsUntil(), kNever);
    EXPECT_EQ(sent, (std::vector<Sent>{{440, 1000, 500, 900}, {220, 1100, 100, 950}, {110, 10, kNever, 960}}));
}

TEST(ToneForwarder, TheNoticeOnlyWhenTunesWereAskedForAndWentSilent) {
    struct Case {
        const char* name;
        bool haveOutput;
        bool audible;
        bool asked;
        bool notice;
    };
    const Case cases[] = {
        {"sound off: no tone asked for", true, false, false, false},
        {"tones heard", true, true, true, false},
        {"no device", true, false, true, true},
        {"no output at all", false, false, true, true},
    };
    for (const Case& c : cases) {
        std::vector<Sent> sent;
        ToneForwarder tones(c.haveOutput ? std::make_unique<RecordingOutput>(sent, c.audible) : nullptr);
        if (c.asked) tones.tone(440, 0, 1000, 0);
        // Known at once, and told once.
        EXPECT_EQ(tones.wentSilent(), c.notice) << c.name;
        // Asking wentSilent() uses up its answer but not the notice, which finish() must still
        // give afterwards.
        EXPECT_FALSE(tones.wentSilent()) << c.name;
        const std::string notice = tones.finish();
        EXPECT_EQ(notice, c.notice ? kSilentSoundNotice : "") << c.name;
        EXPECT_EQ(tones.finish(), "") << c.name << ": said once";
    }
}

TEST(ToneForwarder, BeepsSoundAfterTheTonesAndNeedNoNotice) {
    std::vector<Sent> sent;
    ToneForwarder tones(std::make_unique<RecordingOutput>(sent, false));
    tones.beep(5000);
    EXPECT_EQ(tones.soundsUntil(), 5000u + kBeepLength);
    // The clock still reads 5000, so the start must come from the end of the first beep, 5000 +
    // kBeepLength.
    tones.beep(5000);  // a second one at once follows the first
    EXPECT_EQ(sent, (std::vector<Sent>{{kBeepHz, 5000, kBeepLength, 5000},
                                       {kBeepHz, 5000 + kBeepLength, kBeepLength, 5000}}));
    EXPECT_EQ(tones.finish(), "") << "only beeps went silent";

    // Without an output the end is still kept: 0 + kBeepLength.
    ToneForwarder silent(nullptr);
    silent.beep(0);
    EXPECT_EQ(silent.soundsUntil(), kBeepLength);
    EXPECT_EQ(silent.finish(), "");
}

}  // namespace
}  // namespace grumwold
