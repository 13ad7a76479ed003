#include "topicfilter.h"

#include "asciicase.h"
#include "sitemap.h"

#include <algorithm>
#include <utility>

namespace kestrelon {

using namespace chm_detail;

// ---- image headers ------------------------------------------------------------------

namespace {

std::uint32_t Byte(std::string_view data, std::size_t at) { return static_cast<unsigned char>(data[at]); }

std::uint32_t Big16(std::string_view d, std::size_t at) { return Byte(d, at) << 8 | Byte(d, at + 1); }
std::uint32_t Big32(std::string_view d, std::size_t at) { return Big16(d, at) << 16 | Big16(d, at + 2); }
std::uint32_t Little16(std::string_view d, std::size_t at) { return Byte(d, at) | Byte(d, at + 1) << 8; }
std::uint32_t Little32(std::string_view d, std::size_t at) { return Little16(d, at) | Little16(d, at + 2) << 16; }

std::optional<ImageSize> JpegSize(std::string_view d)
{
    std::size_t pos = 2;
    while (pos + 4 <= d.size()) {
        if (Byte(d, pos) != 0xFF)
            return std::nullopt;
        const std::uint32_t marker = Byte(d, pos + 1);
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)  // end of image, start of scan: no frame yet
            return std::nullopt;
        const std::uint32_t length = Big16(d, pos + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (pos + 9 > d.size() || length < 7)
                return std::nullopt;
            return ImageSize{Big16(d, pos + 7), Big16(d, pos + 5)};
        }
        if (length < 2)
            return std::nullopt;
        pos += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> ReadImageSize(std::string_view d)
{
    std::optional<ImageSize> size;
    if (d.size() >= 24 && d.substr(0, 8) == "\x89PNG\r\n\x1A\n" && d.substr(12, 4) == "IHDR")
        size = ImageSize{Big32(d, 16), Big32(d, 20)};
    else if (d.size() >= 10 && (d.substr(0, 6) == "GIF87a" || d.substr(0, 6) == "GIF89a"))
        size = ImageSize{Little16(d, 6), Little16(d, 8)};
    else if (d.size() >= 4 && Byte(d, 0) == 0xFF && Byte(d, 1) == 0xD8)
        size = JpegSize(d);
    else if (d.size() >= 26 && d.substr(0, 2) == "BM") {
        if (Little32(d, 14) == 12)
            size = ImageSize{Little16(d, 18), Little16(d, 20)};
        else {
            const auto height = static_cast<std::int32_t>(Little32(d, 22));
            const auto width = static_cast<std::int32_t>(Little32(d, 18));
            if (width > 0 && height != INT32_MIN)
                size = ImageSize{static_cast<std::uint32_t>(width),
                                 static_cast<std::uint32_t>(height < 0 ? -height : height)};
        }
    }
    if (size && (size->width == 0 || size->height == 0))
        return std::nullopt;
    return size;
}

// ---- the images of a page -----------------------------------------------------------

HelpImages::HelpImages(Reader read, TopicBudget budget) : m_read(std::move(read)), m_budget(budget) {}

void HelpImages::beginPage()
{
    m_page.clear();
    m_refused.clear();
    m_pageBytes = 0;
}

ImageVerdict HelpImages::admit(const std::string& stored)
{
    if (m_page.count(stored))
        return ImageVerdict::Shown;
    if (m_refused.count(stored))
        return ImageVerdict::OverBudget;

    std::shared_ptr<const std::string> bytes;
    auto known = m_known.find(stored);
    if (known == m_known.end()) {
        Known facts;
        ++m_objectsRead;
        if (std::optional<std::string> read = m_read ? m_read(stored) : std::nullopt) {
            const std::optional<ImageSize> size = ReadImageSize(*read);
            const std::uint64_t pixels = size ? std::uint64_t{size->width} * size->height : 0;
            if (!size)
                facts.kind = ImageVerdict::NotAnImage;
            else if (pixels > m_budget.imagePixels)
                facts.kind = ImageVerdict::TooLarge;
            else {
                facts.kind = ImageVerdict::Shown;
                facts.size = *size;
                facts.cost = std::max<std::uint64_t>(pixels * 4, read->size());
                bytes = std::make_shared<const std::string>(std::move(*read));
            }
        }
        known = m_known.emplace(stored, facts).first;
    }
    const Known& facts = known->second;
    if (facts.kind != ImageVerdict::Shown)
        return facts.kind;
    if (m_page.size() >= m_budget.images || facts.cost > m_budget.pageImageBytes - m_pageBytes) {
        m_refused.insert(stored);
        return ImageVerdict::OverBudget;
    }
    if (!bytes) {
        ++m_objectsRead;
        std::optional<std::string> read = m_read(stored);
        if (!read || ReadImageSize(*read) != facts.size)  // changed under us: a damaged file
            return ImageVerdict::Missing;
        bytes = std::make_shared<const std::string>(std::move(*read));
    }
    m_page.emplace(stored, std::move(bytes));
    m_pageBytes += facts.cost;
    return ImageVerdict::Shown;
}

std::shared_ptr<const std::string> HelpImages::bytes(const std::string& stored) const
{
    const auto hit = m_page.find(stored);
    return hit == m_page.end() ? nullptr : hit->second;
}

std::optional<ImageSize> HelpImages::size(const std::string& stored) const
{
    if (!m_page.count(stored))
        return std::nullopt;
    return m_known.at(stored).size;
}

// ---- references ---------------------------------------------------------------------

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = FoldAscii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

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

std::string PercentEncoded(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        if (PlainInUrl(c)) {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> ResolveReference(std::string_view reference, std::string_view topic)
{
    std::string path = PercentDecoded(DecodeReferences(reference));
    if (const auto end = path.find_first_of("#?"); end != std::string::npos)
        path.resize(end);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (const auto store = path.rfind("::"); store != std::string::npos) {
        path.erase(0, store + 2);
        if (path.empty() || path[0] != '/')
            path.insert(path.begin(), '/');
    } else if (const auto colon = path.find(':'); colon != std::string::npos
               && path.find('/') > colon) {
        // A scheme: only the viewer's own ("chm://host/path") leads into the file.
        if (!EqualIgnoringCase(path.substr(0, colon), "chm") || path.compare(colon, 3, "://") != 0)
            return std::nullopt;
        const auto slash = path.find('/', colon + 3);
        path = slash == std::string::npos ? "/" : path.substr(slash);
    } else if (path.compare(0, 2, "//") == 0) {
        return std::nullopt;
    } else if (path.empty() || path[0] != '/') {
        const auto folder = topic.rfind('/');
        path.insert(0, folder == std::string_view::npos ? std::string("/") : std::string(topic.substr(0, folder + 1)));
    }

    std::vector<std::string_view> segments;
    const std::string_view whole = path;
    std::size_t start = 1;
    while (start <= whole.size()) {
        const auto slash = std::min(whole.find('/', start), whole.size());
        const std::string_view segment = whole.substr(start, slash - start);
        if (segment == "..") {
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
    if (out.empty())
        return std::nullopt;
    return out;
}

// ---- the filter ---------------------------------------------------------------------

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' || c == '.'; }

struct Attribute {
    std::string name;  // lower case
    std::string value;  // as written, character references and all
    bool hasValue = false;
};

struct Tag {
    std::string name;  // lower case
    bool end = false;
    std::vector<Attribute> attributes;

    Attribute* find(std::string_view key)
    {
        for (Attribute& attribute : attributes)
            if (attribute.name == key)
                return &attribute;
        return nullptr;
    }
};

// Reads the tag whose "<" is at from; returns the position after its ">", or npos
// when the text ends first.
std::size_t ReadTag(std::string_view html, std::size_t from, Tag& tag)
{
    std::size_t pos = from + 1;
    const std::size_t end = html.size();
    if (pos < end && html[pos] == '/') {
        tag.end = true;
        ++pos;
    }
    const std::size_t nameStart = pos;
    while (pos < end && IsNameChar(html[pos]))
        ++pos;
    tag.name = Folded(html.substr(nameStart, pos - nameStart));
    while (true) {
        while (pos < end && (IsSpace(html[pos]) || html[pos] == '/'))
            ++pos;
        if (pos >= end)
            return std::string_view::npos;
        if (html[pos] == '>')
            return pos + 1;
        const std::size_t keyStart = pos;
        while (pos < end && !IsSpace(html[pos]) && html[pos] != '=' && html[pos] != '>' && html[pos] != '/')
            ++pos;
        Attribute attribute;
        attribute.name = Folded(html.substr(keyStart, pos - keyStart));
        while (pos < end && IsSpace(html[pos]))
            ++pos;
        if (pos < end && html[pos] == '=') {
            ++pos;
            while (pos < end && IsSpace(html[pos]))
                ++pos;
            attribute.hasValue = true;
            if (pos < end && (html[pos] == '"' || html[pos] == '\'')) {
                const char quote = html[pos++];
                const auto close = html.find(quote, pos);
                if (close == std::string_view::npos)
                    return std::string_view::npos;
                attribute.value = std::string(html.substr(pos, close - pos));
                pos = close + 1;
            } else {
                const std::size_t valueStart = pos;
                while (pos < end && !IsSpace(html[pos]) && html[pos] != '>')
                    ++pos;
                attribute.value = std::string(html.substr(valueStart, pos - valueStart));
            }
        }
        if (pos == keyStart)
            ++pos;  // a stray character: step over it
        // The browser takes the last of two attributes of one name, the filter the
        // first: only the first is kept.
        if (!attribute.name.empty() && !tag.find(attribute.name))
            tag.attributes.push_back(std::move(attribute));
    }
}

void AppendEscaped(std::string& out, std::string_view value)
{
    for (const char c : value) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
}

void AppendTag(std::string& out, const Tag& tag)
{
    out += tag.end ? "</" : "<";
    out += tag.name;
    if (!tag.end)
        for (const Attribute& attribute : tag.attributes) {
            if (!std::all_of(attribute.name.begin(), attribute.name.end(), IsNameChar) || !IsLetter(attribute.name[0]))
                continue;
            out += ' ';
            out += attribute.name;
            if (attribute.hasValue) {
                out += "=\"";
                AppendEscaped(out, attribute.value);
                out += '"';
            }
        }
    out += '>';
}

enum class Kind { Other, Table, List, TablePart, Row, Cell, Item };

Kind KindOf(std::string_view name)
{
    if (name == "table")
        return Kind::Table;
    if (name == "ul" || name == "ol" || name == "dl" || name == "menu" || name == "dir")
        return Kind::List;
    if (name == "thead" || name == "tbody" || name == "tfoot" || name == "caption" || name == "colgroup"
        || name == "col")
        return Kind::TablePart;
    if (name == "tr")
        return Kind::Row;
    if (name == "td" || name == "th")
        return Kind::Cell;
    if (name == "li" || name == "dt" || name == "dd")
        return Kind::Item;
    return Kind::Other;
}

struct Container {
    std::string name;
    bool flat = false;
};

class Filter {
public:
    Filter(std::string_view html, std::string_view topic, const FindObject& find, HelpImages& images,
           std::string_view urlPrefix)
        : m_html(html.substr(0, std::min(html.size(), images.budget().topicBytes))),
          m_cut(html.size() > m_html.size()), m_topic(topic), m_find(find), m_images(images),
          m_prefix(urlPrefix), m_outputLimit(4 * images.budget().topicBytes + 4096)
    {
    }

    FilteredTopic run()
    {
        std::size_t pos = 0;
        while (pos < m_html.size() && !m_result.cut) {
            if (m_out.size() > m_outputLimit) {
                m_result.cut = true;
                break;
            }
            const auto open = m_html.find('<', pos);
            if (open != pos) {
                appendText(m_html.substr(pos, std::min(open, m_html.size()) - pos));
                pos = std::min(open, m_html.size());
                continue;
            }
            pos = markup(pos);
        }
        m_result.cut = m_result.cut || m_cut;
        finish();
        return std::move(m_result);
    }

private:
    void appendText(std::string_view text)
    {
        if (m_cut && text.end() == m_html.end()) {
            // The budget may end inside a character: leave its first bytes out too.
            std::size_t keep = text.size();
            for (int i = 0; i < 3 && keep > 0 && (static_cast<unsigned char>(text[keep - 1]) & 0x80); ++i) {
                if ((static_cast<unsigned char>(text[keep - 1]) & 0xC0) == 0xC0) {
                    --keep;
                    break;
                }
                --keep;
            }
            text = text.substr(0, keep);
        }
        m_out.append(text);
    }

    // The markup at pos, which holds "<"; returns the position after it.
    std::size_t markup(std::size_t pos)
    {
        const std::string_view rest = m_html.substr(pos);
        if (rest.substr(0, 4) == "<!--") {
            const auto close = m_html.find("-->", pos + 4);
            if (close == std::string_view::npos)
                return stop();
            return close + 3;
        }
        if (rest.size() >= 2 && (rest[1] == '!' || rest[1] == '?')) {
            const auto close = m_html.find('>', pos);
            return close == std::string_view::npos ? stop() : close + 1;
        }
        const bool tagLike = rest.size() >= 2 && (IsLetter(rest[1]) || (rest[1] == '/' && rest.size() >= 3 && IsLetter(rest[2])));
        if (!tagLike) {
            m_out += "&lt;";
            return pos + 1;
        }
        Tag tag;
        const std::size_t after = ReadTag(m_html, pos, tag);
        if (after == std::string_view::npos)
            return stop();
        if (!tag.end && (tag.name == "style" || tag.name == "script"))
            return rawText(tag, after);
        element(tag);
        return after;
    }

    std::size_t stop()
    {
        // Markup the text ends inside: only a cut topic can end so, or a broken one.
        m_result.cut = m_result.cut || m_cut;
        return m_html.size();
    }

    // A style sheet keeps its text, without a "<" that could open a tag; a script
    // is dropped.
    std::size_t rawText(const Tag& tag, std::size_t from)
    {
        std::size_t close = from;
        while (true) {
            close = m_html.find("</", close);
            if (close == std::string_view::npos || EqualIgnoringCase(m_html.substr(close + 2, tag.name.size()), tag.name))
                break;
            close += 2;
        }
        if (close == std::string_view::npos)
            return stop();
        if (tag.name == "style") {
            AppendTag(m_out, tag);
            std::string text(m_html.substr(from, close - from));
            std::replace(text.begin(), text.end(), '<', ' ');
            m_out += text;
            m_out += "</style>";
        }
        const auto end = m_html.find('>', close);
        return end == std::string_view::npos ? m_html.size() : end + 1;
    }

    bool innermostFlat() const { return !m_open.empty() && m_open.back().flat; }

    void element(Tag& tag)
    {
        const Kind kind = KindOf(tag.name);
        if (kind == Kind::Table || kind == Kind::List) {
            if (tag.end)
                closeContainer(tag);
            else
                openContainer(tag);
            return;
        }
        if (kind != Kind::Other && innermostFlat()) {
            // A flat table or list keeps its breaks but none of its markup, so its
            // parts' images are never admitted: the page could not show them.
            if (!tag.end && (kind == Kind::Row || kind == Kind::Item))
                m_out += "<br>";
            else if (!tag.end && kind == Kind::Cell)
                m_out += ' ';
            return;
        }
        if (!tag.end && !references(tag))
            return;
        AppendTag(m_out, tag);
        if (!tag.end && tag.name == "body" && m_noticeAt == std::string::npos)
            m_noticeAt = m_out.size();
    }

    void openContainer(Tag& tag)
    {
        const bool flat = static_cast<int>(m_open.size()) >= m_images.budget().nesting;
        m_open.push_back({tag.name, flat});
        if (flat) {
            ++m_result.flattened;
            m_out += "<br>";
        } else {
            references(tag);
            AppendTag(m_out, tag);
        }
    }

    void closeContainer(const Tag& tag)
    {
        const auto match = std::find_if(m_open.rbegin(), m_open.rend(),
                                        [&](const Container& open) { return open.name == tag.name; });
        if (match == m_open.rend())
            return;  // closes nothing that is open
        const bool flat = match->flat;
        m_open.erase(std::next(match).base(), m_open.end());
        if (flat)
            m_out += "<br>";
        else
            AppendTag(m_out, tag);
    }

    // The stored object a reference names, if it is one of the file's.
    std::optional<std::string> object(const Attribute& attribute) const
    {
        const auto path = ResolveReference(attribute.value, m_topic);
        return path && m_find ? m_find(*path) : std::nullopt;
    }

    void objectUrl(Attribute& attribute)
    {
        if (const auto stored = object(attribute))
            attribute.value = m_prefix + PercentEncoded(*stored);
    }

    // Rewrites a reference to an image; false when the image is left out.
    bool imageUrl(Attribute& attribute)
    {
        const auto stored = object(attribute);
        if (!stored)
            return true;  // not in the file: the browser is refused it
        switch (m_images.admit(*stored)) {
        case ImageVerdict::Shown:
            attribute.value = m_prefix + PercentEncoded(*stored);
            if (std::find(m_result.images.begin(), m_result.images.end(), *stored) == m_result.images.end())
                m_result.images.push_back(*stored);
            return true;
        case ImageVerdict::Missing:
            return true;
        case ImageVerdict::NotAnImage:
        case ImageVerdict::TooLarge:
        case ImageVerdict::OverBudget:
            break;
        }
        ++m_result.imagesLeftOut;
        return false;
    }

    // Rewrites the references of a start tag; false when the tag is left out.
    bool references(Tag& tag)
    {
        if (tag.name == "img")
            if (Attribute* source = tag.find("src"); source && !imageUrl(*source))
                return false;
        if (Attribute* background = tag.find("background"); background && !imageUrl(*background))
            tag.attributes.erase(tag.attributes.begin() + (background - tag.attributes.data()));
        if (tag.name == "link")
            if (Attribute* href = tag.find("href"))
                objectUrl(*href);
        return true;
    }

    void finish()
    {
        std::vector<std::string> parts;
        const TopicBudget& budget = m_images.budget();
        if (m_result.cut)
            parts.push_back("the text after its first " + std::to_string(budget.topicBytes >> 10) + " KB is left out");
        if (m_result.flattened > 0)
            parts.push_back(std::to_string(m_result.flattened) + (m_result.flattened == 1 ? " table or list" : " tables or lists")
                            + " nested more than " + std::to_string(budget.nesting) + " deep "
                            + (m_result.flattened == 1 ? "is" : "are") + " shown flat");
        if (m_result.imagesLeftOut > 0)
            parts.push_back(std::to_string(m_result.imagesLeftOut)
                            + (m_result.imagesLeftOut == 1 ? " image is" : " images are")
                            + " left out (too large, too many, or not an image)");
        if (!parts.empty()) {
            std::string notice = "This page is shortened: ";
            for (std::size_t i = 0; i < parts.size(); ++i)
                notice += (i == 0 ? "" : "; ") + parts[i];
            notice += '.';
            m_result.notice = notice;
            const std::string line = "<p style=\"background-color:#fff4c0\">" + notice + "</p>";
            m_out.insert(m_noticeAt == std::string::npos ? 0 : m_noticeAt, line);
        }
        m_result.html = std::move(m_out);
    }

    const std::string_view m_html;
    const bool m_cut;
    const std::string_view m_topic;
    const FindObject& m_find;
    HelpImages& m_images;
    const std::string m_prefix;
    const std::size_t m_outputLimit;

    std::string m_out;
    std::vector<Container> m_open;
    std::size_t m_noticeAt = std::string::npos;
    FilteredTopic m_result;
};

}  // namespace

FilteredTopic FilterTopic(std::string_view html, std::string_view topic, const FindObject& find,
                          HelpImages& images, std::string_view urlPrefix)
{
    images.beginPage();
    return Filter(html, topic, find, images, urlPrefix).run();
}

}  // namespace kestrelon
