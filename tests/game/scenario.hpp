#pragma once
// What the game's scenario tests share: the screen probes, and the golden
// screens of this folder's data by name.
#include <gtest/gtest.h>

#include <string>

#include "support/golden_files.hpp"
#include "support/screen_probes.hpp"

namespace grumwold::scenario {

using namespace probe;

inline ::testing::AssertionResult MatchesGolden(const Screen* screen, const std::string& name) {
    return test::MatchesGoldenFile(screen, std::string(GRUMWOLD_TEST_DATA) + "/" + name + ".txt");
}

}  // namespace grumwold::scenario
