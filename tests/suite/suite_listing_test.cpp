// The suite itself, as CTest lists this build's tests: every test has a time
// limit of its own, so that one that hangs fails within it instead of after
// CTest's 25 minutes, and labels that say what it needs beyond the build, so
// that `make check` (label native) runs exactly the tests the build alone can.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace grumwold {
namespace {

using Json = nlohmann::json;

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

const std::set<std::string>& KnownLabels() {
    static const std::set<std::string> labels = [] {
        const auto names = Split(GRUMWOLD_TEST_LABELS, ',');
        return std::set<std::string>(names.begin(), names.end());
    }();
    return labels;
}

// What is wrong with a test's labels ("" when nothing is): none at all, one
// that is not known, or native beside a label of a need (make check would run
// a test that needs more than the build).
std::string LabelFault(const std::vector<std::string>& labels) {
    if (labels.empty()) return "no label";
    for (const auto& label : labels)
        if (!KnownLabels().count(label)) return "unknown label " + label;
    for (const auto& label : labels)
        if (label == "native" && labels.size() > 1) return "native beside another label";
    return "";
}

// CTest's listing of this build, with each test's properties.
Json Listing() {
    const std::string command =
        std::string("\"") + GRUMWOLD_CTEST + "\" --show-only=json-v1 --test-dir \"" + GRUMWOLD_BUILD + "\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return Json();
    std::string text;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
    return Json::parse(text, nullptr, false);
}

const Json& Tests() {
    static const Json tests = [] {
        const Json listing = Listing();
        return listing.is_object() && listing.contains("tests") ? listing["tests"] : Json::array();
    }();
    return tests;
}

const Json* Property(const Json& test, const std::string& name) {
    if (!test.contains("properties")) return nullptr;
    for (const auto& property : test["properties"])
        if (property.value("name", "") == name) return &property["value"];
    return nullptr;
}

TEST(TestTimeouts, EveryTestHasItsOwn) {
    ASSERT_GT(Tests().size(), 0u) << "ctest listed no test in " << GRUMWOLD_BUILD;
    std::string without;
    for (const auto& test : Tests()) {
        const Json* limit = Property(test, "TIMEOUT");
        if (!limit || !limit->is_number() || limit->get<double>() <= 0)
            without += "\n  " + test.value("name", std::string("?"));
    }
    EXPECT_EQ(without, "") << "Tests with no time limit of their own (give each a TIMEOUT where it is declared):";
}

TEST(TestLabels, TheRuleRefusesWhatMakeCheckWouldGetWrong) {
    struct Case {
        std::vector<std::string> labels;
        bool refused;
    };
    const Case cases[] = {
        {{"native"}, false}, {{"terminal"}, false}, {{"terminal", "window"}, false}, {{"web"}, false},
        {{}, true},          {{"windows"}, true},   {{"native", "window"}, true},    {{"terminal", "native"}, true},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& label : c.labels) shown += label + " ";
        EXPECT_EQ(!LabelFault(c.labels).empty(), c.refused) << "labels: " << shown << LabelFault(c.labels);
    }
}

TEST(TestLabels, EveryTestSaysWhatItNeeds) {
    ASSERT_GT(Tests().size(), 0u) << "ctest listed no test in " << GRUMWOLD_BUILD;
    std::string faults;
    for (const auto& test : Tests()) {
        std::vector<std::string> labels;
        if (const Json* given = Property(test, "LABELS"); given && given->is_array())
            for (const auto& label : *given) labels.push_back(label.get<std::string>());
        if (const std::string fault = LabelFault(labels); !fault.empty())
            faults += "\n  " + test.value("name", std::string("?")) + ": " + fault;
    }
    EXPECT_EQ(faults, "") << "Tests whose labels do not say what they need (tests/test_declarations.cmake):";
}

}  // namespace
}  // namespace grumwold
