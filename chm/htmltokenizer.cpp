/*
 * Cuts HTML into tokens in one forward pass over a view of the input, which must outlive the
 * tokenizer and the views it returns. next() looks for a "<" at m_pos and leaves it to markup(),
 * which moves m_pos only once it knows where the token ends. readTag() refills the one m_tag for
 * each tag, so callers use or copy a tag before asking for the next token. rawText() goes on from
 * m_pos and therefore belongs straight after a start tag. Attribute values stay undecoded here;
 * DecodeReferences is a separate step.
 */
#include "htmltokenizer.h"

#include "asciicase.h"
#include "text.h"
#include "utf8.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace kestrelon {

using namespace chm_detail;

// Goes left to right and never rescans its output, so "&amp;lt;" gives "&lt;" and not "<". Where
// nothing decodes, only the "&" is copied and the scan resumes right after it, so a later
// reference still counts: "&x&lt;" gives "&x<". Names match in lower case only.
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
                // Tested before the multiplication: code is at most 0x10FFFF there, so code * 16 +
                // 15 still fits 32 bits. "&#x41;" runs 4, then 4 * 16 + 1 = 65, the letter A.
                if (value < 0 || code > 0x10FFFF) {
                    valid = false;
                    break;
                }
                code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
            }
            // Zero and the surrogates are refused and stay as written. The upper limit is tested
            // again because the last digit may have passed it.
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

// The comparison is exact and stored names are lower case, so key must be lower case too. The
// pointer leads into the attributes vector; adding or erasing an attribute may invalidate it.
HtmlAttribute* HtmlTag::find(std::string_view key)
{
    for (HtmlAttribute& attribute : attributes)
        if (attribute.name == key)
            return &attribute;
    return nullptr;
}

// The cast lets both overloads share one search; the other must go on modifying nothing, since
// const tags reach it here.
const HtmlAttribute* HtmlTag::find(std::string_view key) const
{
    return const_cast<HtmlTag*>(this)->find(key);
}

// An absent attribute and an empty one look alike here; find() tells them apart. The view points
// into the tag, so it ends when the tag is refilled.
std::string_view HtmlTag::value(std::string_view key) const
{
    const HtmlAttribute* attribute = find(key);
    return attribute ? std::string_view(attribute->value) : std::string_view();
}

HtmlTokenizer::Token HtmlTokenizer::next()
{
    if (m_pos >= m_html.size()) {
        m_text = {};
        return Token::End;
    }
    // Text can follow text: "1 < 2" comes as "1 " and then "< 2", so callers must not take one
    // Text for the whole run.
    if (m_html[m_pos] == '<') {
        const std::size_t from = m_pos;
        const Token token = markup(from);
        if (token != Token::Text)
            return token;
        // A "<" that opens nothing is text, up to the next "<".
        m_pos = std::min(m_html.find('<', from + 1), m_html.size());
        m_text = m_html.substr(from, m_pos - from);
        return Token::Text;
    }
    const std::size_t from = m_pos;
    // find() gives npos, the largest value, when no "<" follows; std::min turns that into the end
    // of the input.
    m_pos = std::min(m_html.find('<', from), m_html.size());
    m_text = m_html.substr(from, m_pos - from);
    return Token::Text;
}

HtmlTokenizer::Token HtmlTokenizer::markup(std::size_t from)
{
    const std::string_view rest = m_html.substr(from);
    // Comments are tested before other "<!" markup, because a declaration ends at the first ">",
    // which a comment may contain.
    if (rest.substr(0, 4) == "<!--") {
        const auto close = m_html.find("-->", from + 4);
        if (close == std::string_view::npos)
            return unterminated();
        m_pos = close + 3;
        m_text = m_html.substr(from, m_pos - from);
        return Token::Comment;
    }
    if (rest.size() >= 2 && (rest[1] == '!' || rest[1] == '?')) {
        const auto close = m_html.find('>', from);
        if (close == std::string_view::npos)
            return unterminated();
        m_pos = close + 1;
        m_text = m_html.substr(from, m_pos - from);
        return Token::Declaration;
    }
    const bool tagLike = rest.size() >= 2
                      && (IsLetter(rest[1]) || (rest[1] == '/' && rest.size() >= 3 && IsLetter(rest[2])));
    // Neither m_pos nor m_text has changed at this point; next() measures the text itself.
    if (!tagLike)
        return Token::Text;
    const std::size_t after = readTag(from);
    if (after == std::string_view::npos)
        return unterminated();
    m_pos = after;
    m_text = m_html.substr(from, m_pos - from);
    return Token::Tag;
}

// m_pos still stands at the "<" of the open markup, so the text covers all from there. With m_pos
// then at the end, the following call returns End.
HtmlTokenizer::Token HtmlTokenizer::unterminated()
{
    m_text = m_html.substr(m_pos);
    m_pos = m_html.size();
    return Token::Unterminated;
}

// Steps through name, then key and value pairs, until a ">" outside quotes. When it returns npos,
// m_tag may hold part of the broken tag.
std::size_t HtmlTokenizer::readTag(std::size_t from)
{
    HtmlTag& tag = m_tag;
    tag.name.clear();
    tag.end = false;
    tag.attributes.clear();

    const std::string_view html = m_html;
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
        // A "/" between attributes counts as a space, so a self-closing tag reads like a plain
        // start tag.
        while (pos < end && (IsSpace(html[pos]) || html[pos] == '/'))
            ++pos;
        if (pos >= end)
            return std::string_view::npos;
        if (html[pos] == '>')
            return pos + 1;
        const std::size_t keyStart = pos;
        while (pos < end && !IsSpace(html[pos]) && html[pos] != '=' && html[pos] != '>' && html[pos] != '/')
            ++pos;
        const std::string_view key = html.substr(keyStart, pos - keyStart);
        // Spaces may stand before the "=". If none follows, pos is already at the next key and
        // this attribute has no value.
        while (pos < end && IsSpace(html[pos]))
            ++pos;
        std::string_view value;
        bool hasValue = false;
        if (pos < end && html[pos] == '=') {
            ++pos;
            while (pos < end && IsSpace(html[pos]))
                ++pos;
            hasValue = true;
            if (pos < end && (html[pos] == '"' || html[pos] == '\'')) {
                const char quote = html[pos++];
                const auto close = html.find(quote, pos);
                if (close == std::string_view::npos)
                    return std::string_view::npos;
                value = html.substr(pos, close - pos);
                pos = close + 1;
            } else {
                const std::size_t valueStart = pos;
                // A "/" does not end an unquoted value, as addresses contain it.
                while (pos < end && !IsSpace(html[pos]) && html[pos] != '>')
                    ++pos;
                value = html.substr(valueStart, pos - valueStart);
            }
        }
        if (pos == keyStart)
            ++pos;  // a stray character: step over it
        // Attributes past the limit are still scanned, not stored, so that a ">" in one of their
        // quoted values does not end the tag early.
        if (key.empty() || tag.attributes.size() >= kMaxHtmlAttributes)
            continue;
        std::string name = Folded(key);
        if (!tag.find(name))
            tag.attributes.push_back({std::move(name), std::string(value), hasValue});
    }
}

// Looks for the end tag alone, so a "<" in a script starts nothing. m_tag and m_text stay those of
// the start tag.
std::optional<std::string_view> HtmlTokenizer::rawText(std::string_view name)
{
    const std::size_t from = m_pos;
    std::size_t close = from;
    while (true) {
        close = m_html.find("</", close);
        if (close == std::string_view::npos || EqualIgnoringCase(m_html.substr(close + 2, name.size()), name))
            break;
        close += 2;
    }
    if (close == std::string_view::npos) {
        m_pos = m_html.size();
        return std::nullopt;
    }
    // If the end tag itself lacks its ">", the text before it is still returned and the input is
    // used up.
    const auto end = m_html.find('>', close);
    m_pos = end == std::string_view::npos ? m_html.size() : end + 1;
    return m_html.substr(from, close - from);
}

}  // namespace kestrelon
