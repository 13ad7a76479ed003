#include "topicfilter.h"

#include "browsertree.h"
#include "asciicase.h"
#include "htmltokenizer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace kestrelon {

using namespace chm_detail;

namespace {

void AppendEscaped(std::string& out, std::string_view value)
{
    for (const char c : value) {
        // clang-format off
        switch (c) {
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
        // clang-format on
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
                AppendEscaped(out, attribute.name == "style" ? StyleSheetForViewer(attribute.value) : attribute.value);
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

// What the browser makes a block of; cells are counted as cells.
bool MakesBlock(std::string_view name)
{
    return name == "table" || (BrowserTree::IsBlock(name) && name != "td" && name != "th");
}

// Whether an element shows something on the page, rather than being part of a
// table's structure or showing nothing.
bool ShowsContent(std::string_view name)
{
    static constexpr std::string_view kNot[] = {"tr",      "td",   "th",       "thead",  "tbody", "tfoot",
                                                "caption", "col",  "colgroup", "html",   "head",  "title",
                                                "meta",    "link", "style",    "script", "body"};
    return std::find(std::begin(kNot), std::end(kNot), name) == std::end(kNot);
}

// A character reference in text as the browser reads it: "&", at most 8 letters,
// digits or "#" to the ";". A numeric one the filter cannot read plainly ("&#+9;",
// "&#x0x9;") is one the browser might read as something else: it goes as text.
struct Reference {
    enum class Kind { None, Named, Numeric, Unreadable };
    Kind kind = Kind::None;
    std::size_t length = 0;  // from the "&" to the ";"
    char32_t code = 0;       // a numeric one's
    int characters = 1;      // what it counts for in a word
};

Reference ReadReference(std::string_view text)
{
    const auto semicolon = text.substr(0, 10).find(';');
    if (semicolon == std::string_view::npos || semicolon < 2)
        return {};
    const std::string_view name = text.substr(1, semicolon - 1);
    Reference reference{Reference::Kind::Named, semicolon + 1};
    if (name[0] != '#') {
        if (!std::all_of(name.begin(), name.end(), [](char c) { return IsLetter(c) || IsDigit(c); }))
            return {};
        // The few the filter knows are one character; any other counts as many as
        // it has, in case the browser shows it as written.
        static constexpr std::string_view kKnown[] = {"amp", "lt", "gt", "quot", "nbsp"};
        if (std::find(std::begin(kKnown), std::end(kKnown), name) == std::end(kKnown))
            reference.characters = static_cast<int>(reference.length);
        return reference;
    }
    std::string_view digits = name.substr(1);
    int base = 10;
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
        digits.remove_prefix(1);
        base = 16;
    }
    reference.kind = Reference::Kind::Unreadable;
    std::uint32_t code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, base);
    if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size() && code <= 0x10FFFF) {
        reference.kind = Reference::Kind::Numeric;
        reference.code = static_cast<char32_t>(code);
    }
    return reference;
}

// A span attribute's value as the filter passes it on: a plain number within
// [1, most]; nothing for a value the browser would not read as a number.
std::optional<int> SpanValue(std::string_view value)
{
    while (!value.empty() && IsSpace(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && IsSpace(value.back()))
        value.remove_suffix(1);
    if (!value.empty() && value[0] == '+')
        value.remove_prefix(1);
    if (value.empty() || !std::all_of(value.begin(), value.end(), IsDigit))
        return std::nullopt;
    const auto first = value.find_first_not_of('0');
    if (first == std::string_view::npos)
        return 1;
    if (value.size() - first > 9)
        return 1'000'000'000;
    int number = 0;
    std::from_chars(value.data() + first, value.data() + value.size(), number);
    return number;
}

std::string Thousands(std::size_t number)
{
    std::string digits = std::to_string(number);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

std::string Counted(int count, const char* one, const char* many)
{
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// The paragraph the notice is, as the filter writes it: a page it filtered before
// has it at the top.
constexpr std::string_view kNoticeStart = "<p style=\"background-color:#fff4c0\">";
constexpr std::string_view kNoticeText = "This page is shortened: ";

struct Container {
    std::string name;
    bool flat = false;
};

class Filter {
public:
    Filter(std::string_view html, std::string_view topic, const FindObject& find, HelpImages& images,
           std::string_view urlPrefix)
        : m_html(html.substr(0, std::min(html.size(), images.budget().topicBytes))), m_cut(html.size() > m_html.size()),
          m_tokens(m_html), m_topic(topic), m_find(find), m_images(images), m_budget(images.budget()),
          m_prefix(urlPrefix), m_outputLimit(4 * m_budget.topicBytes + 4096)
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
        case HtmlTokenizer::Token::Text:
            text(m_tokens.text());
            return true;
        case HtmlTokenizer::Token::Comment:
        case HtmlTokenizer::Token::Declaration:
            return true;
        case HtmlTokenizer::Token::Tag: {
            HtmlTag& tag = m_tokens.tag();
            if (!tag.end && (tag.name == "style" || tag.name == "script"))
                return rawText(tag);
            if (tag.end)
                endTag(tag);
            else
                startTag(tag);
            return true;
        }
        case HtmlTokenizer::Token::Unterminated:
            // Markup the text ends inside: only a cut topic can end so, or a broken one.
            return false;
        case HtmlTokenizer::Token::End:
            return false;
        }
        return false;
    }

    // ---- what the layout pays for ----

    // How often the layout lays out what comes next: twice as often for every table
    // around it past the first.
    std::uint64_t weight() const { return WeightOf(m_tree.tables()); }

    static std::uint64_t WeightOf(int tables) { return tables <= 1 ? 1 : std::uint64_t{1} << std::min(tables - 1, 40); }

    // Takes a block from the page's budget; false when there is none left, and the
    // rest of the page then runs on.
    bool takeBlock()
    {
        if (m_runOn)
            return false;
        roomForBlock();
        if (m_blocks + weight() > m_budget.blocks) {
            runOn();
            return false;
        }
        m_blocks += weight();
        m_afterBlock = false;
        return true;
    }

    // Past the page's blocks in nested tables, the tables go first: out of them a
    // block costs one.
    void roomForBlock()
    {
        if (!m_runOn && m_blocks + weight() > m_budget.blocks && weight() > 1)
            cutTables();
    }

    bool takeCells(std::uint64_t cells)
    {
        if (m_cells + cells > m_budget.cells)
            return false;
        m_cells += cells;
        return true;
    }

    // Closes every table the browser has open: the rest of the page shows its
    // tables flat.
    void cutTables()
    {
        if (m_tablesOff)
            return;
        m_tablesOff = true;
        m_result.tablesCut = m_result.tablesCut || !m_runOn;
        // An end for each table whose start went out and whose end has not, as the
        // topic's own end tags would be, so that filtering the page again finds the
        // tables it found; then for those the browser made.
        while (std::find(m_passedOn.begin(), m_passedOn.end(), "table") != m_passedOn.end())
            emitEnd("table");
        while (m_tree.tables() > 0)
            emitEnd("table");
        flattenOpenTables();
    }

    // The open tables the input still names, and all inside them, are now flat:
    // the browser has closed them.
    void flattenOpenTables(std::size_t from = 0)
    {
        const auto first = std::find_if(m_open.begin() + static_cast<std::ptrdiff_t>(from), m_open.end(),
                                        [](const Container& c) { return c.name == "table" && !c.flat; });
        for (auto it = first; it != m_open.end(); ++it)
            it->flat = true;
    }

    void runOn()
    {
        if (m_runOn)
            return;
        m_runOn = true;
        m_result.runOn = true;
        cutTables();
    }

    // A line break, or a space once the page's blocks are spent.
    void lineBreak(const HtmlTag* tag = nullptr)
    {
        if (!m_runOn)
            intoCell();
        if (!takeBlock()) {
            gap();
            return;
        }
        breakWord();
        if (tag)
            AppendTag(m_out, *tag);
        else
            m_out += "<br>";
    }

    // ---- the tags passed on, and the browser's tree of them ----

    void emitStart(const HtmlTag& tag, int colSpan = 1, int rowSpan = 1)
    {
        if (const Kind kind = KindOf(tag.name); kind == Kind::Table || kind == Kind::List)
            m_passedOn.push_back(tag.name);
        AppendTag(m_out, tag);
        m_tree.open(tag.name, BrowserTree::Opening{colSpan, rowSpan, tag.name == "nobr"});
        if (MakesBlock(tag.name) || tag.name == "td" || tag.name == "th")
            breakWord();
    }

    void emitEnd(std::string_view name)
    {
        if (const Kind kind = KindOf(name); kind == Kind::Table || kind == Kind::List) {
            const auto passed = std::find(m_passedOn.rbegin(), m_passedOn.rend(), name);
            if (passed != m_passedOn.rend())
                m_passedOn.erase(std::next(passed).base(), m_passedOn.end());
        }
        m_out += "</";
        m_out += name;
        m_out += '>';
        bool closedBlock = false;
        if (m_tree.close(name, &closedBlock) && closedBlock) {
            m_afterBlock = true;
            breakWord();
        }
    }

    // An element left out where its end tag will find it.
    void leaveOut(const std::string& name)
    {
        if (!BrowserTree::IsVoid(name))
            ++m_dropped[name];
    }

    bool tooDeep(std::string_view name) const
    {
        return !BrowserTree::IsVoid(name) && static_cast<int>(m_tree.place(name).depth()) > m_budget.elementNesting;
    }

    // ---- text ----

    void text(std::string_view text)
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
            // Nor the start of a character reference: "&#8203;" cut to "&#82" would
            // show as written, and join the words it kept apart.
            const std::size_t amp = text.rfind('&');
            if (amp != std::string_view::npos && text.size() - amp < 10
                && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(amp) + 1, text.end(),
                               [](char c) { return c == '#' || IsLetter(c) || IsDigit(c); }))
                text = text.substr(0, amp);
        }
        if (!std::all_of(text.begin(), text.end(), IsSpace))
            intoCell();
        bool preformatted = m_tree.preformatted();  // line feeds make blocks
        std::size_t at = 0;
        while (at < text.size()) {
            // Text in nested tables only: the size budget holds the rest. Counted as
            // written out ("<" as "&lt;", with the breaks added), so that the page
            // filtered again counts the same.
            const bool tablesOn = !m_tablesOff;
            beforeLayoutText();
            if (tablesOn && m_tablesOff)
                preformatted = m_tree.preformatted();  // the tables closed, and a <pre> in them
            afterBlock(text.substr(at, 1));
            m_written = m_out.size();
            const bool stillOn = !m_tablesOff;
            at += character(text, at, preformatted);
            afterLayoutText(m_written);
            if (stillOn && m_tablesOff)
                preformatted = m_tree.preformatted();  // they closed at it
        }
    }

    // Text after a block that closed makes a block of its own, from its first
    // character that is not a space: a text the filter reads in parts (around a tag
    // it leaves out, or the tables a cut closes) is one filtered again, and its line
    // feeds in a <pre> may take blocks before it.
    void afterBlock(std::string_view text)
    {
        if (m_afterBlock && !std::all_of(text.begin(), text.end(), IsSpace)) {
            m_afterBlock = false;
            m_blocks += weight();
        }
    }

    void beforeLayoutText()
    {
        if (weight() > 1 && m_layoutText + weight() > m_budget.layoutText)
            cutTables();
    }

    // An image in nested tables counts as text there, which the layout pays for as
    // often.
    void layoutImage()
    {
        if (weight() > 1 && m_layoutText + weight() * m_budget.layoutImage > m_budget.layoutText)
            cutTables();
        if (weight() > 1)
            m_layoutText += weight() * m_budget.layoutImage;
    }

    void afterLayoutText(std::size_t written)
    {
        if (weight() > 1)
            m_layoutText += weight() * (m_out.size() - written);
    }

    // A space in place of markup left out: text to the layout, and to the page
    // filtered again, so it counts as text.
    void gap()
    {
        beforeLayoutText();
        m_written = m_out.size();
        space();
        afterLayoutText(m_written);
        m_written = m_out.size();  // counted, also for a text it is part of
    }

    // Outside <pre> a line feed is a space, also to style sheets that would make it
    // a block; inside, it is a block.
    void lineFeed(bool preformatted)
    {
        if (preformatted) {
            // Making room may close the tables, and a <pre> in them.
            roomForBlock();
            preformatted = m_tree.preformatted();
        }
        if (preformatted && takeBlock()) {
            m_out += '\n';
            breakWord();
        } else {
            space();
        }
    }

    // Passes on the character at `at` of text; returns the bytes it took.
    std::size_t character(std::string_view text, std::size_t at, bool preformatted)
    {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            lineFeed(preformatted);
            return 1;
        }
        if (IsSpace(c)) {
            space(std::string_view(&c, 1));
            return 1;
        }
        if (c == '&') {
            const Reference reference = ReadReference(text.substr(at));
            switch (reference.kind) {
            // An "&" that starts no reference goes as "&amp;" too: filtered again, what
            // the filter writes after it could make one with it ("<" as "&lt;" ends in
            // a ";").
            case Reference::Kind::None:
            case Reference::Kind::Unreadable:
                wordCharacter("&amp;", 1);
                return 1;
            case Reference::Kind::Named:
                break;
            case Reference::Kind::Numeric:
                switch (reference.code) {
                case U'\n':
                    lineFeed(preformatted);
                    return reference.length;
                case U'\u2028':
                case U'\u2029':
                    lineBreak();
                    return reference.length;
                case U'\u200B':
                    m_out.append(text.substr(at, reference.length));
                    breakWord();
                    return reference.length;
                case U' ':
                case U'\t':
                case U'\r':
                    space(text.substr(at, reference.length));
                    return reference.length;
                default:
                    break;
                }
                break;
            }
            wordCharacter(text.substr(at, reference.length), reference.characters);
            return reference.length;
        }
        if (c == '<') {
            wordCharacter("&lt;", 1);
            return 1;
        }
        if (byte == 0xE2 && at + 2 < text.size() && text[at + 1] == '\x80') {
            const auto third = static_cast<unsigned char>(text[at + 2]);
            if (third == 0xA8 || third == 0xA9) {  // line and paragraph separators
                lineBreak();
                return 3;
            }
            if (third == 0x8B) {  // zero width space: a break opportunity already
                m_out.append(text.substr(at, 3));
                breakWord();
                return 3;
            }
        }
        // A character: its lead byte and the continuation bytes after it.
        std::size_t length = 1;
        while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80
               && length < 4)
            ++length;
        // A combining mark (U+0300 to U+036F) stays with the character before it.
        const bool combining = (byte == 0xCC || byte == 0xCD) && length == 2;
        wordCharacter(text.substr(at, length), combining ? 0 : 1);
        return length;
    }

    void wordCharacter(std::string_view bytes, int count)
    {
        if (count > 0 && m_word >= m_budget.wordLength) {
            m_out += "&#8203;";
            if (!m_wordBroken)
                ++m_result.wordsBroken;
            m_wordBroken = true;
            m_word = 0;
            if (breakEndsTables(bytes))
                return;
        }
        m_out.append(bytes);
        m_word += count;
    }

    // The break is text of its own, as the page filtered again reads it: it counts
    // as written, and the character after it meets the budget again, which may end
    // the tables before it. True when it has then been passed on as a space.
    bool breakEndsTables(std::string_view bytes)
    {
        afterLayoutText(m_written);
        const bool tablesOn = !m_tablesOff;
        beforeLayoutText();
        m_written = m_out.size();
        if (!tablesOn || !m_tablesOff)
            return false;
        if (IsSpace(bytes[0]) && !m_tree.noWrap()) {
            // A space of a <nobr> that closed with the tables.
            m_out.append(bytes);
            breakWord();
            return true;
        }
        afterBlock(bytes);
        return false;
    }

    // A space, of the text or in place of what is left out. Where spaces break no
    // lines (<nobr>) the browser makes it a no-break space, part of the word, and a
    // run of them one.
    void space(std::string_view bytes = " ")
    {
        if (m_tree.noWrap()) {
            const bool run = !m_out.empty() && IsSpace(m_out.back());
            wordCharacter(bytes, run ? 0 : 1);
            return;
        }
        m_out.append(bytes);
        breakWord();
    }

    // A break opportunity: the next word starts.
    void breakWord()
    {
        m_word = 0;
        m_wordBroken = false;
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
            std::string plain = StyleSheetForViewer(*text);
            std::replace(plain.begin(), plain.end(), '<', ' ');
            m_out += plain;
            m_out += "</style>";
        }
        return true;
    }

    // ---- tags ----

    bool innermostFlat() const { return !m_open.empty() && m_open.back().flat; }

    void startTag(HtmlTag& tag)
    {
        const Kind kind = KindOf(tag.name);
        if (ShowsContent(tag.name))
            intoCell();
        if (kind == Kind::Table || kind == Kind::List) {
            openContainer(tag);
            return;
        }
        if (kind != Kind::Other && innermostFlat()) {
            // A flat table or list keeps its breaks but none of its markup, so its
            // parts' images are never admitted: the page could not show them.
            if (kind == Kind::Row || kind == Kind::Item)
                lineBreak();
            else if (kind == Kind::Cell)
                gap();
            return;
        }
        if (tag.name == "br") {
            lineBreak(&tag);
            return;
        }
        if (tooDeep(tag.name)) {
            ++m_result.deepElements;
            leaveOut(tag.name);
            if (BrowserTree::IsBlock(tag.name))
                lineBreak();
            return;
        }
        if (kind == Kind::Row && !row()) {
            leaveOut(tag.name);
            lineBreak();
            return;
        }
        int colSpan = 1;
        int rowSpan = 1;
        bool moved = false;
        if (kind == Kind::Cell && !cell(tag, colSpan, rowSpan, &moved)) {
            if (moved)
                ++m_result.rowCellsMoved;
            leaveOut(tag.name);
            gap();
            return;
        }
        if (tag.name == "li" && !item())
            return;
        if (tag.name == "p" && isOwnNotice(tag)) {
            ownNotice();
            return;
        }
        if (MakesBlock(tag.name) && !takeBlock()) {
            leaveOut(tag.name);
            gap();
            return;
        }
        if (!references(tag))
            return;
        if (tag.name == "img") {
            layoutImage();
            breakWord();
        }
        emitStart(tag, colSpan, rowSpan);
        // The notice opens a paragraph in the body, if the body is not already as
        // deep as elements may be, nor inside a table: in a cell its line would cost
        // the layout more than the one block it is counted as. Nor where spaces break
        // no lines, nor in what is not shown: there its line would be one word, or
        // nothing, and the page filtered again would say so.
        if (tag.name == "body" && m_noticeAt == std::string::npos
            && static_cast<int>(m_tree.depth()) < m_budget.elementNesting && m_tree.tables() == 0 && !m_tree.noWrap()
            && !m_tree.preformatted() && !m_tree.open().back().hidden)
            m_noticeAt = m_out.size();
    }

    void endTag(const HtmlTag& tag)
    {
        const Kind kind = KindOf(tag.name);
        if (kind == Kind::Table || kind == Kind::List) {
            closeContainer(tag);
            return;
        }
        if (kind != Kind::Other && innermostFlat())
            return;
        if (m_ownNotice && m_ownNotice->end == std::string::npos && tag.name == "p") {
            emitEnd("p");
            m_ownNotice->end = m_out.size();
            m_afterBlock = m_ownNotice->afterBlock;
            return;
        }
        if (const auto dropped = m_dropped.find(tag.name); dropped != m_dropped.end() && dropped->second > 0) {
            --dropped->second;
            return;
        }
        // Running on, nothing closes a block: the text after it would make another.
        if (m_runOn && (BrowserTree::IsBlock(tag.name) || kind != Kind::Other))
            return;
        emitEnd(tag.name);
    }

    // ---- the notice of a page filtered before ----

    // Whether the paragraph opening here is the notice the filter put on the page
    // when it filtered it before: where the notice goes, the filter's own markup,
    // and only text up to its end. The block kept for the notice is its, so that
    // filtering the page again counts what the first filtering counted.
    bool isOwnNotice(const HtmlTag& tag) const
    {
        if (m_ownNotice || m_runOn || m_out.size() != (m_noticeAt == std::string::npos ? 0 : m_noticeAt))
            return false;
        std::string written;
        AppendTag(written, tag);
        if (written != kNoticeStart)
            return false;
        const std::string_view rest = m_html.substr(m_tokens.position());
        const auto end = rest.find('<');
        return rest.substr(0, kNoticeText.size()) == kNoticeText && end != std::string_view::npos
            && rest.substr(end, 4) == "</p>" && rest.substr(0, end).find('&') == std::string_view::npos;
    }

    // Opens it without taking a block; its text makes none, and once it closes the
    // page goes on as if it were not there.
    void ownNotice()
    {
        m_ownNotice = OwnNotice{m_out.size(), std::string::npos, m_afterBlock};
        emitStart(HtmlTag{"p", false, {{"style", "background-color:#fff4c0", true}}});
        m_afterBlock = false;
    }

    // A row: it takes a row of its table's width, or opens a table of its own where
    // the browser makes one. False when it cannot be shown.
    bool row()
    {
        const BrowserTree::Placement placement = m_tree.place("tr");
        if (placement.newTable) {
            if (!m_tablesOff && placement.tables <= m_budget.nesting)
                return true;
            if (!m_tablesOff)
                ++m_result.flattened;
            return false;
        }
        if (!placement.table)
            return true;
        const auto& grid = m_tree.open()[*placement.table];
        if (takeCells(static_cast<std::uint64_t>(grid.columns) * WeightOf(placement.tables)))
            return true;
        cutTables();
        return false;
    }

    // A cell: it takes its columns in its row, and its table grows to the widest
    // row; or it opens a table of its own where the browser makes one. False when it
    // cannot be shown: then its text goes into the cell before, or after its table.
    bool cell(HtmlTag& tag, int& colSpan, int& rowSpan, bool* moved = nullptr)
    {
        colSpan = span(tag, "colspan", m_budget.rowColumns);
        rowSpan = span(tag, "rowspan", static_cast<int>(std::min<std::size_t>(m_budget.cells, 1'000'000)));
        const BrowserTree::Placement placement = m_tree.place(tag.name);
        if (placement.newRow) {
            if (!m_tablesOff && placement.tables <= m_budget.nesting
                && takeCells(static_cast<std::uint64_t>(colSpan) * WeightOf(placement.tables)))
                return true;
            if (!m_tablesOff && placement.tables > m_budget.nesting)
                ++m_result.flattened;
            else
                cutTables();
            return false;
        }
        if (!placement.row)
            return true;
        const auto& tr = m_tree.open()[*placement.row];
        const std::size_t table = *tr.table;
        const int end = m_tree.cellEnd(*placement.row, colSpan);
        if (end > m_budget.rowColumns) {
            if (moved)
                *moved = true;
            if (tr.cellsInRow == 0) {
                // No room for any cell in this row: the table ends before it.
                while (m_tree.tables() > 0 && m_tree.open().size() > table)
                    endTable();
            }
            return false;
        }
        const auto& grid = m_tree.open()[table];
        const int wider = std::max(end - grid.columns, 0);
        if (takeCells(static_cast<std::uint64_t>(grid.rows) * static_cast<std::uint64_t>(wider)
                      * WeightOf(placement.tables)))
            return true;
        cutTables();
        return false;
    }

    // The innermost table the browser has open ends here; the rest of it, as the
    // topic has it, is shown flat.
    void endTable()
    {
        const auto& open = m_tree.open();
        const auto innermost = std::find_if(open.rbegin(), open.rend(),
                                            [](const BrowserTree::Element& e) { return e.name == "table"; });
        const bool made = innermost != open.rend() && innermost->made;
        emitEnd("table");
        if (!made)
            flattenInnermostTable();
    }

    // What a page shows, the browser puts in a table outside its cells where its
    // layout loses its place (a table there lands in the one before, and the next in
    // that): it goes in a cell of its own, or after its table.
    void intoCell()
    {
        using Context = BrowserTree::TableContext;
        Context context = m_tree.tableContext();
        if (context == Context::Cell)
            return;
        if (context == Context::Table && !tooDeep("tr") && row()) {
            emitStart(HtmlTag{"tr", false, {}});
            context = Context::Row;
        }
        HtmlTag td{"td", false, {}};
        int colSpan = 1;
        int rowSpan = 1;
        if (context == Context::Row && m_tree.tableContext() == Context::Row && !tooDeep("td")
            && cell(td, colSpan, rowSpan)) {
            emitStart(td, colSpan, rowSpan);
            return;
        }
        while (m_tree.tableContext() != Context::Cell && m_tree.tables() > 0)
            endTable();
    }

    bool passedOn(std::string_view name) const
    {
        return std::find(m_passedOn.begin(), m_passedOn.end(), name) != m_passedOn.end();
    }

    void flattenInnermostTable()
    {
        const auto innermost = std::find_if(m_open.rbegin(), m_open.rend(),
                                            [](const Container& c) { return c.name == "table" && !c.flat; });
        if (innermost != m_open.rend())
            flattenOpenTables(static_cast<std::size_t>(std::distance(innermost, m_open.rend()) - 1));
    }

    // The span attribute of a cell, cut to most and passed on as a plain number.
    int span(HtmlTag& tag, std::string_view name, int most)
    {
        HtmlAttribute* attribute = tag.find(name);
        if (!attribute)
            return 1;
        const std::optional<int> value = SpanValue(attribute->value);
        if (!value || *value <= 1) {
            tag.attributes.erase(tag.attributes.begin() + (attribute - tag.attributes.data()));
            return 1;
        }
        if (*value > most)
            ++m_result.spansCut;
        const int kept = std::min(*value, most);
        attribute->value = std::to_string(kept);
        attribute->hasValue = true;
        return kept;
    }

    // An item of a list the browser has open; false when the list is full and the
    // item shown as a line of the one before.
    bool item()
    {
        const auto list = m_tree.listOfItem("li");
        if (!list || m_tree.open()[*list].items < m_budget.listItems)
            return true;
        ++m_result.itemsMoved;
        leaveOut("li");
        lineBreak();
        return false;
    }

    void openContainer(HtmlTag& tag)
    {
        // As the topic nests them, and as the browser will: it makes tables of its
        // own for cells and rows written without one.
        // Those whose ends the browser will never find count too: filtered again,
        // the page holds their start tags and not their ends.
        const std::size_t nested = std::max(m_open.size(), m_passedOn.size());
        const bool deep = static_cast<int>(nested) >= m_budget.nesting
                       || (tag.name == "table" && m_tree.place("table").tables > m_budget.nesting);
        const bool tooDeepHere = !deep && tooDeep(tag.name);
        const bool flat = deep || tooDeepHere || m_runOn || (tag.name == "table" && m_tablesOff)
                       || (!deep && !tooDeepHere && !takeBlock());
        m_open.push_back({tag.name, flat});
        if (flat) {
            if (deep)
                ++m_result.flattened;
            else if (tooDeepHere)
                ++m_result.deepElements;
            lineBreak();
        } else {
            references(tag);
            emitStart(tag);
        }
    }

    void closeContainer(const HtmlTag& tag)
    {
        const auto match = std::find_if(m_open.rbegin(), m_open.rend(),
                                        [&](const Container& open) { return open.name == tag.name; });
        if (match == m_open.rend()) {
            // Only a table the browser made for cells written without one.
            if (m_tree.isOpen(tag.name))
                emitEnd(tag.name);
            return;
        }
        const bool flat = match->flat;
        if (flat) {
            // What is shown inside a flat one the browser would keep open: it closes
            // here, as the topic has it.
            for (auto inner = m_open.rbegin(); inner != match; ++inner)
                if (!inner->flat)
                    emitEnd(inner->name);
        }
        m_open.erase(std::next(match).base(), m_open.end());
        if (flat)
            lineBreak();
        else if (passedOn(tag.name) || m_tree.isOpen(tag.name))
            emitEnd(tag.name);
        // else the browser closed it already, as an element placed outside it does
        // (a <dd> with no <dl> goes to the top): filtered again, its end closes
        // nothing and goes.
    }

    // ---- references ----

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
        if (++m_imageReferences > m_budget.imageReferences) {
            ++m_result.imagesLeftOut;
            return false;
        }
        const auto stored = object(attribute);
        if (!stored) {
            // Not in the file: the browser shows its sign for a missing image. Refused
            // an address, it would try the name on the local disk, in every layout
            // pass; without one it does not.
            attribute.value.clear();
            return true;
        }
        switch (m_images.admit(*stored)) {
        case ImageVerdict::Shown:
            attribute.value = m_prefix + UrlPathOf(*stored);
            if (std::find(m_result.images.begin(), m_result.images.end(), *stored) == m_result.images.end())
                m_result.images.push_back(*stored);
            return true;
        case ImageVerdict::Missing:
            attribute.value.clear();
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
        if (tag.name == "img") {
            HtmlAttribute* source = tag.find("src");
            if (source ? !imageUrl(*source) : ++m_imageReferences > m_budget.imageReferences) {
                if (!source)
                    ++m_result.imagesLeftOut;
                return false;
            }
        }
        if (HtmlAttribute* background = tag.find("background"); background && !imageUrl(*background))
            tag.attributes.erase(tag.attributes.begin() + (background - tag.attributes.data()));
        if (tag.name == "link")
            if (HtmlAttribute* href = tag.find("href"))
                objectUrl(*href);
        return true;
    }

    // ---- the notice ----

    void finish()
    {
        std::vector<std::string> parts;
        const TopicBudget& budget = m_budget;
        if (m_result.cut)
            parts.push_back("the text after its first " + std::to_string(budget.topicBytes >> 10) + " KB is left out");
        if (m_result.flattened > 0)
            parts.push_back(Counted(m_result.flattened, "table or list", "tables or lists") + " nested more than "
                            + std::to_string(budget.nesting) + " deep " + (m_result.flattened == 1 ? "is" : "are")
                            + " shown flat");
        if (m_result.deepElements > 0)
            parts.push_back(Counted(m_result.deepElements, "element", "elements") + " nested more than "
                            + std::to_string(budget.elementNesting) + " deep "
                            + (m_result.deepElements == 1 ? "is" : "are") + " shown flat");
        if (m_result.runOn)
            parts.push_back("the text after its first " + Thousands(budget.blocks)
                            + " paragraphs and lines runs on, without tables");
        if (m_result.tablesCut)
            parts.push_back("its tables past " + Thousands(budget.cells) + " cells or "
                            + Thousands(budget.layoutText >> 10)
                            + " KB of text laid out in nested tables are shown flat");
        if (m_result.rowCellsMoved > 0)
            parts.push_back(Counted(m_result.rowCellsMoved, "cell", "cells") + " past the "
                            + std::to_string(budget.rowColumns) + " columns of a row "
                            + (m_result.rowCellsMoved == 1 ? "is" : "are") + " shown in the cell before");
        if (m_result.spansCut > 0)
            parts.push_back(Counted(m_result.spansCut, "cell span", "cell spans") + " past "
                            + std::to_string(budget.rowColumns) + " columns or " + Thousands(budget.cells) + " rows "
                            + (m_result.spansCut == 1 ? "is" : "are") + " cut");
        if (m_result.itemsMoved > 0)
            parts.push_back(Counted(m_result.itemsMoved, "list item", "list items") + " past the "
                            + Thousands(static_cast<std::size_t>(budget.listItems)) + " of a list "
                            + (m_result.itemsMoved == 1 ? "is" : "are") + " shown as lines");
        if (m_result.wordsBroken > 0)
            parts.push_back(Counted(m_result.wordsBroken, "word", "words") + " longer than "
                            + std::to_string(budget.wordLength) + " characters may break anywhere");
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
            if (m_ownNotice && m_ownNotice->end != std::string::npos)
                // Filtered before and cut again: one notice, in the place of the old.
                m_out.replace(m_ownNotice->start, m_ownNotice->end - m_ownNotice->start, line);
            else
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
    const TopicBudget m_budget;
    const std::string m_prefix;
    const std::size_t m_outputLimit;

    std::string m_out;
    std::vector<Container> m_open;  // tables and lists as the topic nests them, flat or not
    // Tables and lists whose start tags went out and whose ends have not: what the
    // page filtered again has open as its own, where its end tags find them.
    std::vector<std::string> m_passedOn;
    BrowserTree m_tree;                              // what the browser will make of m_out
    std::unordered_map<std::string, int> m_dropped;  // start tags left out, by name, whose end tags go too
    std::uint64_t m_blocks = 1;                      // the notice's line is one
    std::uint64_t m_cells = 0;
    std::uint64_t m_layoutText = 0;
    std::size_t m_imageReferences = 0;
    bool m_tablesOff = false;
    bool m_runOn = false;
    bool m_afterBlock = false;  // a block closed, and no block opened since
    std::size_t m_written = 0;  // where the text not yet counted in nested tables starts
    int m_word = 0;             // characters since the last break opportunity
    bool m_wordBroken = false;
    std::size_t m_noticeAt = std::string::npos;
    struct OwnNotice {
        std::size_t start = 0;
        std::size_t end = std::string::npos;  // past its end tag, once that is passed on
        bool afterBlock = false;              // as it was where the notice opened
    };
    std::optional<OwnNotice> m_ownNotice;
    FilteredTopic m_result;
};

}  // namespace

std::string StyleSheetForViewer(std::string_view css)
{
    std::string out(css);
    const std::string folded = Folded(css);
    for (auto at = folded.find("nowrap"); at != std::string::npos; at = folded.find("nowrap", at + 6))
        out.replace(at, 6, "normal");
    return out;
}

FilteredTopic FilterTopic(std::string_view html, std::string_view topic, const FindObject& find, HelpImages& images,
                          std::string_view urlPrefix)
{
    images.beginPage();
    return Filter(html, topic, find, images, urlPrefix).run();
}

}  // namespace kestrelon
