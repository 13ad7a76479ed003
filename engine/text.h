#pragma once
// The engine's text. Text is UTF-16: one unit per character of a Windows-1252 quiz
// file, and a pair of units for a character beyond the Basic Multilingual Plane of a
// UTF-8 one, which no cut may split. What is done with text lives in units of its
// own (fields.h, numbers.h, utf8.h, paths.h), so that this header, which nearly
// every file includes, seldom changes.

#include <string>
#include <string_view>

namespace kestrelon {

using Text = std::u16string;
using TextView = std::u16string_view;

// The first unit of a pair that stands for a character beyond the Basic
// Multilingual Plane.
inline bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Plain ASCII text (the fixed texts of the program) as Text.
inline Text FromAscii(std::string_view ascii)
{
    return Text(ascii.begin(), ascii.end());
}

}  // namespace kestrelon
