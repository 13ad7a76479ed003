/*
 * Makes one pass over the tokens, with a list depth and a few flags as its only state. An object's
 * start tag resets the current entry, its parameters fill it, and its end tag stores it. Entries
 * finished before the input breaks off are kept.
 */
#include "sitemap.h"

#include "asciicase.h"
#include "htmltokenizer.h"

#include <algorithm>
#include <utility>

namespace kestrelon {

using namespace chm_detail;

namespace {

std::string ShortName(std::string_view name)
{
    if (name.size() <= kMaxSitemapNameBytes)
        return std::string(name);
    // name[cut] is the first byte dropped. If a three-byte character starts at 255, byte 256 is a
    // continuation byte, so the cut moves back to 255 and the character goes whole.
    std::size_t cut = kMaxSitemapNameBytes;
    // Back off UTF-8 continuation bytes, at most three of them.
    for (int i = 0; i < 3 && cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80; ++i)
        --cut;
    return std::string(name.substr(0, cut)) + "\xE2\x80\xA6";
}

}  // namespace

std::vector<ChmSitemapEntry> ParseSitemap(std::string_view html)
{
    std::vector<ChmSitemapEntry> entries;
    int depth = 0;  // open <UL> lists
    bool inObject = false;
    bool haveName = false;
    bool haveLocal = false;
    ChmSitemapEntry current;
    HtmlTokenizer tokens(html);
    while (entries.size() < kMaxSitemapEntries) {
        const HtmlTokenizer::Token token = tokens.next();
        if (token == HtmlTokenizer::Token::End || token == HtmlTokenizer::Token::Unterminated)
            break;
        if (token != HtmlTokenizer::Token::Tag)
            continue;
        const HtmlTag& tag = tokens.tag();
        if (tag.name == "ul") {
            // Surplus end tags stop at 0, so they cannot push later lists below the top level.
            depth = tag.end ? std::max(depth - 1, 0) : depth + 1;
        } else if (tag.name == "object" && !tag.end) {
            inObject = EqualIgnoringCase(DecodeReferences(tag.value("type")), "text/sitemap");
            // Also discards an entry whose object was never closed.
            current = {};
            haveName = haveLocal = false;
        } else if (tag.name == "param" && !tag.end && inObject) {
            const std::string key = DecodeReferences(tag.value("name"));
            if (!haveName && EqualIgnoringCase(key, "name")) {
                // The first name wins. Decoding comes before the cut, so a character reference is
                // never split.
                current.name = ShortName(DecodeReferences(tag.value("value")));
                haveName = true;
            } else if (!haveLocal && EqualIgnoringCase(key, "local")) {
                const std::string local = DecodeReferences(tag.value("value"));
                if (local.size() <= kMaxSitemapLocalBytes)
                    current.local = local;
                // Set even for an overlong local, so the entry stays with an empty one and later
                // locals are ignored.
                haveLocal = true;
            }
        } else if (tag.name == "object" && tag.end && inObject) {
            inObject = false;
            if (haveName || haveLocal) {
                // Only the stored depth is clamped: 40 open lists give 31, while the running count
                // still matches the end tags to come.
                current.depth = std::clamp(depth - 1, 0, kMaxSitemapDepth - 1);
                entries.push_back(std::move(current));
            }
        }
    }
    return entries;
}

}  // namespace kestrelon
