// libFuzzer target: the input is a hostile help topic, filtered as the help viewer
// filters it before its text browser lays it out (tests/harness/topicharness.h): the
// output must hold to the budgets. What the budgets are for, that laying the page out
// costs little, is fuzz_layout's to check.

#include "topicharness.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kestrelon::fuzz::FilterTopicTwice(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
