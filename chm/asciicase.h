#pragma once
// ASCII-only case folding for the names inside a help file: stored names and tag
// names are compared as Windows' help viewer does, without regard to any locale.

#include <algorithm>
#include <string>
#include <string_view>

namespace kestrelon::chm_detail {

inline char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string Folded(std::string_view text)
{
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldAscii);
    return folded;
}

inline bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldAscii(x) == FoldAscii(y);
           });
}

}  // namespace kestrelon::chm_detail
