// Golden screens and the headless host's snapshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/console.hpp"
#include "console/screen.hpp"
#include "console/timing.hpp"
#include "platform/headless/golden.hpp"
#include "platform/headless/headless_host.hpp"
#include "support/golden_files.hpp"

namespace grumwold {
namespace {

// Colours are written as one hex digit per cell, so 14 reads E and 12 reads C. The text starts in
// column 3, which puts two blanks, written as dots in the colour rows, before the three coloured
// cells.
TEST(Golden, RoundTripsAndNamesTheDifferingCells) {
    HeadlessHost host;
    StartConsole(host);
    SetCursor(2, 3);
    SetColor(14);
    PrintText("Hi" + CharText(219));
    const std::string golden = ScreenToGolden(TheConsole().screen);
    EXPECT_EQ(DiffGolden(golden, TheConsole().screen), "");
    EXPECT_NE(golden.find("  Hi█"), std::string::npos);
    EXPECT_NE(golden.find("..EEE"), std::string::npos);

    // Only the cell of the 'i' is overwritten, with a new character and a new colour, so the
    // report has to name both.
    SetColor(12);
    SetCursor(2, 4);
    PrintText("o");
    const std::string diff = DiffGolden(golden, TheConsole().screen);
    EXPECT_NE(diff.find("(2,4): expected 'i' colour E, got 'o' colour C"), std::string::npos) << diff;
}

TEST(Golden, ShortLinesMeanBlanksAndMalformedTextIsReported) {
    HeadlessHost host;
    StartConsole(host);
    std::string blank;
    // The text holds 25 empty glyph rows and the separator but no colour rows at all, and must
    // still equal a cleared screen.
    for (int i = 0; i < 25; ++i) blank += "\n";
    blank += "--\n";
    EXPECT_EQ(DiffGolden(blank, TheConsole().screen), "");
    EXPECT_NE(DiffGolden("nonsense\n", TheConsole().screen), "");
}

// Every code but the blank, in every colour, at some cell.
Screen EveryGlyph() {
    Screen screen;
    // Codes run on across the rows: 219 lands at row 3, column 60, in colour 11. The loop starts
    // at 1, so code 0 is not covered, and rows below 4 keep their initial cells.
    for (int code = 1; code < 256; ++code) {
        if (code == kBlank) continue;
        screen.at(1 + code / kCols, 1 + code % kCols) =
            Cell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code % 16)};
    }
    return screen;
}

TEST(Golden, ReadsBackEveryGlyphAndColourItWrote) {
    const Screen written = EveryGlyph();
    std::string error;
    const std::optional<Screen> read = ScreenFromGolden(ScreenToGolden(written), &error);
    ASSERT_TRUE(read) << error;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) {
            const Cell want = written.at(row, col);
            const Cell got = read->at(row, col);
            EXPECT_EQ(got.code, want.code) << row << "," << col;
            // A blank's colour is not kept in the golden text, so it cannot be compared after
            // reading back.
            if (want.code != kBlank) {
                EXPECT_EQ(got.colour, want.colour) << row << "," << col;
            }
        }
    }
    EXPECT_EQ(DiffGolden(ScreenToGolden(written), *read), "");
}

// Builds a text with the right number of rows on both sides of the separator and only one row
// filled, so that a refusal can come only from that row's content.
std::string GoldenWith(int row, const std::string& glyphs, const std::string& colours) {
    std::string text;
    for (int r = 1; r <= kRows; ++r) text += (r == row ? glyphs : "") + "\n";
    text += "--\n";
    for (int r = 1; r <= kRows; ++r) text += (r == row ? colours : "") + "\n";
    return text;
}

TEST(Golden, RefusesWhatIsNoScreen) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // Each reason is a part of the error that must appear. Rows and columns count from 1: in "7G"
    // the 7 is accepted and the G is reported at column 2.
    const Case cases[] = {
        {"no separator", std::string(26, '\n'), "expected 25 glyph rows"},
        {"26 glyph rows", std::string(26, '\n') + "--\n", "expected 25 glyph rows"},
        {"26 colour rows", std::string(25, '\n') + "--\n" + std::string(26, '\n'), "expected 25 glyph rows"},
        {"81 cells", GoldenWith(3, std::string(81, 'x'), ""), "row 3 is longer than 80 cells"},
        {"81 colours", GoldenWith(4, "", std::string(81, '7')), "row 4 is longer than 80 cells"},
        {"not a hex digit", GoldenWith(2, "ab", "7G"), "row 2, column 2: 'G' is no colour digit"},
        {"small hex digit", GoldenWith(2, "ab", "7e"), "row 2, column 2: 'e' is no colour digit"},
        {"no glyph of the PC", GoldenWith(5, "a\u20AC", "77"), "row 5, column 2"},
        {"control character", GoldenWith(5, "\t", "7"), "row 5, column 1"},
        {"a glyph with the blank's colour", GoldenWith(6, "x", "."), "row 6, column 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScreenFromGolden(c.text, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // A text that cannot be read must never count as equal, not even to an empty screen.
        EXPECT_NE(DiffGolden(c.text, Screen{}), "") << c.name;
    }
}

TEST(GoldenFiles, UpdatingWritesWhatTheRunShowedAndComparingThenHoldsIt) {
    const std::string path = ::testing::TempDir() + "golden_files_test.txt";
    // A file left by an earlier run would make the first comparison find something.
    std::remove(path.c_str());
    Screen screen = EveryGlyph();
    EXPECT_FALSE(test::MatchesGoldenFile(&screen, path, test::GoldenMode::Compare)) << "no file yet";
    EXPECT_TRUE(test::MatchesGoldenFile(&screen, path, test::GoldenMode::Update));
    EXPECT_EQ(test::ReadGoldenFile(path), ScreenToGolden(screen));
    EXPECT_TRUE(test::MatchesGoldenFile(&screen, path, test::GoldenMode::Compare));

    // EveryGlyph fills rows 1 to 4 only, so this cell differs from the file in its glyph as well
    // as its colour.
    screen.at(7, 9) = Cell{'Q', 12};
    const ::testing::AssertionResult changed = test::MatchesGoldenFile(&screen, path, test::GoldenMode::Compare);
    EXPECT_FALSE(changed);
    EXPECT_NE(std::string(changed.message()).find("(7,9)"), std::string::npos) << changed.message();
    // A null screen, as from a snapshot that was never taken, must fail even when updating.
    EXPECT_FALSE(test::MatchesGoldenFile(nullptr, path, test::GoldenMode::Update));

    // Loading the file again shows that neither the failed comparison nor the update without a
    // screen changed this cell in it.
    const Screen loaded = test::LoadGoldenScreen(path);
    EXPECT_EQ(loaded.at(7, 9).code, EveryGlyph().at(7, 9).code);
    std::remove(path.c_str());
}

TEST(HeadlessHost, SnapshotsAtATimeAndWhenAConditionHolds) {
    HeadlessHost host;
    // Both snapshots are requested before the run. The star is drawn after the first wait, before
    // 5000 us, so the timed snapshot must already contain it.
    host.snapshotAt("later", 5000);
    host.snapshotWhen("star", [](const Screen& s) { return s.at(1, 1).code == '*'; });
    RunOnHeadless(host, [] {
        Wait(10);  // 3000 us
        SetCursor(1, 1);
        PrintText("*");
        Wait(10);  // 6000+ us
    });
    ASSERT_NE(host.snapshot("star"), nullptr);
    ASSERT_NE(host.snapshot("later"), nullptr);
    EXPECT_EQ(host.snapshot("later")->at(1, 1).code, '*');
    // The clock moves in steps, so the snapshot may be taken somewhat after the time asked for,
    // but not before it.
    EXPECT_GE(*host.snapshotTime("later"), 5000u);
    EXPECT_EQ(host.snapshot("missing"), nullptr);
}

TEST(HeadlessHost, ADeadlineEndsARunThatWouldNeverEnd) {
    HeadlessHost host;
    host.setDeadline(1'000'000);
    const HeadlessRun run = RunOnHeadless(host, [] {
        // The body never returns, so only the deadline can stop it, and the run must then not
        // count as finished.
        for (;;) Wait(100);
    });
    EXPECT_FALSE(run.finished);
}

TEST(HeadlessHost, RunEndCarriesTheExitStatus) {
    HeadlessHost host;
    // Ending by RunEnd counts as finishing, just as returning from the body does.
    const HeadlessRun run = RunOnHeadless(host, [] { throw RunEnd{0}; });
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0);
}

}  // namespace
}  // namespace grumwold
