#pragma once
// The one reading of HTML in the help reader: the contents and index sitemaps and
// the topic filter find text, tags, attributes and comments the same way, and the
// way the viewer's browser finds them: "<" opens a tag only before a letter (or "/"
// and a letter), a name runs over letters, digits and "-_:.", and a quoted value
// may hold ">". Nothing in the input is trusted; every token is bounded by it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon {

// Decodes &amp; &lt; &gt; &quot; &apos; and numeric character references; leaves
// the rest as written.
std::string DecodeReferences(std::string_view text);

struct HtmlAttribute {
    std::string name;   // lower case, never empty
    std::string value;  // as written, character references and all
    bool hasValue = false;
};

// The browser takes the last of two attributes of one name, a reader of this the
// first: only the first is kept, so that both agree on nothing. A tag keeps at most
// kMaxHtmlAttributes of them; no element the viewer knows has more.
inline constexpr std::size_t kMaxHtmlAttributes = 32;

struct HtmlTag {
    std::string name;  // lower case
    bool end = false;  // "</name>"
    std::vector<HtmlAttribute> attributes;

    HtmlAttribute* find(std::string_view key);
    const HtmlAttribute* find(std::string_view key) const;
    // The value of that attribute as written; empty when there is none.
    std::string_view value(std::string_view key) const;
};

class HtmlTokenizer {
public:
    enum class Token {
        Text,          // text up to the next markup; a "<" that opens none starts a text
        Tag,           // a start or end tag: tag()
        Comment,       // "<!-- ... -->"
        Declaration,   // "<!DOCTYPE ...>", "<?xml ...?>"
        Unterminated,  // markup the input ends inside; nothing follows
        End,
    };

    explicit HtmlTokenizer(std::string_view html) : m_html(html) {}

    Token next();
    // The input the last token covers: the text of a Text, the whole markup of others.
    std::string_view text() const { return m_text; }
    HtmlTag& tag() { return m_tag; }
    const HtmlTag& tag() const { return m_tag; }

    // After the start tag of an element whose content is plain text (a style sheet,
    // a script): that text, and the tokenizer moved past its end tag. Nothing when
    // the input ends first; then only End follows.
    std::optional<std::string_view> rawText(std::string_view name);

    std::size_t position() const { return m_pos; }

private:
    Token markup(std::size_t from);
    Token unterminated();
    // Reads the tag whose "<" is at from; npos when the input ends inside it.
    std::size_t readTag(std::size_t from);

    std::string_view m_html;
    std::size_t m_pos = 0;
    std::string_view m_text;
    HtmlTag m_tag;
};

}  // namespace kestrelon
