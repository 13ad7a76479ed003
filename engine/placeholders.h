#pragma once
// Filling a template's placeholders: [OBJ] with the line's subject, [CAT] with the
// category's name and [ANS] with the right answer.

#include "text.h"

#include <cstddef>

namespace kestrelon {

// The longest text the format knows; a filled template stops there, so templates
// and values that keep bringing placeholders back cannot grow without bound.
inline constexpr std::size_t kMaxFilledLength = 32767;

// Fills left to right. A value is filled in its turn, but never with its own
// placeholder again, and a bracket that encloses no placeholder stays as text: so
// every template ends, however its values look. The time taken grows with the
// lengths of the template, the values and the result, never with their product.
// The result stops at limit characters (at most kMaxFilledLength), for a caller
// that needs only its start.
Text FillPlaceholders(TextView templ, TextView subject, TextView category, TextView answer,
                      std::size_t limit = kMaxFilledLength);

}  // namespace kestrelon
