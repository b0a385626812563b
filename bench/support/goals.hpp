#pragma once
// A benchmark's figures, each printed on a line of its own with its goal beside
// it and whether it is met, so that a run reads as a table of goals.
#include <optional>
#include <string>

namespace grumwold::bench {

struct Goal {
    enum Kind { kAtMost, kAtLeast, kExactly } kind = kAtMost;
    double limit = 0;
    bool metBy(double value) const {
        switch (kind) {
            case kAtMost: return value <= limit;
            case kAtLeast: return value >= limit;
            case kExactly: return value == limit;
        }
        return false;
    }
};
inline Goal AtMost(double limit) { return Goal{Goal::kAtMost, limit}; }
inline Goal AtLeast(double limit) { return Goal{Goal::kAtLeast, limit}; }
// For a ratio of two counts that must be equal.
inline Goal Exactly(double limit) { return Goal{Goal::kExactly, limit}; }

// "  what: 1.23 unit   (goal: at most 2.5 unit, met)"; a figure that could not
// be measured (negative, when the measure cannot be) says so.
void Figure(const std::string& what, double value, const std::string& unit, std::optional<Goal> goal = std::nullopt,
            int decimals = 2);
// A heading for the figures of one program.
void Heading(const std::string& what);

}  // namespace grumwold::bench
