/*
 * Turns references written in a topic into absolute names inside the help file, and such names
 * back into URL paths. ResolveReference decodes first, then settles which kind of reference it
 * has, and last rebuilds the path from its segments. UrlPathOf goes the other way, byte by byte.
 * Neither checks that the object exists; that is left to the caller.
 */
#include "reference.h"

#include "asciicase.h"
#include "htmltokenizer.h"

#include <algorithm>
#include <vector>

namespace kestrelon {

using namespace chm_detail;

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = FoldAscii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Decodes once only: "%2541" gives "%41". A "%" without two hex digits after it stays as written.
std::string PercentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Characters a URL path may hold as they are; everything else is escaped.
bool PlainInUrl(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-'
        || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::optional<std::string> ResolveReference(std::string_view reference, std::string_view topic)
{
    // Decoding comes before the path is split, so "%2e%2e/" counts as a ".." segment.
    std::string path = PercentDecoded(DecodeReferences(reference));
    if (const auto end = path.find_first_of("#?"); end != std::string::npos)
        path.resize(end);
    std::replace(path.begin(), path.end(), '\\', '/');
    // This test precedes the scheme test, which would take the first colon of "::" for a scheme's.
    // The file name before it is dropped unchecked: "x.chm::/a.png" gives "/a.png".
    if (const auto store = path.rfind("::"); store != std::string::npos) {
        path.erase(0, store + 2);
        if (path.empty() || path[0] != '/')
            path.insert(path.begin(), '/');
    } else if (const auto colon = path.find(':'); colon != std::string::npos && path.find('/') > colon) {
        // A scheme: only the viewer's own ("chm://host/path") leads into the file.
        if (!EqualIgnoringCase(path.substr(0, colon), "chm") || path.compare(colon, 3, "://") != 0)
            return std::nullopt;
        const auto slash = path.find('/', colon + 3);
        path = slash == std::string::npos ? "/" : path.substr(slash);
    } else if (path.compare(0, 2, "//") == 0) {
        return std::nullopt;
    } else if (path.empty() || path[0] != '/') {
        // From topic "/html/a.htm", "pic.png" becomes "/html/pic.png". A topic with a folder must
        // begin with "/", because the loop below skips the first character.
        const auto folder = topic.rfind('/');
        path.insert(0, folder == std::string_view::npos ? std::string("/") : std::string(topic.substr(0, folder + 1)));
    }

    // The segments are views into path, which must not change until out is built.
    std::vector<std::string_view> segments;
    const std::string_view whole = path;
    std::size_t start = 1;
    while (start <= whole.size()) {
        const auto slash = std::min(whole.find('/', start), whole.size());
        const std::string_view segment = whole.substr(start, slash - start);
        if (segment == "..") {
            // A ".." at the top is ignored, so "/../a.png" gives "/a.png" and no result climbs
            // above the root.
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    std::string out;
    for (const std::string_view segment : segments) {
        out += '/';
        out += segment;
    }
    // Only the root is left, which names no object.
    if (out.empty())
        return std::nullopt;
    return out;
}

std::string UrlPathOf(std::string_view stored)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : stored) {
        if (PlainInUrl(c)) {
            out += c;
        } else {
            // Unsigned, so that bytes from 0x80 up give an index within kHex. A space, 0x20,
            // becomes "%20".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

}  // namespace kestrelon
