/*
 * Parses a compiled message catalog held in memory and answers lookups in it. Catalog::read()
 * checks the header and both string tables, collects views into the caller's bytes and leaves the
 * entries ordered by key, which the binary search in lookup() depends on. find() and findPlural()
 * both go through lookup() and then cut one form out of the stored translation. The form for a
 * number comes from the catalog's own plural expression, which a small interpreter runs anew on
 * each call, with n != 1 as the fallback.
 */
#include "catalog.h"

#include <algorithm>
#include <cstdint>

namespace kestrelon {

namespace {

// Both constants are what Word() gives when it reads in little-endian order. A big-endian file
// yields the second, which tells read() to swap every later word.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;
constexpr char kContextEnd = '\x04';

// Builds the value by shifts, so neither the host's byte order nor the alignment of at matters:
// the bytes de 12 04 95 give 0x950412de unswapped. The caller must have checked that four bytes
// are there from at on.
std::uint32_t Word(std::string_view bytes, std::size_t at, bool swapped)
{
    const auto byte = [&](std::size_t i) {
        // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over
        // the higher bits.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return swapped ? byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3)
                   : byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0);
}

// The key a lookup compares: the original up to the plural's "\0".
std::string_view Key(std::string_view original)
{
    // Without a "\0", find() gives npos and the whole original is the key; "file\0files" gives
    // "file".
    return original.substr(0, original.find('\0'));
}

// A recursive-descent reader of the C subset Plural-Forms uses. Any fault leaves
// ok false; the caller then falls back to English's rule.
class PluralRule {
public:
    // Parsing and evaluating are one pass with no tree in between, so one object serves one
    // value() call: m_at and m_ok are not reset.
    PluralRule(std::string_view text, long long n) : m_text(text), m_n(n) {}

    std::optional<unsigned long> value()
    {
        const long long result = conditional();
        skipBlanks();
        // Text left over after a whole expression, as in "n 2", is a fault too, and a negative
        // result cannot be the index of a form.
        if (!m_ok || m_at != m_text.size() || result < 0)
            return std::nullopt;
        return static_cast<unsigned long>(result);
    }

private:
    void skipBlanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n'))
            ++m_at;
    }
    bool take(std::string_view token)
    {
        skipBlanks();
        if (m_text.substr(m_at, token.size()) != token)
            return false;
        // "<" must not take the first half of "<=", nor "!" of "!=".
        if (token.size() == 1 && (token == "<" || token == ">" || token == "!" || token == "=")
            && m_at + 1 < m_text.size() && m_text[m_at + 1] == '=')
            return false;
        m_at += token.size();
        return true;
    }

    long long conditional()
    {
        const long long test = logicalOr();
        if (!take("?"))
            return test;
        // Both branches are computed whatever test is, since computing them is what moves m_at
        // past their text. The recursion makes chains group to the right: for n = 2, "n==1 ? 0 :
        // n==2 ? 1 : 2" gives 1.
        const long long yes = conditional();
        if (!take(":"))
            m_ok = false;
        const long long no = conditional();
        return test ? yes : no;
    }
    long long logicalOr()
    {
        long long left = logicalAnd();
        while (m_ok && take("||")) {
            // Read into a variable first: inside the || below, a true left would skip the call and
            // leave the right-hand side unread. logicalAnd() does the same for a false left.
            const long long right = logicalAnd();
            left = left || right;
        }
        return left;
    }
    long long logicalAnd()
    {
        long long left = equality();
        while (m_ok && take("&&")) {
            const long long right = equality();
            left = left && right;
        }
        return left;
    }
    long long equality()
    {
        long long left = relation();
        while (m_ok) {
            if (take("=="))
                left = left == relation();
            else if (take("!="))
                left = left != relation();
            else
                break;
        }
        return left;
    }
    long long relation()
    {
        long long left = additive();
        while (m_ok) {
            if (take("<="))
                left = left <= additive();
            else if (take(">="))
                left = left >= additive();
            else if (take("<"))
                left = left < additive();
            else if (take(">"))
                left = left > additive();
            else
                break;
        }
        return left;
    }
    long long additive()
    {
        long long left = multiplicative();
        while (m_ok) {
            if (take("+"))
                left = left + multiplicative();
            else if (take("-"))
                left = left - multiplicative();
            else
                break;
        }
        return left;
    }
    long long multiplicative()
    {
        long long left = unary();
        while (m_ok) {
            const bool times = take("*");
            const bool divide = !times && take("/");
            const bool modulo = !times && !divide && take("%");
            if (!times && !divide && !modulo)
                break;
            const long long right = unary();
            if (times)
                left *= right;
            else if (right == 0)
                m_ok = false;
            else
                left = divide ? left / right : left % right;
        }
        return left;
    }
    long long unary()
    {
        if (take("!"))
            return !unary();
        return primary();
    }
    long long primary()
    {
        skipBlanks();
        // Parentheses lead back to conditional(), so this count limits how deep they can nest on
        // the call stack.
        if (++m_depth > 100) {
            m_ok = false;
            return 0;
        }
        long long result = 0;
        if (take("(")) {
            result = conditional();
            if (!take(")"))
                m_ok = false;
        } else if (m_at < m_text.size() && m_text[m_at] == 'n') {
            ++m_at;
            result = m_n;
        } else if (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
            // Stops once result reaches 1,000,000,000, so a literal stays below 10,000,000,000;
            // digits still left then count as a fault further up.
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9' && result < 1'000'000'000)
                result = result * 10 + (m_text[m_at++] - '0');
        } else {
            m_ok = false;
        }
        --m_depth;
        return result;
    }

    std::string_view m_text;
    long long m_n;
    std::size_t m_at = 0;
    int m_depth = 0;
    bool m_ok = true;
};

// "nplurals=3; plural=(n==1 ? 0 : ...);" from the header's line.
void ReadPluralForms(std::string_view header, std::string& rule, unsigned long& count)
{
    // rule and count are set together at the very end or not at all, so each early return leaves
    // the catalog with its defaults.
    const std::size_t line = header.find("Plural-Forms:");
    if (line == std::string_view::npos)
        return;
    std::string_view forms = header.substr(line);
    forms = forms.substr(0, forms.find('\n'));
    const std::size_t counted = forms.find("nplurals=");
    const std::size_t ruled = forms.find("plural=", counted == std::string_view::npos ? 0 : counted + 9);
    if (counted == std::string_view::npos || ruled == std::string_view::npos)
        return;
    unsigned long declared = 0;
    // Stops once declared reaches 100, so the count is at most 999 however many digits follow.
    for (std::size_t i = counted + 9; i < forms.size() && forms[i] >= '0' && forms[i] <= '9' && declared < 100; ++i)
        declared = declared * 10 + static_cast<unsigned long>(forms[i] - '0');
    std::string_view expression = forms.substr(ruled + 7);
    expression = expression.substr(0, expression.find(';'));
    // The trial run with n = 1 turns away expressions that do not parse. One that fails only for
    // other numbers is left to the fallback in pluralForm().
    if (declared == 0 || !EvaluatePluralRule(expression, 1))
        return;
    count = declared;
    rule = std::string(expression);
}

}  // namespace

std::optional<unsigned long> EvaluatePluralRule(std::string_view rule, long long n)
{
    return PluralRule(rule, n).value();
}

std::optional<Catalog> Catalog::read(std::string_view bytes)
{
    if (bytes.size() < 28)
        return std::nullopt;
    const std::uint32_t magic = Word(bytes, 0, false);
    if (magic != kMagic && magic != kMagicSwapped)
        return std::nullopt;
    const bool swapped = magic == kMagicSwapped;
    // 64 bits keep the sums below from wrapping: even the largest 32-bit count times 8 fits with
    // room to spare.
    const std::uint64_t count = Word(bytes, 8, swapped);
    const std::uint64_t originals = Word(bytes, 12, swapped);
    const std::uint64_t translations = Word(bytes, 16, swapped);
    if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size())
        return std::nullopt;
    // Each table entry is two words, the length and then the offset, so entry i starts at table +
    // i * 8.
    const auto text = [&](std::uint64_t table, std::uint64_t i) -> std::optional<std::string_view> {
        const std::uint64_t length = Word(bytes, table + i * 8, swapped);
        const std::uint64_t offset = Word(bytes, table + i * 8 + 4, swapped);
        // msgfmt ends every string with a "\0" beyond its length.
        if (offset + length >= bytes.size())
            return std::nullopt;
        return bytes.substr(offset, length);
    };
    Catalog catalog;
    // The table check above limits count to an eighth of the file's size, so a bad count cannot
    // ask for a huge reserve here.
    catalog.m_entries.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto original = text(originals, i);
        const auto translation = text(translations, i);
        if (!original || !translation)
            return std::nullopt;
        // The entry with the empty original carries the header. It stays out of m_entries, so
        // size() does not count it.
        if (original->empty())
            ReadPluralForms(*translation, catalog.m_pluralRule, catalog.m_pluralCount);
        else
            catalog.m_entries.push_back({*original, *translation});
    }
    // msgfmt writes them sorted; a catalog from elsewhere need not be.
    const auto before = [](const Entry& a, const Entry& b) { return Key(a.original) < Key(b.original); };
    // Entries with equal keys keep their file order in the stable sort, and lookup() returns the
    // first of them.
    if (!std::is_sorted(catalog.m_entries.begin(), catalog.m_entries.end(), before))
        std::stable_sort(catalog.m_entries.begin(), catalog.m_entries.end(), before);
    return catalog;
}

// Returns the whole translation with all its forms; the callers cut out theirs. The context "menu"
// and the msgid "Open" are searched as "menu\x04Open", so a text with a context is never found
// without it.
std::optional<std::string_view> Catalog::lookup(std::string_view context, std::string_view msgid) const
{
    std::string key;
    if (!context.empty()) {
        key.reserve(context.size() + 1 + msgid.size());
        key.append(context).push_back(kContextEnd);
    }
    key.append(msgid);
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                        [](const Entry& entry, const std::string& k) {
                                            return Key(entry.original) < k;
                                        });
    // lower_bound() gives the first key not less than the wanted one, which may be a different
    // key.
    if (found == m_entries.end() || Key(found->original) != key)
        return std::nullopt;
    return found->translation;
}

std::optional<std::string_view> Catalog::find(std::string_view context, std::string_view msgid) const
{
    const auto translation = lookup(context, msgid);
    if (!translation)
        return std::nullopt;
    // A plural text's first form stands for the text alone.
    const std::string_view first = translation->substr(0, translation->find('\0'));
    if (first.empty())
        return std::nullopt;
    return first;
}

std::optional<std::string_view> Catalog::findPlural(std::string_view context, std::string_view msgid, long long n) const
{
    const auto translation = lookup(context, msgid);
    if (!translation)
        return std::nullopt;
    std::string_view forms = *translation;
    // Drops one form per turn: for form 2 of "a\0b\0c" first "a\0" and then "b\0" go, and "c"
    // stays. A translation with fewer forms than the rule asks for counts as missing.
    for (unsigned long form = pluralForm(n); form > 0; --form) {
        const std::size_t end = forms.find('\0');
        if (end == std::string_view::npos)
            return std::nullopt;
        forms.remove_prefix(end + 1);
    }
    forms = forms.substr(0, forms.find('\0'));
    if (forms.empty())
        return std::nullopt;
    return forms;
}

unsigned long Catalog::pluralForm(long long n) const
{
    // A form at or past the declared count is refused like a failed evaluation, and both end at
    // the rule for English below.
    if (!m_pluralRule.empty())
        if (const auto form = EvaluatePluralRule(m_pluralRule, n); form && *form < m_pluralCount)
            return *form;
    return n == 1 ? 0 : 1;
}

}  // namespace kestrelon
