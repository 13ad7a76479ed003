#pragma once
// The table of contents (.hhc) and index (.hhk) of a help file: HTML lists of
// <OBJECT type="text/sitemap"> entries, read without trusting a byte of them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon {

inline constexpr std::size_t kMaxSitemapEntries = 20000;
inline constexpr int kMaxSitemapDepth = 32;
// Longer names are cut (at a character's boundary, when the name is UTF-8) and end
// in an ellipsis: a panel shows far less, and the list's layout grows with the text.
inline constexpr std::size_t kMaxSitemapNameBytes = 256;
// No stored name is longer, so a longer local names nothing.
inline constexpr std::size_t kMaxSitemapLocalBytes = 4096;

// One entry of a sitemap. depth 0 is the top level.
struct ChmSitemapEntry {
    std::string name;
    std::string local;  // as written, e.g. "topics/a.html#part"; may be empty
    int depth = 0;

    bool operator==(const ChmSitemapEntry&) const = default;
};

// The entries with their "Name" and "Local" parameters (character references
// decoded), nested by <UL>. Tolerates any input; at most kMaxSitemapEntries entries
// and kMaxSitemapDepth levels, names of at most kMaxSitemapNameBytes bytes and the
// ellipsis.
std::vector<ChmSitemapEntry> ParseSitemap(std::string_view html);

}  // namespace kestrelon
