#pragma once
// The tests' golden files: text screens (see platform/headless/golden.hpp) read
// and compared with what a run showed. With GRUMWOLD_UPDATE_GOLDEN=1 in the
// environment every comparison instead writes what the run showed into its file
// and passes, so an intended change of a screen is one run and a reviewed diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "console/screen.hpp"
#include "platform/headless/golden.hpp"

namespace grumwold::test {

enum class GoldenMode { Compare, Update };

inline GoldenMode GoldenModeOfThisRun() {
    const char* value = std::getenv("GRUMWOLD_UPDATE_GOLDEN");
    return value != nullptr && *value != '\0' && std::string(value) != "0" ? GoldenMode::Update : GoldenMode::Compare;
}

inline std::optional<std::string> ReadGoldenFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool WriteGoldenFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

// The screen matches the golden file at path (or, updating, was written there).
inline ::testing::AssertionResult MatchesGoldenFile(const Screen* screen, const std::string& path,
                                                    GoldenMode mode = GoldenModeOfThisRun()) {
    if (screen == nullptr) return ::testing::AssertionFailure() << "no screen was taken for " << path;
    if (mode == GoldenMode::Update) {
        if (!WriteGoldenFile(path, ScreenToGolden(*screen))) {
            return ::testing::AssertionFailure() << "could not write the golden screen " << path;
        }
        return ::testing::AssertionSuccess() << "rewrote " << path;
    }
    const std::optional<std::string> golden = ReadGoldenFile(path);
    if (!golden) return ::testing::AssertionFailure() << "golden screen " << path << " is missing";
    const std::string diff = DiffGolden(*golden, *screen);
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "screen differs from " << path << ":\n"
                                         << diff << "(if the change is intended: GRUMWOLD_UPDATE_GOLDEN=1)";
}

// The screen a golden file holds; a test failure and a blank screen when the file
// is missing or malformed.
inline Screen LoadGoldenScreen(const std::string& path) {
    const std::optional<std::string> golden = ReadGoldenFile(path);
    if (!golden) {
        ADD_FAILURE() << "golden screen " << path << " is missing";
        return Screen{};
    }
    std::string error;
    const std::optional<Screen> screen = ScreenFromGolden(*golden, &error);
    if (!screen) {
        ADD_FAILURE() << path << ": " << error;
        return Screen{};
    }
    return *screen;
}

}  // namespace grumwold::test
