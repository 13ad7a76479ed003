// libFuzzer target: the input is a hostile quiz file (and optionally a command
// script); see quizharness.h.

#include "quizharness.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::filesystem::path g_workDir;

void RemoveWorkDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_workDir, ignored);
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// libFuzzer's own mutations rarely grow an input by more than a few bytes, so lines
// and fields would never reach the loader's limits. One mutation in eight instead
// repeats a piece of the quiz file where it stands, up to many times: a field or a
// whole line grows by thousands of characters at once.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    std::minstd_rand random(seed);
    if (size == 0 || size >= maxSize || random() % 8 != 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t quizEnd = std::min(input.find(kestrelon::fuzz::kCommandSeparator), size);
    if (quizEnd == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const std::size_t start = random() % quizEnd;
    const std::size_t length = 1 + random() % std::min<std::size_t>(64, quizEnd - start);
    const std::size_t room = (maxSize - size) / length;
    if (room == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    // Mostly a few copies, sometimes as many as fit.
    const std::size_t copies = random() % 4 == 0 ? room : 1 + random() % std::min<std::size_t>(room, 1024);
    const std::string piece(input.substr(start, length));
    const std::size_t insertAt = start + length;
    std::memmove(data + insertAt + copies * length, data + insertAt, size - insertAt);
    for (std::size_t i = 0; i < copies; ++i)
        std::memcpy(data + insertAt + i * length, piece.data(), length);
    return size + copies * length;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrelon-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_workDir = pattern;
    std::atexit(RemoveWorkDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kestrelon::fuzz::RunQuizInput({data, size}, g_workDir);
    return 0;
}
