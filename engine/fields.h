#pragma once
// A quiz line cut into its fields, and the blanks and quotes around a value.
// Positions count from 1 as in the quiz format, but are held in size_t so that no
// line length can wrap them.

#include "text.h"

#include <cstdint>
#include <string_view>

namespace kestrelon {

// Removes leading blanks (U+0020 only; a tab stops the removal).
Text LTrimSpaces(TextView text);

// Removes every double quote at the start, then every one at the end; writes the
// result back into text and returns it.
Text StripQuotes(Text& text);

// Field n (from 1; n <= 1 gives field 1) of line, split at delimiter. A field past
// the last one is empty, and so is every field when delimiter is empty. Each search
// starts one character after the previous delimiter's first character, so a
// delimiter of several characters leaves its tail at the start of the next field.
Text GetField(TextView line, std::int16_t n, TextView delimiter);

// GetField and LTrimSpaces without copying, for the hot loops; the views point
// into line and text.
TextView FieldView(TextView line, std::int16_t n, TextView delimiter);
TextView LTrimView(TextView text);

// FieldView and LTrimView on a line as its file's bytes: delimiter is the same
// file's bytes of the delimiter, and step the number of bytes of its first
// character. In Windows-1252 and in valid UTF-8 the bytes of text stand for it one
// to one, so the fields cut are the same, and equal fields are equal text.
std::string_view FieldBytes(std::string_view line, std::int16_t n, std::string_view delimiter, std::size_t step);
std::string_view LTrimBytes(std::string_view bytes);

}  // namespace kestrelon
