#pragma once
// Which way a text of the quiz reads: as its first strong character does, as the
// Unicode paragraph rule has it, so that a Hebrew or Arabic question reads right to
// left in any interface language while numbers and the question number, which are
// not strong, neither decide nor move.

#include "text.h"

namespace kestrelon {

enum class TextDirection { Neutral, LeftToRight, RightToLeft };

// The direction of text's first strong character; Neutral when it has none (only
// digits, blanks and marks).
TextDirection FirstStrongDirection(TextView text);

}  // namespace kestrelon
