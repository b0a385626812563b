// A recording written safely: into FILE.part, put in place at the end, never
// over a file that exists unless forced, never by two programs at once, every
// failed write said with its reason and the file so far kept readable, and a
// run a signal ends given its end line.
#include "platform/files/recording_file.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/file_places.hpp"
#include "support/temp_folder.hpp"

namespace grumwold {
namespace {

// The tests that use this header compare bytes and never parse them. The signal test does parse
// its result, and brings its own format 3 header.
const std::string kHeader = "grumwold-recording 2 0.9 terminal\n";

// googletest builds a new fixture for each test, so each one starts in a folder of its own and can
// reuse names such as run.rec.
class SafeRecording : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no path is built on an empty
    // folder name.
    void SetUp() override { ASSERT_FALSE(dir_.empty()) << "no folder for the test"; }
    std::string at(const std::string& name) const { return folder_.at(name); }
    // A missing file reads as an empty string, just like an empty one, which is why the tests ask
    // Exists separately. Binary mode keeps the bytes as written.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the next line runs. An existing file is replaced.
    static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    test::TempFolder folder_{"grumwold-safe"};
    // Must stay declared after folder_, since members are initialised in order of declaration and
    // this one reads folder_.
    std::string dir_ = folder_.path();
};

TEST_F(SafeRecording, IsWrittenBesideItsPlaceAndPutThereAtTheEnd) {
    RecordingFile::Opened opened = RecordingFile::Open(at("run.rec"), false);
    ASSERT_TRUE(opened.file) << opened.refusal;
    ASSERT_TRUE(opened.file->write(kHeader + "100 a\n"));
    // Each line is in the part file at once; nothing is at the place yet.
    EXPECT_EQ(Read(at("run.rec.part")), kHeader + "100 a\n");
    EXPECT_FALSE(Exists(at("run.rec")));
    ASSERT_TRUE(opened.file->write("200 end game\n"));
    // An empty string means success; on failure finish() returns the message to show, as the full
    // disk test expects.
    EXPECT_EQ(opened.file->finish(), "");
    EXPECT_EQ(Read(at("run.rec")), kHeader + "100 a\n200 end game\n");
    EXPECT_FALSE(Exists(at("run.rec.part")));
}

TEST_F(SafeRecording, AFileThatExistsIsWrittenOverOnlyWhenForcedAndOnlyOnceTheRunIsOver) {
    Put(at("run.rec"), "the earlier run\n");
    const RecordingFile::Opened refused = RecordingFile::Open(at("run.rec"), false);
    EXPECT_FALSE(refused.file);
    // Status 2 goes with a refusal over what already stands there; a place the system will not let
    // be written gives 1, as for the folder below.
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.refusal, at("run.rec") + " already exists (--force writes over it)");
    EXPECT_FALSE(Exists(at("run.rec.part")));

    RecordingFile::Opened forced = RecordingFile::Open(at("run.rec"), true);
    ASSERT_TRUE(forced.file) << forced.refusal;
    ASSERT_TRUE(forced.file->write(kHeader));
    EXPECT_EQ(Read(at("run.rec")), "the earlier run\n");  // until the run is over
    EXPECT_EQ(forced.file->finish(), "");
    EXPECT_EQ(Read(at("run.rec")), kHeader);
}

TEST_F(SafeRecording, ASecondProgramOrARunCutShortLeftBehindIsRefusedAndKept) {
    RecordingFile::Opened first = RecordingFile::Open(at("run.rec"), false);
    ASSERT_TRUE(first.file);
    ASSERT_TRUE(first.file->write(kHeader + "100 a\n"));
    // Force covers a finished file only, never a part file in use. Both openings are in this one
    // process, so the hold has to work between two openings and not just between processes; POSIX
    // record locks, owned by the whole process, would let the second through.
    for (const bool force : {false, true}) {
        const RecordingFile::Opened second = RecordingFile::Open(at("run.rec"), force);
        EXPECT_FALSE(second.file);
        EXPECT_EQ(second.status, 2);
        EXPECT_EQ(second.refusal,
                  at("run.rec") + " is being recorded by another program (into " + at("run.rec.part") + ")");
    }
    // The refused openings must not have truncated the part file on their way to the refusal.
    EXPECT_EQ(Read(at("run.rec.part")), kHeader + "100 a\n");
    // finish() is not called here: letting go of the object has to put the file in place as well.
    first.file.reset();  // finished: in place
    EXPECT_EQ(Read(at("run.rec")), kHeader + "100 a\n");

    // What a killed program leaves: a part file nobody holds.
    std::remove(at("run.rec").c_str());
    Put(at("run.rec.part"), kHeader + "100 a\n");
    // Nothing stands at run.rec now and force is on, so the part file alone can be the ground for
    // this refusal.
    const RecordingFile::Opened after = RecordingFile::Open(at("run.rec"), true);
    EXPECT_FALSE(after.file);
    EXPECT_EQ(after.status, 2);
    EXPECT_NE(after.refusal.find(at("run.rec.part") + " holds a run cut short"), std::string::npos) << after.refusal;
    EXPECT_EQ(Read(at("run.rec.part")), kHeader + "100 a\n");
}

TEST_F(SafeRecording, ARunThatNeverStartedLeavesNoFileAndAFolderIsNoPlace) {
    RecordingFile::Opened opened = RecordingFile::Open(at("run.rec"), false);
    ASSERT_TRUE(opened.file);
    EXPECT_EQ(opened.file->finish(), "");
    EXPECT_FALSE(Exists(at("run.rec")));
    EXPECT_FALSE(Exists(at("run.rec.part")));
    // Nor a run a signal ends before its first line: an earlier file stays.
    Put(at("run.rec"), "the earlier run\n");
    RecordingFile::Opened forced = RecordingFile::Open(at("run.rec"), true);
    ASSERT_TRUE(forced.file);
    // Called directly in place of a real signal. It takes no argument, so it finds the open
    // recording by itself; with no line written it must drop the part file, even though force
    // would allow replacing the earlier run.
    RescueRecording();
    EXPECT_EQ(Read(at("run.rec")), "the earlier run\n");
    EXPECT_FALSE(Exists(at("run.rec.part")));
    // Destroying the object after the rescue must not put anything in place a second time.
    forced.file.reset();
    EXPECT_EQ(Read(at("run.rec")), "the earlier run\n");
    std::remove(at("run.rec").c_str());

    ASSERT_EQ(mkdir(at("folder.rec").c_str(), 0700), 0);
    const RecordingFile::Opened folder = RecordingFile::Open(at("folder.rec"), true);
    EXPECT_FALSE(folder.file);
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.refusal, "cannot write the recording to " + at("folder.rec") + ": Is a directory");
    const RecordingFile::Opened nowhere = RecordingFile::Open(at("none/run.rec"), false);
    EXPECT_FALSE(nowhere.file);
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.refusal, "cannot write the recording to " + at("none/run.rec") + ": No such file or directory");
}

TEST_F(SafeRecording, AFullDiskIsSaidWithItsReason) {
    // A device is written as it is: no part file beside it, no --force.
    RecordingFile::Opened full = RecordingFile::Open("/dev/full", false);
    // On Linux /dev/full opens normally and fails every write with ENOSPC, so the trouble shows
    // only at the first write.
    ASSERT_TRUE(full.file) << full.refusal;
    // The very first write reports the failure, so it is not left in a buffer until finish().
    EXPECT_FALSE(full.file->write(kHeader));
    EXPECT_EQ(full.file->error(), "No space left on device");
    EXPECT_EQ(full.file->finish(), "the recording /dev/full could not be written whole: No space left on device");
}

TEST_F(SafeRecording, ASignalWritesTheEndLineAtTheLastSyncAndPutsTheFileInPlace) {
    const std::string header = "grumwold-recording 3 0.9 terminal\n";
    // The second turn opens a new recording after the first was rescued, so a rescue must work
    // again for each file opened.
    for (const bool assisted : {false, true}) {
        SCOPED_TRACE(assisted ? "rewound and slowed" : "played as it came");
        const std::string path = at(assisted ? "assisted.rec" : "run.rec");
        RecordingFile::Opened opened = RecordingFile::Open(path, false);
        ASSERT_TRUE(opened.file);
        ASSERT_TRUE(opened.file->write(header + "100 a\n"));
        opened.file->synced({100, 0});
        if (assisted) opened.file->assisted(12, true);
        // The end line takes the latest sync, not the time of the last key: {4200, 3} becomes
        // "4200+3", where the second number tells syncs at one time apart.
        opened.file->synced({4200, 3});
        RescueRecording();
        const std::string expected =
            header + "100 a\n4200+3 end stop " + (assisted ? "rewinds 12 slowed yes" : "rewinds 0 slowed no") + "\n";
        EXPECT_EQ(Read(path), expected);
        EXPECT_FALSE(Exists(path + ".part"));
        RescueRecording();  // once only
        EXPECT_EQ(Read(path), expected);
        // What the signal wrote reads as a run stopped there.
        const RecordingRead read = ParseRecording(expected);
        ASSERT_TRUE(read.recording) << DescribeProblem(path, read.problem);
        EXPECT_EQ(read.recording->endedBy, RunEndedBy::Outside);
        EXPECT_EQ(read.recording->rewinds, assisted ? 12 : 0);
    }
}

TEST_F(SafeRecording, APlaceIsTheSameFileHoweverItIsNamed) {
    Put(at("run.rec"), kHeader);
    Put(at("other.rec"), kHeader);
    // A hard link gives one file two names with no path text in common beyond the folder, so
    // comparing names alone would miss it. other.rec has the same contents yet must count as
    // different.
    ASSERT_EQ(link(at("run.rec").c_str(), at("link.rec").c_str()), 0);
    struct Case {
        std::string a, b;
        bool same;
    };
    // new.rec and new2.rec do not exist, so there is no file to compare and the folder and name
    // must decide, with the doubled slash making no difference.
    for (const Case& c : {Case{at("run.rec"), at("run.rec"), true}, Case{at("run.rec"), dir_ + "/./run.rec", true},
                          Case{at("run.rec"), at("link.rec"), true}, Case{at("run.rec"), at("other.rec"), false},
                          Case{at("new.rec"), dir_ + "//new.rec", true}, Case{at("new.rec"), at("run.rec"), false},
                          Case{at("new.rec"), at("new2.rec"), false}}) {
        EXPECT_EQ(SamePlace(c.a, c.b), c.same) << c.a << " and " << c.b;
    }
}

}  // namespace
}  // namespace grumwold
