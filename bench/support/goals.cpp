/*
 * Prints benchmark figures as aligned rows on standard output, working out the verdict on a goal
 * as its row is printed.
 */
#include "support/goals.hpp"

#include <cstdio>

namespace grumwold::bench {

void Figure(const std::string& what, double value, const std::string& unit, std::optional<Goal> goal, int decimals) {
    // A percent sign stays against the number, other units get a space: "5%" but "5 MiB".
    const std::string spaced = unit.empty() || unit == "%" ? unit : " " + unit;
    if (value < 0) {
        std::printf("  %-58s not measured\n", (what + ":").c_str());
        return;
    }
    std::printf("  %-58s %10.*f%-12s", (what + ":").c_str(), decimals, value, spaced.c_str());
    if (goal) {
        const char* kind = goal->kind == Goal::kAtMost ? "at most " : goal->kind == Goal::kAtLeast ? "at least " : "";
        // The unrounded value is judged: 1.104 against at most 1.1 prints as 1.10 yet is NOT MET.
        std::printf("  goal: %s%.*f%s, %s", kind, decimals, goal->limit, spaced.c_str(),
                    goal->metBy(value) ? "met" : "NOT MET");
    }
    std::printf("\n");
}

void Heading(const std::string& what) { std::printf("%s\n", what.c_str()); }

}  // namespace grumwold::bench
