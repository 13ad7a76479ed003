// The quiz files the project ships and tests with, and every input that once made
// fuzz_quiz fail (quiz-inputs/), replayed through the fuzz harness: the real
// commands with start-up, answers, category changes, passes and reloads, a file
// that shrinks and comes back, and the harness's invariants checked after every
// command. Under the sanitizer build this is the fuzzer's check without clang.

#include "quizharness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace kestrelon {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputFolders()
{
    const fs::path source = KESTRELON_SOURCE_DIR;
    return {source / "tests" / "data", source / "tests" / "regression" / "quiz-inputs"};
}

// A folder gone from the checkout would make the replay pass with nothing replayed.
TEST(InputFolders, AreThere)
{
    for (const fs::path& folder : InputFolders())
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
}

std::vector<fs::path> Inputs()
{
    const fs::path source = KESTRELON_SOURCE_DIR;
    std::vector<fs::path> inputs{source / "data" / "Orvandel.txt"};
    for (const fs::path& folder : InputFolders()) {
        std::error_code missing;
        if (!fs::is_directory(folder, missing))
            continue;  // told by InputFolders.AreThere
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    return inputs;
}

class QuizInput : public testing::TestWithParam<fs::path> {
protected:
    void SetUp() override
    {
        std::random_device device;
        m_dir = fs::temp_directory_path() / ("kestrelon-replay-" + std::to_string(device()) + std::to_string(device()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    fs::path m_dir;
};

TEST_P(QuizInput, KeepsTheHarnessInvariants)
{
    std::ifstream file(GetParam(), std::ios::binary);
    ASSERT_TRUE(file) << GetParam();
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    fuzz::RunQuizInput(bytes, m_dir);  // a broken invariant aborts with its name
}

INSTANTIATE_TEST_SUITE_P(Files, QuizInput, testing::ValuesIn(Inputs()), [](const auto& info) {
    std::string name = info.param.parent_path().filename().string() + "_" + info.param.stem().string();
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
});

}  // namespace
}  // namespace kestrelon
