#pragma once
// The text, file and random utilities shared by the quiz engine and the window.
// Text is UTF-16: one unit per character of a Windows-1252 quiz file, and a pair of
// units for a character beyond the Basic Multilingual Plane of a UTF-8 one, which
// no cut may split. Positions count from 1 as in the quiz format, but are held in
// size_t so that no line length can wrap them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrelon {

using Text = std::u16string;
using TextView = std::u16string_view;

class RandomSource;

// The directory separator that WithSeparator appends and that joins the program's
// directory with its file names.
#ifdef _WIN32
inline constexpr char16_t kDirSeparator = u'\\';
#else
inline constexpr char16_t kDirSeparator = u'/';
#endif

// The first unit of a pair that stands for a character beyond the Basic
// Multilingual Plane.
inline bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Removes leading blanks (U+0020 only; a tab stops the removal).
Text LTrimSpaces(TextView text);

// Removes every double quote at the start, then every one at the end; writes the
// result back into text and returns it.
Text StripQuotes(Text& text);

// path with the platform's directory separator at its end, added unless it is there.
Text WithSeparator(Text path);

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

// True only when a regular file (not a folder) exists at path.
bool FileExists(const Text& path);

// low + floor((high - low + 1) * r) for the next r of random; low when high = low - 1.
int RandomInt(RandomSource& random, int low, int high);

// A quiz-file number: blanks around it, a leading sign and a fraction allowed; the
// fraction rounds half to even. Empty text, text that is not a number and results
// outside -32768..32767 give nothing.
std::optional<std::int16_t> NumberFromText(TextView text);

// Decimal digits of value, with a minus sign when negative.
Text DecimalText(long long value);

// Plain ASCII text (the fixed texts of the program) as Text.
Text FromAscii(std::string_view ascii);

// One step of reading UTF-8: the character that starts at bytes[0] and the bytes it
// takes. A sequence that is not whole, in its shortest form and a character is not
// valid, and takes its first byte only. Precondition: size > 0.
struct Utf8Step {
    char32_t character;
    std::size_t length;
    bool valid;
};
Utf8Step ReadUtf8(const unsigned char* bytes, std::size_t size);

// Conversions at the edges: file-system paths and UTF-8 for the outside world.
// A path that cannot be represented gives nothing.
std::optional<std::filesystem::path> ToPath(const Text& text);
std::string ToUtf8(TextView text);
// Appends one code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t code);
Text FromUtf8(std::string_view utf8);

}  // namespace kestrelon
