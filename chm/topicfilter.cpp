#include "topicfilter.h"

#include "htmltokenizer.h"

#include <algorithm>
#include <utility>

namespace kestrelon {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' || c == '.'; }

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

void AppendTag(std::string& out, const HtmlTag& tag)
{
    out += tag.end ? "</" : "<";
    out += tag.name;
    if (!tag.end)
        for (const HtmlAttribute& attribute : tag.attributes) {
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
          m_cut(html.size() > m_html.size()), m_tokens(m_html), m_topic(topic), m_find(find), m_images(images),
          m_prefix(urlPrefix), m_outputLimit(4 * images.budget().topicBytes + 4096)
    {
    }

    FilteredTopic run()
    {
        bool more = true;
        while (more) {
            if (m_out.size() > m_outputLimit) {
                m_result.cut = true;
                break;
            }
            more = token(m_tokens.next());
        }
        m_result.cut = m_result.cut || m_cut;
        finish();
        return std::move(m_result);
    }

private:
    // Passes one token on; false when nothing follows.
    bool token(HtmlTokenizer::Token token)
    {
        switch (token) {
        case HtmlTokenizer::Token::Text: appendText(m_tokens.text()); return true;
        case HtmlTokenizer::Token::Comment:
        case HtmlTokenizer::Token::Declaration: return true;
        case HtmlTokenizer::Token::Tag: {
            HtmlTag& tag = m_tokens.tag();
            if (!tag.end && (tag.name == "style" || tag.name == "script"))
                return rawText(tag);
            element(tag);
            return true;
        }
        case HtmlTokenizer::Token::Unterminated:
            // Markup the text ends inside: only a cut topic can end so, or a broken one.
            return false;
        case HtmlTokenizer::Token::End: return false;
        }
        return false;
    }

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
        // A "<" in text opens no markup: the browser must not find one there either.
        for (std::size_t lt = text.find('<'); lt != std::string_view::npos; lt = text.find('<')) {
            m_out.append(text.substr(0, lt));
            m_out += "&lt;";
            text.remove_prefix(lt + 1);
        }
        m_out.append(text);
    }

    // A style sheet keeps its text, without a "<" that could open a tag; a script
    // is dropped.
    bool rawText(const HtmlTag& tag)
    {
        const std::optional<std::string_view> text = m_tokens.rawText(tag.name);
        if (!text)
            return false;
        if (tag.name == "style") {
            AppendTag(m_out, tag);
            std::string plain(*text);
            std::replace(plain.begin(), plain.end(), '<', ' ');
            m_out += plain;
            m_out += "</style>";
        }
        return true;
    }

    bool innermostFlat() const { return !m_open.empty() && m_open.back().flat; }

    void element(HtmlTag& tag)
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

    void openContainer(HtmlTag& tag)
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

    void closeContainer(const HtmlTag& tag)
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
    std::optional<std::string> object(const HtmlAttribute& attribute) const
    {
        const auto path = ResolveReference(attribute.value, m_topic);
        return path && m_find ? m_find(*path) : std::nullopt;
    }

    void objectUrl(HtmlAttribute& attribute)
    {
        if (const auto stored = object(attribute))
            attribute.value = m_prefix + UrlPathOf(*stored);
    }

    // Rewrites a reference to an image; false when the image is left out.
    bool imageUrl(HtmlAttribute& attribute)
    {
        const auto stored = object(attribute);
        if (!stored)
            return true;  // not in the file: the browser is refused it
        switch (m_images.admit(*stored)) {
        case ImageVerdict::Shown:
            attribute.value = m_prefix + UrlPathOf(*stored);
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
    bool references(HtmlTag& tag)
    {
        if (tag.name == "img")
            if (HtmlAttribute* source = tag.find("src"); source && !imageUrl(*source))
                return false;
        if (HtmlAttribute* background = tag.find("background"); background && !imageUrl(*background))
            tag.attributes.erase(tag.attributes.begin() + (background - tag.attributes.data()));
        if (tag.name == "link")
            if (HtmlAttribute* href = tag.find("href"))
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
    HtmlTokenizer m_tokens;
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
