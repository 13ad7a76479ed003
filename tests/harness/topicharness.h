#pragma once
// Filters one hostile help topic as the help viewer does, against a file of a few
// images (small, at the pixel budget, past it, and one that is no image), and
// checks that the output holds to the budgets: filtered again, nothing more is
// flattened, moved, broken or left out. fuzz_topic calls it for every input; the
// regression tests replay the inputs that once failed. A broken invariant prints
// what broke and aborts.

#include <string_view>

namespace kestrelon::fuzz {

void FilterTopicTwice(std::string_view html);

}  // namespace kestrelon::fuzz
