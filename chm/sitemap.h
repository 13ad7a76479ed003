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

// One entry of a sitemap. depth 0 is the top level.
struct ChmSitemapEntry {
    std::string name;
    std::string local;  // as written, e.g. "topics/a.html#part"; may be empty
    int depth = 0;

    bool operator==(const ChmSitemapEntry&) const = default;
};

// The entries with their "Name" and "Local" parameters (character references
// decoded), nested by <UL>. Tolerates any input; at most kMaxSitemapEntries entries
// and kMaxSitemapDepth levels.
std::vector<ChmSitemapEntry> ParseSitemap(std::string_view html);

}  // namespace kestrelon
