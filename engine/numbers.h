#pragma once
// Numbers as a quiz file writes them, and as the program shows them.

#include "text.h"

#include <cstdint>
#include <optional>

namespace kestrelon {

// A quiz-file number: blanks around it, a leading sign and a fraction allowed; the
// fraction rounds half to even. Empty text, text that is not a number and results
// outside -32768..32767 give nothing.
std::optional<std::int16_t> NumberFromText(TextView text);

// Decimal digits of value, with a minus sign when negative.
Text DecimalText(long long value);

}  // namespace kestrelon
