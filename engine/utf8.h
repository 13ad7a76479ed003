#pragma once
// UTF-8, the text of the outside world: the score history, quizdriver's lines, a
// quiz file saved as UTF-8.

#include "text.h"

#include <cstddef>
#include <string>

namespace kestrelon {

// One step of reading UTF-8: the character that starts at bytes[0] and the bytes it
// takes. A sequence that is not whole, in its shortest form and a character is not
// valid, and takes its first byte only. Precondition: size > 0.
struct Utf8Step {
    char32_t character;
    std::size_t length;
    bool valid;
};
Utf8Step ReadUtf8(const unsigned char* bytes, std::size_t size);

// A lone surrogate becomes U+FFFD; an invalid sequence becomes one U+FFFD a byte.
std::string ToUtf8(TextView text);
Text FromUtf8(std::string_view utf8);
// Appends one code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace kestrelon
