// The recording's text: every key kept on its line and read back the same, and
// every damaged or foreign file refused with the line at fault.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/keys/pc_keys.hpp"
#include "platform/core/recordings/recording.hpp"
#include "support/temp_folder.hpp"

namespace grumwold {
namespace {

// The three first lines differ in the format number alone, so a test picks the rules it reads by
// through the constant it starts with. The line "100+1 b" after "100 a" is refused under kHeader
// and read under kHeader2.
const std::string kHeader = "grumwold-recording 1 0.9 terminal\n";
const std::string kHeader2 = "grumwold-recording 2 0.9 terminal\n";
const std::string kHeader3 = "grumwold-recording 3 0.9 terminal\n";
// The round trip below compares text with text, so this line must stay exactly as FormatRecording
// writes it, field order and upper-case hash included. It must also keep its final newline: the
// moreAfterTheStatement case cuts off the last character to put " more" on the same line.
const std::string kWonEnd =
    "900 end game won level 2 from 1 lives 3 energy 2 bill 0 rewinds 4 slowed yes grid 0123456789ABCDEF\n";

// Every key text a PC keyboard can put in its buffer.
std::vector<KeyText> EveryPcKey() {
    std::vector<KeyText> keys;
    // Starts at 1 because a lone zero byte is no key: the characterZeroAlone case has it refused.
    // Zero is instead the first of the two bytes of a scan key, as in \x00\x48 for ScanKey(72).
    for (int code = 1; code < 256; ++code) keys.push_back(CharKey(code));
    for (int code = 0; code < 256; ++code) {
        // The filter is needed because some scan codes belong to no key. \x00\x02, for one, is
        // refused by the parser, and a single such entry would make the whole round trip below
        // fail.
        if (IsPcKeyText(ScanKey(code))) keys.push_back(ScanKey(code));
    }
    return keys;
}

// Puts every key into one recording, writes it, counts the lines and parses the text again. The
// count catches a key that spills onto a second line, and the comparison catches one that comes
// back as something else.
TEST(RecordingFormat, EveryPcKeyStaysOnItsLineAndReadsBackTheSame) {
    Recording recording{"0.9", "headless", {}, 0, RunEndedBy::Game};
    // A run lost in level 1 carries Mike's energy (3) and none for Bill, the reverse of the won
    // claim further down, so both optional fields get written and read. The hash has its top bit
    // set, so it would not fit a signed 64-bit number.
    recording.claim = RunClaim{RunResult::Lost, 1, 1, 0, 2, 3, std::nullopt, 0xFEDCBA9876543210};
    Micros t = 0;
    // The time is raised before it is stored, so the keys stand at 300, 600, 900 and so on. Each
    // has a time of its own, and none goes back, which the parser would refuse.
    for (const KeyText& key : EveryPcKey()) recording.keys.push_back(RecordedKey{t += 300, key});
    recording.endAt = t + 5000;
    const std::string text = FormatRecording(recording);
    // One line a key, between the first line and the end.
    std::size_t lines = 0;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    // The 2 stands for the first line and the end line. CharKey(10) is among the keys, so a
    // newline written raw instead of escaped would make the count too high.
    EXPECT_EQ(lines, recording.keys.size() + 2);
    const RecordingRead read = ParseRecording(text);
    ASSERT_TRUE(read.recording) << DescribeProblem("text", read.problem);
    EXPECT_EQ(*read.recording, recording);
}

TEST(RecordingFormat, TheFileIsTheDocumentedText) {
    Recording recording{"0.9", "window", {}, 0, RunEndedBy::Outside};
    // Format 2 ends with a bare "end stop". In format 3 the same line would also have to state the
    // rewinds and whether the run was slowed.
    recording.format = 2;
    // Three keys share the time 4318500: the first two are at its first sync, written without a
    // suffix, and the third at step 2, written "+2". The blank and the backslash must be escaped,
    // since a blank parts the time from the key and a backslash opens an escape. The codes are
    // written in hex: 13 as 0D, 72 as 48, 200 as C8.
    recording.keys = {{2771100, "2"},         {4318500, " "},         {4318500, "\\"},         {4318500, "y", 2},
                      {5000000, CharKey(13)}, {6000000, ScanKey(72)}, {7000000, CharKey(200)}, {7000300, ScanKey(0)}};
    recording.endAt = 9000000;
    recording.endStep = 1;
    EXPECT_EQ(FormatRecording(recording),
              "grumwold-recording 2 0.9 window\n"
              "2771100 2\n"
              "4318500 \\x20\n"
              "4318500 \\x5C\n"
              "4318500+2 y\n"
              "5000000 \\x0D\n"
              "6000000 \\x00\\x48\n"
              "7000000 \\xC8\n"
              "7000300 \\x00\\x00\n"
              "9000000+1 end stop\n");
}

// Format 1 had no later syncs of one time: its keys are all at the first.
TEST(RecordingFormat, ReadsTheSyncOfATimeFromFormat2AndEveryKeyOfFormat1AtTheFirst) {
    // Steps may skip numbers (1, then 12) and have more than one digit. They count within one
    // time, so "200 d" at step 0 rightly follows "100+12 c": the time is compared before the step.
    const RecordingRead two = ParseRecording(kHeader2 + "100 a\n100+1 b\n100+12 c\n200 d\n200+3 end stop\n");
    ASSERT_TRUE(two.recording) << DescribeProblem("text", two.problem);
    const std::vector<RecordedKey> keys = {{100, "a", 0}, {100, "b", 1}, {100, "c", 12}, {200, "d", 0}};
    EXPECT_EQ(two.recording->keys, keys);
    EXPECT_EQ(two.recording->end(), (SyncPoint{200, 3}));

    // Two keys at the same point are in order, because only an earlier point counts as going back.
    // They keep the order of their lines.
    const RecordingRead one = ParseRecording(kHeader + "100 a\n100 b\n200 end stop\n");
    ASSERT_TRUE(one.recording) << DescribeProblem("text", one.problem);
    const std::vector<RecordedKey> first = {{100, "a", 0}, {100, "b", 0}};
    EXPECT_EQ(one.recording->keys, first);
    EXPECT_EQ(one.recording->end(), (SyncPoint{200, 0}));
}

TEST(RecordingFormat, ReadsLowerCaseHexAndLinesEndedTheWindowsWay) {
    // The carriage return has to be dropped before the key is read, or it would count as part of
    // the key text. 0x4b is 75, hence ScanKey(75) below. The first line ends in a plain newline,
    // so the two kinds of line end may be mixed in one file.
    const RecordingRead read = ParseRecording(kHeader + "10 \\x00\\x4b\r\n20 end game\r\n");
    ASSERT_TRUE(read.recording) << DescribeProblem("text", read.problem);
    ASSERT_EQ(read.recording->keys.size(), 1u);
    EXPECT_EQ(read.recording->keys[0].key, ScanKey(75));
}

// One refused text and what the refusal must say. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits and underscores.
struct BadCase {
    const char* name;
    // A std::string rather than a C string, because some cases hold zero bytes in the middle and
    // are built with an explicit length.
    std::string text;
    std::size_t line;
    // A part of the message, not the whole: the test searches for it, so the wording around it may
    // change freely.
    const char* says;
};

class BadRecording : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRecording, IsRefusedWithTheLineAtFault) {
    const BadCase& c = GetParam();
    const RecordingRead read = ParseRecording(c.text);
    ASSERT_FALSE(read.recording);
    EXPECT_EQ(read.problem.line, c.line) << read.problem.what;
    EXPECT_NE(read.problem.what.find(c.says), std::string::npos) << read.problem.what;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadRecording,
    ::testing::Values(
        BadCase{"empty", "", 1, "empty"},
        BadCase{"anotherTextFile", "root:x:0:0:root:/root:/bin/bash\n", 1,
                "not a grumwold recording (text, but not in the format)"},
        BadCase{"aUtf8TextFile",
                "Gr\xC3\xBC\xC3\x9F"
                "e aus K\xC3\xB6ln\n\tzweite Zeile\r\n",
                1, "not a grumwold recording (text, but not in the format)"},
        BadCase{"textThenBinary", std::string("P6\n2 1\n\0\xFF\x10", 10), 1, "not a grumwold recording (binary data)"},
        BadCase{"latin1NotUtf8", "K\xF6ln\n", 1, "not a grumwold recording (binary data)"},
        BadCase{"binary",
                std::string("\x7F"
                            "ELF\x02\x01\x01\0\0\0",
                            10),
                1, "binary data"},
        BadCase{"binaryAmongTheKeys", kHeader + "100 a\n200 b\x01\n300 end game\n", 3, "binary data (a byte 0x01)"},
        BadCase{"newerFormat", "grumwold-recording 4 1.4 terminal\n100 a\n200 end game\n", 1,
                "newer grumwold (format 4; this one reads format 3)"},
        BadCase{"formatNotANumber", "grumwold-recording one 0.9 terminal\n", 1, "format version"},
        BadCase{"firstLineIncomplete", "grumwold-recording 1 0.9\n", 1, "first line"},
        BadCase{"onlyTheFirstLine", "grumwold-recording 1 0.9 terminal", 1, "cut short"},
        BadCase{"cutInsideALine", kHeader + "100 a\n20", 3, "cut short"},
        BadCase{"timesGoingBack", kHeader + "200 a\n100 b\n300 end game\n", 3, "goes back (100 after 200)"},
        BadCase{"endBeforeTheLastKey", kHeader + "200 a\n100 end game\n", 3, "goes back"},
        BadCase{"timeNotANumber", kHeader + "1e5 a\n", 2, "time in microseconds"},
        BadCase{"timeTooLarge", kHeader + "99999999999999999999 a\n", 2, "time in microseconds"},
        BadCase{"timeWithLeadingZero", kHeader + "0100 a\n", 2, "time in microseconds"},
        BadCase{"laterSyncInFormat1", kHeader + "100 a\n100+1 b\n300 end game\n", 3, "time in microseconds"},
        BadCase{"laterSyncInFormat1End", kHeader + "100 a\n100+1 end stop\n", 3, "time in microseconds"},
        BadCase{"laterSyncZero", kHeader2 + "100+0 a\n", 2, "time in microseconds"},
        BadCase{"laterSyncWithLeadingZero", kHeader2 + "100+01 a\n", 2, "time in microseconds"},
        BadCase{"laterSyncEmpty", kHeader2 + "100+ a\n", 2, "time in microseconds"},
        BadCase{"laterSyncAlone", kHeader2 + "+1 a\n", 2, "time in microseconds"},
        BadCase{"laterSyncTwice", kHeader2 + "100+1+1 a\n", 2, "time in microseconds"},
        BadCase{"laterSyncNotANumber", kHeader2 + "100+x a\n", 2, "time in microseconds"},
        BadCase{"syncsGoingBack", kHeader2 + "100+2 a\n100+1 b\n300 end game\n", 3, "goes back (100+1 after 100+2)"},
        BadCase{"firstSyncAfterALaterOne", kHeader2 + "100+1 a\n100 b\n300 end game\n", 3,
                "goes back (100 after 100+1)"},
        BadCase{"stopBeforeTheLastKey", kHeader2 + "100+2 a\n100+1 end stop\n", 3, "goes back"},
        BadCase{"twoKeysOnALine", kHeader + "100 ab\n", 2, "'ab' is not a key"},
        BadCase{"rawBlankAsAKey", kHeader + "100  \n", 2, "a time, a blank and one key"},
        BadCase{"scanCodeOfNoKey", kHeader + "100 \\x00\\x02\n", 2, "not a key"},
        BadCase{"characterZeroAlone", kHeader + "100 \\x00\n", 2, "not a key"},
        BadCase{"brokenEscape", kHeader + "100 \\x4\n", 2, "not a key"},
        BadCase{"otherEscape", kHeader + "100 \\n\n", 2, "not a key"},
        BadCase{"endOfNoKind", kHeader + "100 end later\n", 2, "neither game nor stop"},
        BadCase{"moreAfterTheEnd", kHeader + "100 end game\n200 a\n", 3, "more follows the end"},
        BadCase{"statementInFormat2",
                kHeader2 + "100 end game won level 2 from 1 lives 3 energy 3 rewinds 0 slowed no\n", 2,
                "more follows the end"},
        BadCase{"gameEndWithoutItsOutcome", kHeader3 + "100 end game\n", 2, "neither won, lost, break nor other"},
        BadCase{
            "gameEndOfNoResult",
            kHeader3 + "100 end game tied level 2 from 1 lives 3 energy 3 rewinds 0 slowed no grid 0123456789ABCDEF\n",
            2, "neither won, lost, break nor other"},
        BadCase{
            "livesOutOfRange",
            kHeader3 + "100 end game won level 2 from 1 lives 4 energy 3 rewinds 0 slowed no grid 0123456789ABCDEF\n",
            2, "statement"},
        BadCase{"noGridHash",
                kHeader3 + "100 end game lost level 1 from 1 lives 0 energy 3 mike 3 rewinds 0 slowed no\n", 2,
                "statement"},
        BadCase{"shortGridHash",
                kHeader3 + "100 end game lost level 1 from 1 lives 0 energy 3 rewinds 0 slowed no grid 12345\n", 2,
                "statement"},
        BadCase{"guardsOutOfOrder",
                kHeader3 + "100 end game lost level 1 from 1 lives 0 energy 3 bill 1 mike 3 rewinds 0 slowed no grid "
                           "0123456789ABCDEF\n",
                2, "statement"},
        BadCase{"slowedNeitherYesNorNo", kHeader3 + "100 end stop rewinds 0 slowed maybe\n", 2, "statement"},
        BadCase{"stopWithAnOutcome",
                kHeader3 + "100 end stop won level 2 from 1 lives 3 energy 3 rewinds 0 slowed no\n", 2, "statement"},
        BadCase{"stopWithoutItsStatement", kHeader3 + "100 end stop\n", 2, "statement"},
        BadCase{"moreAfterTheStatement", kHeader3 + kWonEnd.substr(0, kWonEnd.size() - 1) + " more\n", 2, "statement"},
        BadCase{"farTooLongLine", kHeader + std::string(5000, '7') + " a\n", 2, "far too long"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Format 3's end line: how the game ended the run, and the assists it had.
TEST(RecordingFormat, Format3StatesTheOutcomeAtTheEndAndReadsItBack) {
    const RecordingRead won = ParseRecording(kHeader3 + "100 a\n" + kWonEnd);
    ASSERT_TRUE(won.recording) << DescribeProblem("text", won.problem);
    // The fields follow the order of the end line: level 2, from level 1, lives 3, energy 2, no
    // energy for Mike, Bill's at 0, then the grid hash. Mike's is nullopt rather than 0 because
    // the line does not mention him, while Bill's 0 is stated.
    const RunClaim claim{RunResult::Won, 2, 1, 3, 2, std::nullopt, 0, 0x0123456789ABCDEF};
    EXPECT_EQ(won.recording->claim, claim);
    EXPECT_EQ(won.recording->rewinds, 4);
    EXPECT_TRUE(won.recording->slowed);
    EXPECT_EQ(won.recording->format, 3u);
    EXPECT_EQ(FormatRecording(*won.recording), kHeader3 + "100 a\n" + kWonEnd);

    // A stopped run has no outcome to claim, but still states its rewinds and whether it was
    // slowed. So the claim stays empty while the rewinds are read.
    const std::string stop = kHeader3 + "100 a\n200+1 end stop rewinds 1 slowed no\n";
    const RecordingRead stopped = ParseRecording(stop);
    ASSERT_TRUE(stopped.recording) << DescribeProblem("text", stopped.problem);
    EXPECT_FALSE(stopped.recording->claim);
    EXPECT_EQ(stopped.recording->rewinds, 1);
    EXPECT_EQ(FormatRecording(*stopped.recording), stop);

    // Versions 1 and 2 claim nothing and are written back as they were.
    const std::string two = kHeader2 + "100 a\n200 end game\n";
    const RecordingRead old = ParseRecording(two);
    ASSERT_TRUE(old.recording);
    EXPECT_FALSE(old.recording->claim);
    EXPECT_EQ(FormatRecording(*old.recording), two);
}

TEST(RecordingFormat, AFileOfWholeLinesWithoutItsEndLineIsARunCutShortAtItsLastKey) {
    // As a killed program leaves it: every key, no end.
    const std::string text = kHeader2 + "100 a\n41200000+2 b\n";
    // Accepted because the last line is complete. The cutInsideALine case, whose text stops
    // without a newline, is refused as cut short instead.
    const RecordingRead read = ParseRecording(text);
    ASSERT_TRUE(read.recording) << read.problem.what;
    EXPECT_EQ(read.recording->endedBy, RunEndedBy::CutShort);
    EXPECT_EQ(read.recording->keys.size(), 2u);
    // With no end line to give it, the end is the point of the last key, its step included.
    EXPECT_EQ(read.recording->end(), (SyncPoint{41'200'000, 2}));
    // Writing it back adds no end line, so a run cut short stays recognisable as one.
    EXPECT_EQ(FormatRecording(*read.recording), text);
    EXPECT_EQ(CutShortNotice(*read.recording), "the recording has no end line: replayed to its last key at 41.2 s");

    const RecordingRead whole = ParseRecording(text + "41300000 end stop\n");
    ASSERT_TRUE(whole.recording);
    EXPECT_EQ(CutShortNotice(*whole.recording), "");
    // The first line alone is a valid recording as long as its newline is there; onlyTheFirstLine
    // has the same kind of line without it and is refused. With no last key there is no time to
    // name, so the notice has a wording of its own.
    const RecordingRead keyless = ParseRecording(kHeader2);
    ASSERT_TRUE(keyless.recording);
    EXPECT_EQ(CutShortNotice(*keyless.recording), "the recording has no end line and holds no key");
}

class RecordingFile : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test goes on to build paths
    // from an empty folder name.
    void SetUp() override { ASSERT_FALSE(dir_.empty()) << "no folder for the test"; }
    std::string file(const std::string& name) const { return folder_.at(name); }
    // Must stay declared before dir_, which is initialised from it: members are initialised in the
    // order of their declaration.
    test::TempFolder folder_{"grumwold-recording"};
    std::string dir_ = folder_.path();
};

TEST_F(RecordingFile, ReadsWhatWasWritten) {
    const std::string path = file("run.rec");
    Recording recording{"0.9", "terminal", {{100, "a"}, {200, ScanKey(80)}}, 900, RunEndedBy::Game};
    recording.claim = RunClaim{RunResult::Won, 2, 2, 1, 3, std::nullopt, 0, 0x0123456789ABCDEF};
    recording.rewinds = 2;
    recording.slowed = true;
    std::FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    // fputs stops at the first zero byte. That loses nothing here, because the zero of ScanKey(80)
    // is written as the four characters \x00.
    std::fputs(FormatRecording(recording).c_str(), out);
    // Closing flushes the buffered text, so it has to come before the file is read back.
    std::fclose(out);
    const RecordingRead read = ReadRecordingFile(path);
    ASSERT_TRUE(read.recording) << DescribeProblem(path, read.problem);
    EXPECT_EQ(*read.recording, recording);
}

TEST_F(RecordingFile, OfGigabytesIsRefusedUnread) {
    // Sparse: four gigabytes of nothing that take no room on the disk.
    const std::string path = file("huge.rec");
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // The file begins as a sound recording, so its contents up to there give no reason to refuse
    // it; the expected message names the size.
    const std::string start = kHeader + "100 a\n";
    ASSERT_EQ(write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
    // The LL matters: 4 << 30 is 4294967296, more than a 32-bit int holds.
    ASSERT_EQ(ftruncate(fd, 4LL << 30), 0);
    close(fd);
    const RecordingRead read = ReadRecordingFile(path);
    ASSERT_FALSE(read.recording);
    EXPECT_EQ(read.problem.line, 1u);
    EXPECT_NE(read.problem.what.find("far larger than a recording"), std::string::npos) << read.problem.what;
}

TEST_F(RecordingFile, ThatNeverEndsIsRefusedUnread) {
    // Reading this device never comes to an end and it has no true length to look up, so a limit
    // that relied on the file's size alone would not stop the reader.
    const RecordingRead read = ReadRecordingFile("/dev/zero");
    ASSERT_FALSE(read.recording);
    EXPECT_NE(read.problem.what.find("far larger than a recording"), std::string::npos) << read.problem.what;
}

TEST_F(RecordingFile, MissingOrADirectoryIsSaidSo) {
    const RecordingRead missing = ReadRecordingFile(dir_ + "/none.rec");
    ASSERT_FALSE(missing.recording);
    EXPECT_NE(missing.problem.what.find("cannot be opened: No such file"), std::string::npos) << missing.problem.what;
    // On POSIX systems a directory can be opened for reading and fails at the read itself, hence
    // "cannot be read" here against "cannot be opened" for the missing file.
    const RecordingRead directory = ReadRecordingFile(dir_);
    ASSERT_FALSE(directory.recording);
    EXPECT_NE(directory.problem.what.find("cannot be read"), std::string::npos) << directory.problem.what;
    // Neither is the fault of a line.
    EXPECT_EQ(DescribeProblem("none.rec", missing.problem).rfind("none.rec: cannot be opened: ", 0), 0u);
    // rfind with position 0 can match at the start alone, so a result of 0 means "begins with".
    // The system's own error text after the colon is left unchecked.
    EXPECT_EQ(DescribeProblem("dir", directory.problem).rfind("dir: cannot be read: ", 0), 0u);
}

TEST(RecordingFormat, AProblemIsDescribedWithTheFileAndTheLine) {
    EXPECT_EQ(DescribeProblem("run.rec", RecordingProblem{3, "the time goes back (1 after 2)"}),
              "run.rec, line 3: the time goes back (1 after 2)");
}

}  // namespace
}  // namespace grumwold
