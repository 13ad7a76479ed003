// Every help topic that once made fuzz_topic or fuzz_layout fail (topic-inputs/),
// filtered as the help viewer filters it and checked as fuzz_topic checks it: the
// output holds to the budgets, and filtered again nothing more is cut. Laying them
// out is tests/help's (help_layout_tests) and the fuzzer's.

#include "topicharness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kestrelon {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> TopicInputs()
{
    const fs::path folder = fs::path(KESTRELON_SOURCE_DIR) / "tests" / "regression" / "topic-inputs";
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class TopicInput : public testing::TestWithParam<fs::path> {};

TEST_P(TopicInput, HoldsToTheBudgetsFilteredTwice)
{
    std::ifstream file(GetParam(), std::ios::binary);
    ASSERT_TRUE(file) << GetParam();
    const std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    fuzz::FilterTopicTwice(html);  // a broken invariant aborts with its name
}

INSTANTIATE_TEST_SUITE_P(Files, TopicInput, testing::ValuesIn(TopicInputs()), [](const auto& info) {
    std::string name = info.param.stem().string();
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
});

}  // namespace
}  // namespace kestrelon
