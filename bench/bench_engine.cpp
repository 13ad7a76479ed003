// Benchmarks of the quiz engine on quizzes generated at run time: loading the
// largest quiz the format allows beside a plain line-by-line read of the same file,
// building one question in the common and in the worst case, and a whole pass.
// At the end the ratios that docs/performance.md sets goals for are printed.

#include "build.h"
#include "random.h"
#include "statewindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace kestrelon {
namespace {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrelon-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

const std::filesystem::path& Dir()
{
    static TempDir dir;
    return dir.path();
}

enum class Values { Distinct, AllSame };

// A quiz of lineCount data lines in five categories. With distinct values every
// column has at least seven different values; with all the same, every data line
// holds one value in every column, which once made each distractor pick run to its
// limit of tries.
// The question section is `blocks` blocks of questionsPerBlock questions each,
// then SCORES.
std::filesystem::path GenerateQuiz(int lineCount, Values values, int blocks = 1, int questionsPerBlock = 30000)
{
    const auto path = Dir() / ("quiz-" + std::to_string(lineCount) + (values == Values::AllSame ? "-same" : "")
                               + "-" + std::to_string(blocks) + "x" + std::to_string(questionsPerBlock) + ".txt");
    if (std::filesystem::exists(path))
        return path;
    std::ofstream out(path, std::ios::binary);
    out << "' Generated for the benchmarks\r\nKESTRELON=VER10\r\nDELIMITER=\";\"\r\nNONEOFABOVE=Y\r\n"
        << "DEFAULT=all\r\nDATA=OBJECT\r\nGenerated Elements;Symbol;Atomic number;Group;Period;State\r\n";
    static const char* const kStates[] = {"Solid", "Liquid", "Gas", "Plasma", "Gel", "Foam", "Glass"};
    for (int i = 1; i <= lineCount; ++i) {
        if (values == Values::AllSame)
            out << "Element " << i << ";Xx;1;1;1;Solid\r\n";
        else
            out << "Element " << i << ";E" << i << ';' << i << ';' << (i % 18 + 1) << ';' << (i % 7 + 1) << ';'
                << kStates[i % 7] << "\r\n";
    }
    out << "\r\nANSWER\r\nCATEGORY 1 The chemical symbol of [OBJ] is [ANS].\r\nThe [CAT] of [OBJ] is [ANS].\r\n"
        << "QUESTIONS\r\n";
    for (int b = 0; b < blocks; ++b)
        out << b * questionsPerBlock + 1 << '-' << (b + 1) * questionsPerBlock << " What is the [CAT] of [OBJ]?\r\n";
    out << "SCORES\r\n";
    return path;
}

constexpr int kLargest = static_cast<int>(Build::kMaxDataLines);

void BM_Load(benchmark::State& state)
{
    const Text path = GenerateQuiz(static_cast<int>(state.range(0)), Values::Distinct).u16string();
    StateWindow window;
    RandomSource random(1);
    for (auto _ : state) {
        Build quiz(window, random);
        if (!quiz.load(path))
            state.SkipWithError("the generated quiz did not load");
        benchmark::DoNotOptimize(&quiz);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
// The machines are shared: the ratio uses each benchmark's fastest repetition,
// which the other loads on the machine disturb least.
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

BENCHMARK(BM_Load)->Arg(kLargest)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// The floor for load: the same file read line by line into one reused string.
void BM_PlainRead(benchmark::State& state)
{
    const auto path = GenerateQuiz(static_cast<int>(state.range(0)), Values::Distinct);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        std::size_t lines = 0;
        while (std::getline(in, line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_PlainRead)->Arg(kLargest)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// One question built again and again (OK after a category change: the same number
// anew): draw of the line, four distractor picks, placeholders, captions.
void BuildQuestion(benchmark::State& state, Values values)
{
    const Text path = GenerateQuiz(static_cast<int>(state.range(0)), values).u16string();
    StateWindow window;
    RandomSource random(1);
    Build quiz(window, random);
    if (!quiz.load(path)) {
        state.SkipWithError("the generated quiz did not load");
        return;
    }
    quiz.DisplayQuestion(false);
    if (quiz.questionNumber() == 0) {
        state.SkipWithError("the generated quiz asked no question");
        return;
    }
    for (auto _ : state)
        quiz.DisplayQuestion(true);
}
void BM_BuildQuestionCommon(benchmark::State& state) { BuildQuestion(state, Values::Distinct); }
void BM_BuildQuestionWorst(benchmark::State& state) { BuildQuestion(state, Values::AllSame); }
BENCHMARK(BM_BuildQuestionCommon)->Arg(40)->Arg(kLargest)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BuildQuestionWorst)->Arg(40)->Arg(kLargest)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

// A whole pass as the user makes it: every question answered with OK (a quarter of
// them right by chance, the rest explained), the score line, and the reload.
void BM_Pass(benchmark::State& state)
{
    StateWindow window;
    window.currentFile = GenerateQuiz(200, Values::Distinct, 10, 10).u16string();
    RandomSource random(1);
    Build quiz(window, random);
    if (!quiz.load(window.currentFile)) {
        state.SkipWithError("the generated quiz did not load");
        return;
    }
    quiz.DisplayQuestion(false);  // the first question after the intro
    int answer = 0;
    for (auto _ : state) {
        do {
            window.setAnswerSelected(answer++ % 4 + 1, true);
            quiz.DisplayQuestion(false);
        } while (window.answerVisible(1));  // the score line hides the options
        quiz.DisplayQuestion(false);        // OK on the score line starts the next pass
        window.explanations.clear();
    }
}
BENCHMARK(BM_Pass)->Unit(benchmark::kMillisecond);

// Prints as the console does and keeps each benchmark's CPU time (the fastest
// repetition when repeated) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (run.run_type == Run::RT_Iteration || fastest)
                m_times[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio(const std::string& what, const std::string& a, const std::string& b, double goal) const
    {
        const auto x = m_times.find(a);
        const auto y = m_times.find(b);
        if (x == m_times.end() || y == m_times.end())
            return;
        const double ratio = x->second / y->second;
        std::printf("%s: %.2f (goal: at most %.2f) %s\n", what.c_str(), ratio, goal, ratio <= goal ? "met" : "MISSED");
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace
}  // namespace kestrelon

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kestrelon::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string largest = "/" + std::to_string(kestrelon::kLargest);
    reporter.printRatio("load / plain read of the largest quiz", "BM_Load" + largest, "BM_PlainRead" + largest, 3.0);
    reporter.printRatio("worst / common question of the largest quiz", "BM_BuildQuestionWorst" + largest,
                        "BM_BuildQuestionCommon" + largest, 2.0);
    benchmark::Shutdown();
    return 0;
}
