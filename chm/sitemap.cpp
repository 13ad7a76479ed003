#include "sitemap.h"

#include "asciicase.h"
#include "text.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace kestrelon {

using namespace chm_detail;

std::string DecodeReferences(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        // References are short: looking further would make a text of many "&" slow.
        const auto near = c == '&' ? text.substr(pos + 1, 10).find(';') : std::string_view::npos;
        const auto semicolon = near == std::string_view::npos ? near : pos + 1 + near;
        if (semicolon == std::string_view::npos) {
            out += c;
            ++pos;
            continue;
        }
        const std::string_view name = text.substr(pos + 1, semicolon - pos - 1);
        bool decoded = false;
        if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            bool valid = !digits.empty();
            for (const char d : digits) {
                int value = -1;
                if (d >= '0' && d <= '9')
                    value = d - '0';
                else if (hex && FoldAscii(d) >= 'a' && FoldAscii(d) <= 'f')
                    value = FoldAscii(d) - 'a' + 10;
                if (value < 0 || code > 0x10FFFF) {
                    valid = false;
                    break;
                }
                code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
            }
            if (valid && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                AppendUtf8(out, code);
                decoded = true;
            }
        } else {
            for (const auto& [entity, character] : kNamed)
                if (name == entity) {
                    out += character;
                    decoded = true;
                }
        }
        if (decoded)
            pos = semicolon + 1;
        else {
            out += c;
            ++pos;
        }
    }
    return out;
}

namespace {

struct Tag {
    std::string name;  // lower case, "/ul" for an end tag
    std::vector<std::pair<std::string, std::string>> attributes;  // names lower case

    std::string_view attribute(std::string_view key) const
    {
        for (const auto& [name, value] : attributes)
            if (name == key)
                return value;
        return {};
    }
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Reads the tag that starts after the "<" at from; returns the position after its
// ">", or npos when the text ends first.
std::size_t ReadTag(std::string_view html, std::size_t from, Tag& tag)
{
    std::size_t pos = from;
    const auto end = html.size();
    auto skipSpaces = [&] {
        while (pos < end && IsSpace(html[pos]))
            ++pos;
    };
    const std::size_t nameStart = pos;
    if (pos < end && html[pos] == '/')
        ++pos;
    while (pos < end && !IsSpace(html[pos]) && html[pos] != '>' && html[pos] != '/')
        ++pos;
    tag.name = Folded(html.substr(nameStart, pos - nameStart));
    while (true) {
        skipSpaces();
        if (pos >= end)
            return std::string_view::npos;
        if (html[pos] == '>')
            return pos + 1;
        if (html[pos] == '/') {
            ++pos;
            continue;
        }
        const std::size_t keyStart = pos;
        while (pos < end && !IsSpace(html[pos]) && html[pos] != '=' && html[pos] != '>')
            ++pos;
        std::string key = Folded(html.substr(keyStart, pos - keyStart));
        skipSpaces();
        std::string value;
        if (pos < end && html[pos] == '=') {
            ++pos;
            skipSpaces();
            if (pos < end && (html[pos] == '"' || html[pos] == '\'')) {
                const char quote = html[pos++];
                const auto close = html.find(quote, pos);
                if (close == std::string_view::npos)
                    return std::string_view::npos;
                value = DecodeReferences(html.substr(pos, close - pos));
                pos = close + 1;
            } else {
                const std::size_t valueStart = pos;
                while (pos < end && !IsSpace(html[pos]) && html[pos] != '>')
                    ++pos;
                value = DecodeReferences(html.substr(valueStart, pos - valueStart));
            }
        }
        if (pos == keyStart)
            ++pos;  // a stray character: step over it
        if (tag.attributes.size() < 16)
            tag.attributes.emplace_back(std::move(key), std::move(value));
    }
}

std::string ShortName(std::string_view name)
{
    if (name.size() <= kMaxSitemapNameBytes)
        return std::string(name);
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
    std::size_t pos = 0;
    while (entries.size() < kMaxSitemapEntries) {
        const auto open = html.find('<', pos);
        if (open == std::string_view::npos)
            break;
        if (html.substr(open, 4) == "<!--") {
            const auto close = html.find("-->", open + 4);
            if (close == std::string_view::npos)
                break;
            pos = close + 3;
            continue;
        }
        Tag tag;
        pos = ReadTag(html, open + 1, tag);
        if (pos == std::string_view::npos)
            break;
        if (tag.name == "ul") {
            ++depth;
        } else if (tag.name == "/ul") {
            depth = std::max(depth - 1, 0);
        } else if (tag.name == "object") {
            inObject = EqualIgnoringCase(tag.attribute("type"), "text/sitemap");
            current = {};
            haveName = haveLocal = false;
        } else if (tag.name == "param" && inObject) {
            const std::string_view key = tag.attribute("name");
            if (!haveName && EqualIgnoringCase(key, "name")) {
                current.name = ShortName(tag.attribute("value"));
                haveName = true;
            } else if (!haveLocal && EqualIgnoringCase(key, "local")) {
                const std::string_view local = tag.attribute("value");
                if (local.size() <= kMaxSitemapLocalBytes)
                    current.local = std::string(local);
                haveLocal = true;
            }
        } else if (tag.name == "/object" && inObject) {
            inObject = false;
            if (haveName || haveLocal) {
                current.depth = std::clamp(depth - 1, 0, kMaxSitemapDepth - 1);
                entries.push_back(std::move(current));
            }
        }
    }
    return entries;
}

}  // namespace kestrelon
