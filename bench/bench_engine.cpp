// Benchmarks of the quiz engine on quizzes generated at run time: loading the
// largest quiz the format allows beside the floor (reading the same file whole and
// counting its lines), building one question in the common and in the worst case,
// and a whole pass. At the end the ratios that docs/performance.md sets goals for
// are printed; the warm load ratio from pairs timed in turns.

#include "benchquiz.h"
#include "grammar.h"
#include "loadfloor.h"
#include "random.h"
#include "session.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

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

// The quiz of WriteQuiz, written once into the temporary folder, and dated an hour
// back, as a quiz written before it is played: the reload at the end of a pass
// trusts the stamp of no file written moments before.
std::filesystem::path GenerateQuiz(int lineCount, Values values, int blocks = 1, int questionsPerBlock = 30000,
                                   Section section = {})
{
    const auto path = Dir()
                    / ("quiz-" + std::to_string(lineCount) + (values == Values::AllSame ? "-same" : "") + "-"
                       + std::to_string(blocks) + "x" + std::to_string(questionsPerBlock) + "-c"
                       + std::to_string(section.categoryLines) + ".txt");
    if (!std::filesystem::exists(path)) {
        if (!WriteQuiz(path, lineCount, values, blocks, questionsPerBlock, section))
            std::abort();
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    return path;
}

constexpr int kLargest = static_cast<int>(grammar::kMaxDataLines);

void BM_Load(benchmark::State& state)
{
    const Text path = GenerateQuiz(static_cast<int>(state.range(0)), Values::Distinct).u16string();
    RandomSource random(1);
    for (auto _ : state) {
        QuizSession quiz(random);
        if (!quiz.load(path).loaded)
            state.SkipWithError("the generated quiz did not load");
        benchmark::DoNotOptimize(&quiz);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
// The machines are shared: the ratio uses each benchmark's fastest repetition,
// which the other loads on the machine disturb least.
double Fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_Load)->Arg(kLargest)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// The floor for load: the whole file read into one buffer and its line feeds
// counted, the least any loader could do.
void BM_Floor(benchmark::State& state)
{
    const auto path = GenerateQuiz(static_cast<int>(state.range(0)), Values::Distinct);
    for (auto _ : state) {
        std::unique_ptr<char[]> kept;
        benchmark::DoNotOptimize(FloorRead(path.c_str(), kept));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_Floor)->Arg(kLargest)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// Warm load against the floor, the two timed in turns (load, floor, floor, load,
// ...), each turn a batch of calls in this thread's CPU time: the ratio of every
// pair, so that what else the machine does slows both sides of a pair alike.
struct PairedRatio {
    double min = 0;
    double median = 0;
    double loadNs = 0;  // medians of a call
    double floorNs = 0;
};

double ThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

PairedRatio WarmLoadRatio(int pairs, int batch)
{
    const auto path = GenerateQuiz(kLargest, Values::Distinct);
    const Text text = path.u16string();
    RandomSource random(1);
    const auto timeLoad = [&] {
        const double start = ThreadCpuNs();
        for (int i = 0; i < batch; ++i) {
            QuizSession quiz(random);
            if (!quiz.load(text).loaded)
                std::abort();
        }
        return (ThreadCpuNs() - start) / batch;
    };
    const auto timeFloor = [&] {
        const double start = ThreadCpuNs();
        for (int i = 0; i < batch; ++i) {
            std::unique_ptr<char[]> kept;
            if (FloorRead(path.c_str(), kept) <= 0)
                std::abort();
        }
        return (ThreadCpuNs() - start) / batch;
    };
    timeLoad();  // warm-up
    timeFloor();
    std::vector<double> ratios, loads, floors;
    for (int p = 0; p < pairs; ++p) {
        double load = 0;
        double floor = 0;
        if (p % 2 == 0) {
            load = timeLoad();
            floor = timeFloor();
        } else {
            floor = timeFloor();
            load = timeLoad();
        }
        ratios.push_back(load / floor);
        loads.push_back(load);
        floors.push_back(floor);
    }
    return {*std::min_element(ratios.begin(), ratios.end()), Median(ratios), Median(loads), Median(floors)};
}

// One question built again and again (OK after a category change: the same number
// anew): draw of the line, four distractor picks, placeholders, captions.
void BuildQuestion(benchmark::State& state, Values values)
{
    const Text path = GenerateQuiz(static_cast<int>(state.range(0)), values).u16string();
    RandomSource random(1);
    QuizSession quiz(random);
    if (!quiz.load(path).loaded) {
        state.SkipWithError("the generated quiz did not load");
        return;
    }
    quiz.answer(std::nullopt);
    if (quiz.questionNumber() == 0) {
        state.SkipWithError("the generated quiz asked no question");
        return;
    }
    for (auto _ : state) {
        Step step = quiz.askAgain();
        benchmark::DoNotOptimize(step);
    }
}
void BM_BuildQuestionCommon(benchmark::State& state)
{
    BuildQuestion(state, Values::Distinct);
}
void BM_BuildQuestionWorst(benchmark::State& state)
{
    BuildQuestion(state, Values::AllSame);
}
BENCHMARK(BM_BuildQuestionCommon)
    ->Arg(40)
    ->Arg(kLargest)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BuildQuestionWorst)
    ->Arg(40)
    ->Arg(kLargest)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

// OK to the next question as the user makes it, in the worst shapes and the common
// one, each on the largest quiz: the question after the right answer to the one
// before (common); the first question of a column after a load, when the column's
// values are first looked at; the question after a block of 300,000 CATEGORY lines;
// the OK on the last question, which shows the score line and reads the file again.
// Each timed OK is the only one timed in its iteration; what prepares it is not.
constexpr int kLongBlock = 300000;

void BM_NextQuestionCommon(benchmark::State& state)
{
    RandomSource random(1);
    QuizSession quiz(random);
    if (!quiz.load(GenerateQuiz(kLargest, Values::Distinct).u16string()).loaded) {
        state.SkipWithError("the generated quiz did not load");
        return;
    }
    quiz.answer(std::nullopt);
    for (auto _ : state) {
        Step step = quiz.answer(quiz.correctOption());
        benchmark::DoNotOptimize(step);
    }
}
BENCHMARK(BM_NextQuestionCommon)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

// The first OK after a fresh load of path, timed alone.
void FirstOkAfterLoad(benchmark::State& state, const Text& path)
{
    RandomSource random(1);
    for (auto _ : state) {
        state.PauseTiming();
        auto quiz = std::make_unique<QuizSession>(random);
        if (!quiz->load(path).loaded) {
            state.SkipWithError("the generated quiz did not load");
            return;
        }
        state.ResumeTiming();
        Step step = quiz->answer(std::nullopt);
        benchmark::DoNotOptimize(step);
        state.PauseTiming();
        quiz.reset();
        state.ResumeTiming();
    }
}

void BM_FirstQuestionOfColumn(benchmark::State& state)
{
    FirstOkAfterLoad(state, GenerateQuiz(kLargest, Values::Distinct).u16string());
}
// A fresh load before every timed OK: a fixed number of them, or the benchmark would
// load until the OKs alone add up to its minimum time.
BENCHMARK(BM_FirstQuestionOfColumn)->Iterations(200)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

void BM_QuestionAfterLongBlock(benchmark::State& state)
{
    FirstOkAfterLoad(state, GenerateQuiz(kLargest, Values::Distinct, 1, 30000, {kLongBlock, false}).u16string());
}
BENCHMARK(BM_QuestionAfterLongBlock)->Iterations(20)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

void BM_ReloadingOk(benchmark::State& state)
{
    RandomSource random(1);
    QuizSession quiz(random);
    if (!quiz.load(GenerateQuiz(kLargest, Values::Distinct, 1, 1).u16string()).loaded) {
        state.SkipWithError("the generated quiz did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        quiz.answer(std::nullopt);  // the one question
        state.ResumeTiming();
        Step step = quiz.answer(quiz.correctOption());  // the score line and the reload
        benchmark::DoNotOptimize(step);
        if (!step.reload || !step.reload->loaded)
            state.SkipWithError("the reload failed");
    }
}
BENCHMARK(BM_ReloadingOk)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

// A whole pass as the user makes it: every question answered with OK (a quarter of
// them right by chance, the rest explained), the score line, and the reload.
void BM_Pass(benchmark::State& state)
{
    RandomSource random(1);
    QuizSession quiz(random);
    if (!quiz.load(GenerateQuiz(200, Values::Distinct, 10, 10).u16string()).loaded) {
        state.SkipWithError("the generated quiz did not load");
        return;
    }
    quiz.answer(std::nullopt);  // the first question after the intro
    int answer = 0;
    for (auto _ : state) {
        Step step;
        do {
            step = quiz.answer(answer++ % 4 + 1);
            benchmark::DoNotOptimize(step);
        } while (step.optionsShown);  // the score line hides the options
        quiz.answer(std::nullopt);    // OK on the score line starts the next pass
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

// --warm-pairs=N (default 40; 0: none) sets the pairs of the warm load ratio.
int main(int argc, char** argv)
{
    int warmPairs = 40;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--warm-pairs=", 13) == 0)
            warmPairs = std::atoi(argv[i] + 13);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kestrelon::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string largest = "/" + std::to_string(kestrelon::kLargest);
    reporter.printRatio("worst / common question of the largest quiz", "BM_BuildQuestionWorst" + largest,
                        "BM_BuildQuestionCommon" + largest, 2.0);
    for (const char* worst : {"BM_FirstQuestionOfColumn", "BM_QuestionAfterLongBlock", "BM_ReloadingOk"})
        reporter.printRatio(std::string(worst) + " / BM_NextQuestionCommon", std::string(worst) + "/",
                            "BM_NextQuestionCommon/", 2.0);
    if (warmPairs > 0) {
        const auto warm = kestrelon::WarmLoadRatio(warmPairs, 20);
        std::printf("warm load / floor of the largest quiz, %d pairs of 20 calls: min %.2f, median %.2f "
                    "(%.3f ms against %.3f ms; goal: at most 1.50) %s\n",
                    warmPairs, warm.min, warm.median, warm.loadNs / 1e6, warm.floorNs / 1e6,
                    warm.median <= 1.5 ? "met" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
