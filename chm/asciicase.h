#pragma once
// ASCII-only character classes and case folding for the names inside a help file:
// stored names and tag names are read and compared as Windows' help viewer does,
// without regard to any locale; blanks are HTML's.

#include <algorithm>
#include <string>
#include <string_view>

namespace kestrelon::chm_detail {

inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}
inline bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
// A character of a tag's or an attribute's name after its first.
inline bool IsNameChar(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '-' || c == '_' || c == ':' || c == '.';
}

inline char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string Folded(std::string_view text)
{
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldAscii);
    return folded;
}

inline bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

}  // namespace kestrelon::chm_detail
