#include "grammar.h"

#include <algorithm>

namespace kestrelon::grammar {

namespace {

char16_t Upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

// One edit apart, letter case aside: a letter more, one less, another one, or two
// next to each other swapped.
bool OneEditApart(TextView written, TextView word)
{
    const std::size_t m = written.size();
    const std::size_t n = word.size();
    if (m + 1 < n || n + 1 < m)
        return false;
    std::size_t i = 0;
    while (i < m && i < n && Upper(written[i]) == word[i])
        ++i;
    const auto same = [&](std::size_t a, std::size_t b) {
        for (; a < m && b < n; ++a, ++b)
            if (Upper(written[a]) != word[b])
                return false;
        return a == m && b == n;
    };
    if (m == n)
        return i < n
            && (same(i + 1, i + 1)
                || (i + 1 < n && Upper(written[i]) == word[i + 1] && Upper(written[i + 1]) == word[i]
                    && same(i + 2, i + 2)));
    return m > n ? same(i + 1, i) : same(i, i + 1);
}

enum class WordMatch { Exact, SmallLetters, LetterOff, None };

// How a written word matches word: exactly, in other letters' case, or a letter
// off (only for words long enough that one letter off makes no other word).
WordMatch MatchWord(TextView written, TextView word, std::size_t shortest)
{
    if (written == word)
        return WordMatch::Exact;
    if (written.size() == word.size()
        && std::equal(written.begin(), written.end(), word.begin(),
                      [](char16_t a, char16_t b) { return Upper(a) == b; }))
        return WordMatch::SmallLetters;
    if (word.size() >= shortest && OneEditApart(written, word))
        return WordMatch::LetterOff;
    return WordMatch::None;
}

// The first index where written differs from word (letter case counting).
std::size_t FirstDifference(TextView written, TextView word)
{
    std::size_t i = 0;
    while (i < written.size() && i < word.size() && written[i] == word[i])
        ++i;
    return i;
}

// A difference to report, in the order an author reads the line.
class LookAlikeBuilder {
public:
    explicit LookAlikeBuilder(Keyword keyword) : m_keyword(keyword) {}
    void note(LookAlike::Difference difference, std::size_t index, const OddCharacter* odd = nullptr)
    {
        if (!m_found)
            m_found = LookAlike{m_keyword, difference, index, {}, {}, 0, odd};
    }
    // The word written at index of line, against the word meant.
    void word(WordMatch match, TextView line, std::size_t index, std::size_t length, TextView meant)
    {
        if (m_found || (match != WordMatch::SmallLetters && match != WordMatch::LetterOff))
            return;
        const TextView written = line.substr(index, length);
        m_found = LookAlike{m_keyword,
                            match == WordMatch::SmallLetters ? LookAlike::Difference::SmallLetters
                                                             : LookAlike::Difference::LetterOff,
                            index + FirstDifference(written, meant),
                            written,
                            meant,
                            index,
                            nullptr};
    }
    // A blank-like character at index: a blank, or an odd character; blankBelongs
    // when a blank is what belongs there.
    void blank(TextView line, std::size_t index, LookAlike::Difference ifBlank, bool blankBelongs = false)
    {
        if (line[index] == u' ') {
            note(ifBlank, index);
        } else {
            note(LookAlike::Difference::Character, index, OddCharacterOf(line[index]));
            m_found->blankBelongs = blankBelongs && m_found->index == index;
        }
    }
    std::optional<LookAlike> found() const { return m_found; }

private:
    Keyword m_keyword;
    TextView m_word;
    std::optional<LookAlike> m_found;
};

}  // namespace

Text LookAlikeKey(TextView value)
{
    Text out;
    out.reserve(value.size());
    for (const char16_t c : value) {
        const OddCharacter* odd = OddCharacterOf(c);
        if (odd && ShowsAsNothing(*odd))
            continue;
        out += odd && ShowsAsBlank(*odd) ? u' ' : c;
    }
    const auto first = out.find_first_not_of(u' ');
    if (first == Text::npos)
        return {};
    return out.substr(first, out.find_last_not_of(u' ') - first + 1);
}

// What a line that the reader did not take as a keyword looks like: the keyword it
// resembles and how it differs. Nothing when it resembles none, or when it is the
// keyword exactly (a line passed over for its place, not for its spelling).
std::optional<LookAlike> LookAlikeKeyword(TextView line)
{
    using Difference = LookAlike::Difference;
    using Then = KeywordSpelling::Then;

    std::size_t start = 0;
    while (start < line.size() && IsBlankLike(line[start]))
        ++start;
    std::size_t pos = start;
    while (pos < line.size() && IsAsciiLetter(line[pos]))
        ++pos;
    const TextView word = line.substr(start, pos - start);
    if (word.empty())
        return std::nullopt;
    for (const KeywordSpelling& spelling : kKeywords) {
        const WordMatch match = MatchWord(word, spelling.word, 6);
        if (match == WordMatch::None)
            continue;
        LookAlikeBuilder found(spelling.keyword);
        if (start > 0)
            found.blank(line, 0, Difference::BlankBefore);
        found.word(match, line, start, word.size(), spelling.word);
        // What follows the word: blank-like characters, then the next one.
        std::size_t at = pos;
        while (at < line.size() && IsBlankLike(line[at]))
            ++at;
        const bool blanks = at > pos;
        const char16_t next = at < line.size() ? line[at] : u'\0';
        const bool end = at == line.size();
        switch (spelling.then) {
        case Then::Equals:
            if (next != u'=' && next != u':')
                continue;
            if (blanks)
                found.blank(line, pos, Difference::BlankInside);
            if (next == u':')
                found.note(Difference::Colon, at);
            if (spelling.keyword == Keyword::Magic) {
                std::size_t v = at + 1;
                while (v < line.size() && IsBlankLike(line[v]))
                    ++v;
                if (v > at + 1)
                    found.blank(line, at + 1, Difference::BlankInside);
                std::size_t vEnd = v;
                while (vEnd < line.size() && !IsBlankLike(line[vEnd]))
                    ++vEnd;
                const TextView version = line.substr(v, vEnd - v);
                const WordMatch versionMatch = MatchWord(version, kMagicVersion, 5);
                if (versionMatch == WordMatch::None)
                    continue;
                found.word(versionMatch, line, v, version.size(), kMagicVersion);
            }
            break;
        case Then::Blank:
            if (next == u':' || next == u'=')
                found.note(Difference::Colon, at);
            else if (!blanks || end)
                continue;
            else if (line[pos] != u' ')
                found.blank(line, pos, Difference::BlankInside, true);
            break;
        case Then::Nothing:
        case Then::Any:
            if (!end && next != u':')
                continue;
            if (next == u':')
                found.note(Difference::Colon, at);
            if (blanks)
                found.blank(line, pos, Difference::BlankAtEnd);
            break;
        case Then::Number:
            if (next == u':')
                found.note(Difference::Colon, at);
            else if (next < u'0' || next > u'9')
                continue;
            else if (!blanks)
                found.note(Difference::NoBlank, at);
            else if (line[pos] != u' ')
                found.blank(line, pos, Difference::BlankInside, true);
            break;
        }
        return found.found();
    }
    return std::nullopt;
}

// How a DATA= line's value (which starts at valueIndex of its line) differs from
// OBJECT, when it looks like it.
std::optional<LookAlike> LookAlikeObjectTable(TextView value, std::size_t valueIndex)
{
    using Difference = LookAlike::Difference;

    std::size_t start = 0;
    while (start < value.size() && IsBlankLike(value[start]))
        ++start;
    std::size_t end = start;
    while (end < value.size() && IsAsciiLetter(value[end]))
        ++end;
    std::size_t rest = end;
    while (rest < value.size() && IsBlankLike(value[rest]))
        ++rest;
    const TextView word = value.substr(start, end - start);
    const WordMatch match = MatchWord(word, kObjectTable, 6);
    if (match == WordMatch::None || rest != value.size())
        return std::nullopt;
    LookAlikeBuilder found(Keyword::Data);
    if (start > 0)
        found.blank(value, 0, Difference::BlankInside);
    found.word(match, value, start, word.size(), kObjectTable);
    if (end < value.size())
        found.blank(value, end, Difference::BlankAtEnd);
    auto result = found.found();
    if (result) {
        result->index += valueIndex;
        result->writtenIndex += valueIndex;
    }
    return result;
}

// A line meant as DATA=OBJECT that the reader does not take for one, and how it
// differs: a DATA= line whose value looks like OBJECT, or a line that looks like
// DATA= with OBJECT, or what looks like it, after it.
std::optional<LookAlike> LookAlikeDataObject(TextView line)
{
    if (line.starts_with(kDataKey))
        return LookAlikeObjectTable(line.substr(kDataKey.size()), kDataKey.size());
    const auto lookAlike = LookAlikeKeyword(line);
    if (!lookAlike || lookAlike->keyword != Keyword::Data)
        return std::nullopt;
    const auto joiner = line.find_first_of(u"=:");
    const TextView value = line.substr(joiner + 1);
    if (value != kObjectTable && !LookAlikeObjectTable(value, joiner + 1))
        return std::nullopt;
    return lookAlike;
}

}  // namespace kestrelon::grammar
