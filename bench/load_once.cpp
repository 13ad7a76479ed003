// One load in a fresh process, as a user's first Open meets it: new pages, cold
// code. bench/load.sh runs it in turns with the floor and compares them pair by
// pair.
//
//   load_once load FILE    open and load the quiz into a session
//   load_once floor FILE   open, read the whole file and count its line feeds
//   load_once write FILE   write the largest quiz the format allows
//
// load and floor print the page faults they met, then the nanoseconds they took
// (steady clock, in the process) as the last line; exit status 1 when the file did not load or could not be read.

#include "benchquiz.h"
#include "grammar.h"
#include "loadfloor.h"
#include "random.h"
#include "session.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

static long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

int main(int argc, char** argv)
{
    using namespace kestrelon;
    if (argc != 3) {
        std::fprintf(stderr, "usage: load_once load|floor|write FILE\n");
        return 2;
    }
    const char* const mode = argv[1];
    const char* const file = argv[2];
    if (std::strcmp(mode, "write") == 0)
        return WriteQuiz(file, static_cast<int>(grammar::kMaxDataLines), Values::Distinct) ? 0 : 1;

    const Text path = std::filesystem::path(file).u16string();
    RandomSource random(1);
    // What each read is kept until the clock has stopped: a loaded quiz stays.
    std::optional<QuizSession> quiz;
    std::unique_ptr<char[]> kept;
    bool ok = false;
    const long faultsBefore = MinorFaults();
    const auto start = std::chrono::steady_clock::now();
    if (std::strcmp(mode, "load") == 0) {
        quiz.emplace(random);
        ok = quiz->load(path).loaded;
    } else if (std::strcmp(mode, "floor") == 0) {
        ok = FloorRead(file, kept) > 0;
    } else {
        std::fprintf(stderr, "load_once: unknown mode %s\n", mode);
        return 2;
    }
    const auto stop = std::chrono::steady_clock::now();
    // Fresh pages cost a fault each, which on some machines is most of the time.
    std::printf("page faults: %ld\n", MinorFaults() - faultsBefore);
    std::printf("%lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count()));
    return ok ? 0 : 1;
}
