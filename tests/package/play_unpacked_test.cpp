// The Debian package as a player gets it: unpacked (dpkg-deb -x) into an empty
// folder, its terminal program plays the title there, in a real terminal
// (tmux), to the very menu screen the game's own golden file holds.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "terminal/tmux_session.hpp"

namespace grumwold::package_test {
namespace {

using terminal_test::Pane;
using terminal_test::PaneCell;
using terminal_test::RunProgram;
using terminal_test::TmuxSession;
using namespace std::chrono_literals;

// The glyph rows of a golden screen file: its first 25 lines, trailing blanks
// dropped as the pane's lines drop them.
std::vector<std::string> GoldenRows(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> rows;
    std::string line;
    while (rows.size() < 25 && std::getline(in, line)) {
        line.erase(line.find_last_not_of(' ') + 1);
        rows.push_back(line);
    }
    return rows;
}

struct Unpacked {
    std::filesystem::path root;
    Unpacked() {
        std::string pattern = (std::filesystem::temp_directory_path() / "grumwold-unpacked-XXXXXX").string();
        root = mkdtemp(pattern.data()) != nullptr ? pattern : "";
    }
    ~Unpacked() {
        std::error_code ignored;
        if (!root.empty()) std::filesystem::remove_all(root, ignored);
    }
};

TEST(PlayFromPackage, TheUnpackedProgramPlaysTheTitleToTheMenu) {
    Unpacked folder;
    ASSERT_FALSE(folder.root.empty());
    ASSERT_TRUE(std::filesystem::is_empty(folder.root));
    int status = -1;
    RunProgram({"dpkg-deb", "-x", GRUMWOLD_PACKAGE_FILE, folder.root.string()}, &status);
    ASSERT_EQ(status, 0) << "dpkg-deb -x " << GRUMWOLD_PACKAGE_FILE;
    const std::filesystem::path program = folder.root / "usr/games/grumwold";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;

    // From the folder itself, nothing of the build tree on the way.
    TmuxSession tmux(80, 25,
                     "cd " + folder.root.string() + " && env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color " +
                         "./usr/games/grumwold; echo \"EXIT:$?\"; read line");
    const std::vector<std::string> golden = GoldenRows(GRUMWOLD_GAME_TEST_DATA "/menu.txt");
    ASSERT_EQ(golden.size(), 25u);
    // The title runs its course (about nine seconds) and stops at the menu:
    // every cell the golden screen's, the logo's solid blocks either as blocks
    // or as blanks on a background of their colour (as the terminal draws them).
    std::vector<std::vector<PaneCell>> cells;
    for (const std::string& row : golden) {
        const Pane parsed = terminal_test::ParseCapture(row);
        cells.push_back(parsed.rows.empty() ? std::vector<PaneCell>{} : parsed.rows[0]);
    }
    auto isMenu = [&](const Pane& pane) {
        for (int row = 1; row <= 25; ++row) {
            const auto& wanted = cells[static_cast<std::size_t>(row - 1)];
            for (int col = 1; col <= 80; ++col) {
                const char32_t ch = static_cast<std::size_t>(col) <= wanted.size()
                                        ? wanted[static_cast<std::size_t>(col - 1)].ch
                                        : U' ';
                const PaneCell shown = pane.at(row, col);
                if (ch == U'\u2588') {
                    const bool coloured = shown.bg != -1 && shown.bg != 0 && shown.bg != 16 && shown.bg != 0x1000000;
                    if (shown.ch != ch && !(shown.ch == U' ' && coloured)) return false;
                } else if (shown.ch != ch) {
                    return false;
                }
            }
        }
        return true;
    };
    Pane last;
    const auto menu = tmux.waitFor(isMenu, 60s, false, &last);
    std::ostringstream expected;
    for (const std::string& row : golden) expected << row << "\n";
    EXPECT_TRUE(menu) << "the unpacked program did not reach the menu within 60 s; it showed:\n"
                      << last.dump() << "\nwhere the menu is:\n"
                      << expected.str();
}

}  // namespace
}  // namespace grumwold::package_test
