#include "quizcheck.h"

#include "fields.h"
#include "grammar.h"
#include "numbers.h"
#include "placeholders.h"
#include "quiz.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace kestrelon {

namespace {

using grammar::LookAlike;

using grammar::IsAsciiLetter;

Text Number(std::size_t value) { return DecimalText(static_cast<long long>(value)); }

// Text of the file shown in a finding, cut as Quoted cuts it.
Text Cut(TextView text)
{
    const Text quoted = Quoted(text);
    return quoted.substr(1, quoted.size() - 2);
}

Text Plural(std::size_t count, const char16_t* one, const char16_t* many)
{
    return Number(count) + u' ' + (count == 1 ? one : many);
}

bool IsWide(char16_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xD800 && c <= 0xDBFF);
}

// Width in average glyphs; a pair beyond the Basic Multilingual Plane counts once.
int Width(TextView text)
{
    int width = 0;
    for (const char16_t c : text)
        if (c < 0xDC00 || c > 0xDFFF)
            width += IsWide(c) ? 2 : 1;
    return width;
}

// How many lines of `width` glyphs the text takes when wrapped at blanks.
int WrappedLines(TextView text, int width)
{
    int lines = 1;
    int used = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find(u' ', pos);
        if (end == TextView::npos)
            end = text.size();
        const int word = Width(text.substr(pos, end - pos));
        if (used > 0 && used + 1 + word > width) {
            ++lines;
            used = 0;
        }
        used += (used > 0 ? 1 : 0) + word;
        while (used > width) {  // a word longer than the line breaks anywhere
            ++lines;
            used -= width;
        }
        pos = end + 1;
    }
    return lines;
}

// The first odd character of text (see grammar::kOddCharacters) and where.
struct OddAt {
    const grammar::OddCharacter* odd = nullptr;
    std::size_t index = 0;
};
OddAt FirstOdd(TextView text, bool blankLikeOnly = false)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (const grammar::OddCharacter* odd = grammar::OddCharacterOf(text[i]))
            if (!blankLikeOnly || grammar::IsBlankLike(text[i]))
                return {odd, i};
    return {};
}

// "column 9 holds a no-break space (U+00A0), where a blank belongs"
Text OddWords(TextView line, const OddAt& at)
{
    Text words = u"column " + Number(grammar::ColumnOf(line, at.index)) + u" holds " + Text(at.odd->name);
    if (!at.odd->meant.empty())
        words += u", where " + Text(at.odd->meant) + u" belongs";
    return words;
}

TextView TrimBlanks(TextView text)
{
    const auto first = text.find_first_not_of(u' ');
    return first == TextView::npos ? TextView() : text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// Which findings are shown: at most kMaxFindingsOfAKind of each check, and for a
// check with more, one line at the first one left out that says how many.
class Findings {
public:
    void add(Check check, std::size_t line, Text text, Finding::Kind kind = Finding::Kind::Warning)
    {
        Tally& tally = m_tallies[check];
        if (tally.shown < kMaxFindingsOfAKind) {
            if (tally.shown++ == 0)
                tally.firstLine = line;
            m_findings.push_back({kind, line, std::move(text), check});
        } else if (tally.more++ == 0) {
            tally.firstMoreLine = line;
        }
    }

    // Counts a finding of check on line when its kind is full already, so that the
    // caller need not make its text; false when it is still to be made.
    bool counted(Check check, std::size_t line)
    {
        Tally& tally = m_tallies[check];
        if (tally.shown < kMaxFindingsOfAKind)
            return false;
        if (tally.more++ == 0)
            tally.firstMoreLine = line;
        return true;
    }

    // Findings of a check that were counted but not made: they are among those not
    // shown.
    void more(Check check, std::size_t count) { m_tallies[check].more += count; }

    std::vector<Finding> take()
    {
        for (const auto& [check, tally] : m_tallies)
            if (tally.more > 0)
                m_findings.push_back(
                    {Finding::Kind::Warning, tally.firstMoreLine,
                     Number(tally.more) + u" more " + (tally.more == 1 ? u"warning" : u"warnings")
                         + u" like the one on line " + Number(tally.firstLine) + u", from this line on, "
                         + (tally.more == 1 ? u"is" : u"are") + u" not shown: the checker shows the first "
                         + Number(kMaxFindingsOfAKind) + u" of a kind",
                     Check::More});
        std::stable_sort(m_findings.begin(), m_findings.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        return std::move(m_findings);
    }

private:
    struct Tally {
        std::size_t shown = 0;
        std::size_t more = 0;
        std::size_t firstLine = 0;
        std::size_t firstMoreLine = 0;
    };
    std::vector<Finding> m_findings;
    std::map<Check, Tally> m_tallies;
};

// The different values of a column, or the subjects, as the file's bytes: an open
// table of indices into the entries, doubled when half full, so that it grows with
// the different values rather than the lines, and a hash of eight bytes a step.
template <class Value>
class ByteTable {
public:
    struct Entry {
        std::uint64_t hash;
        std::string_view key;
        Value value;
    };

    // The entry of key, made with value when there is none; true when it was made.
    std::pair<Entry*, bool> try_emplace(std::string_view key, Value value)
    {
        if ((m_entries.size() + 1) * 2 > m_slots.size())
            grow();
        const std::uint64_t hash = Hash(key);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t index = m_slots[slot];
            if (index == 0) {
                m_entries.push_back({hash, key, std::move(value)});
                m_slots[slot] = static_cast<std::uint32_t>(m_entries.size());
                return {&m_entries.back(), true};
            }
            Entry& entry = m_entries[index - 1];
            if (entry.hash == hash && entry.key == key)
                return {&entry, false};
        }
    }
    std::size_t size() const { return m_entries.size(); }

private:
    static std::uint64_t Hash(std::string_view bytes)
    {
        std::uint64_t hash = 0x9E3779B97F4A7C15u ^ bytes.size();
        std::size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
            hash ^= hash >> 32;
        }
        std::uint64_t tail = 0;
        if (i < bytes.size())
            std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
        hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53u;
        return hash ^ (hash >> 29);
    }
    void grow()
    {
        std::vector<std::uint32_t> slots(std::max<std::size_t>(16, m_slots.size() * 2), 0);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t e = 0; e < m_entries.size(); ++e) {
            std::size_t slot = m_entries[e].hash & mask;
            while (slots[slot] != 0)
                slot = (slot + 1) & mask;
            slots[slot] = static_cast<std::uint32_t>(e + 1);
        }
        m_slots = std::move(slots);
    }

    std::vector<std::uint32_t> m_slots;  // 0: empty; else an entry's index + 1
    std::vector<Entry> m_entries;
};

// Looks over the reader's shoulder, line by line, and then over the quiz it made:
// the header lines as they are read, the data lines from the quiz, the question
// lines as the question section reads them.
class Checker : public LoadObserver {
public:
    explicit Checker(const TextRoom& room) : m_room(room) {}

    void line(std::size_t number, LineRole role, const Text& text) override;
    void dataLine(std::size_t number, std::string_view, TextEncoding) override;

    // The header has been read into quiz: what needs the whole header, and the data.
    void headerRead(const Quiz& quiz, const StrayBytes& strays, FileEncoding encoding);
    // A block of the question section has been read, asked as questions start to
    // finish.
    void blockRead(std::int16_t start, std::int16_t finish);
    // Whether the checker still wants lines of the question section.
    bool wantsMore() const { return !m_questionsDone; }
    void questionsRead();

    std::vector<Finding> take() { return m_findings.take(); }

    // For the preview.
    std::size_t firstDataLine() const { return m_tables.empty() ? 0 : m_tables.back().firstLine; }
    const std::vector<std::size_t>& distinctValues() const { return m_distinct; }

private:
    void warn(Check check, std::size_t line, Text text) { m_findings.add(check, line, std::move(text)); }
    // Whether a finding is still to be told, with its text; one past its kind's cap
    // is only counted.
    bool tell(Check check, std::size_t line) { return !m_findings.counted(check, line); }
    bool categoriesLost() const { return m_delimiterIsCause && m_quiz && m_quiz->header().categoryCount == 0; }

    // The header, as it is read.
    void headerLine(std::size_t number, LineRole role, const Text& text);
    void delimiterLine(std::size_t number, const Text& text);
    void noneOfAbove(std::size_t number, const Text& text);
    void defaultLine(std::size_t number, const Text& text);
    void dataKeyLine(std::size_t number, const Text& text);
    void ignoredLine(std::size_t number, const Text& text);
    void answerDefault(std::size_t number, const Text& text);
    void categoryNumber(std::size_t number, const Text& text, bool inAnswerBlock);
    void endDataRun();

    // Templates, wherever they stand.
    void placeholders(std::size_t number, TextView text, bool question);

    // The data lines, from the quiz.
    void delimiterCause(const Quiz& quiz);
    void dataLines(const Quiz& quiz);
    // plain: the line holds nothing but ASCII and no tab.
    void sameValues(const Quiz& quiz, std::size_t i, int column, std::string_view bytes, bool plain);
    void sameSubject(const Quiz& quiz, std::size_t i, std::string_view subject, bool plain);
    void strayBytes(const StrayBytes& strays, FileEncoding encoding);
    void defaultCategory();

    // The question section, as it is read.
    void questionSectionLine(std::size_t number, LineRole role, const Text& text);
    void questionLine(std::size_t number, const Text& text);
    void questionFits(std::size_t number, TextView templ, std::int16_t questionNumber, int category);
    const Text& longest(int column);

    // The file's line of data line i of the quiz.
    std::size_t lineOf(std::size_t i) const { return m_tables.back().firstLine + i; }
    // The key under which a value counts as the same as another that looks alike.
    std::string_view key(std::string_view bytes, bool plain);

    const TextRoom& m_room;
    Findings m_findings;
    const Quiz* m_quiz = nullptr;
    TextEncoding m_encoding = TextEncoding::Windows1252;

    // The header as read so far.
    Text m_delimiter;  // the delimiter in force
    std::size_t m_delimiterLine = 0;
    Text m_delimiterText;
    // A blank in the delimiter, held back: the finding on the delimiter found in no
    // data line says it, when it is about the same line.
    std::optional<Finding> m_delimiterBlank;
    bool m_delimiterSeen = false;
    bool m_dataSeen = false;
    bool m_answerSeen = false;
    std::size_t m_defaultLine = 0;
    Text m_defaultText;
    struct Table {
        std::size_t keyLine;    // the DATA=OBJECT line
        std::size_t firstLine;  // the first data line
        std::size_t lines = 0;
        std::size_t endLine = 0;  // the empty line after the data lines
    };
    std::vector<Table> m_tables;  // the DATA=OBJECT blocks in the file's order
    bool m_inTable = false;
    std::size_t m_fieldNamesLine = 0;
    // The lines after the empty line that ended a data block, while they look like
    // data lines.
    std::size_t m_dataEnd = 0;
    std::size_t m_dataRunLast = 0;
    // ANSWER blocks above the first data block: their first and last lines.
    std::vector<std::pair<std::size_t, std::size_t>> m_earlyAnswers;
    // CATEGORY lines of ANSWER blocks, checked once the categories are known.
    std::vector<std::pair<std::size_t, std::int16_t>> m_answerCategories;
    // CATEGORY lines that an ANSWER block left behind when its default line only
    // looked like a CATEGORY line: that finding says it.
    bool m_afterLookAlikeDefault = false;

    // What the data tells.
    bool m_delimiterIsCause = false;  // the one finding that explains the rest
    std::vector<std::size_t> m_distinct;  // by category
    std::array<std::optional<Text>, grammar::kMaxCategories + 1> m_longest;  // by column
    std::deque<std::string> m_keys;  // keys that are not a value's own bytes
    // By category: each value's key, with the first value and data line under it.
    std::vector<ByteTable<std::pair<std::string_view, std::size_t>>> m_looks;
    // Values that look like the first value of their key, by column: each a different value too.
    std::set<std::pair<int, std::string_view>> m_variants;
    ByteTable<std::size_t> m_subjects;  // key: the first data line

    // The question section.
    std::int16_t m_questionNumber = 0;
    std::size_t m_questionLine = 0;  // the question line of the block just read
    std::size_t m_asked = 0;         // questions asked in a pass so far
    bool m_pastDataTold = false;
    bool m_questionLookAlike = false;  // the block's question line looks like another line
    bool m_scores = false;
    bool m_scoresLookAlike = false;
    std::size_t m_emptyLine = 0;
    std::size_t m_lastLine = 0;
    bool m_questionsDone = false;
};

void Checker::line(std::size_t number, LineRole role, const Text& text)
{
    if (InQuestionSection(role))
        questionSectionLine(number, role, text);
    else
        headerLine(number, role, text);
}

void Checker::dataLine(std::size_t number, std::string_view, TextEncoding)
{
    // Data lines are checked from the quiz once it is read; here only counted.
    if (m_inTable && !m_tables.empty()) {
        if (m_tables.back().lines++ == 0)
            m_tables.back().firstLine = number;
    }
    endDataRun();
    m_afterLookAlikeDefault = false;
}

void Checker::headerLine(std::size_t number, LineRole role, const Text& text)
{
    if (role != LineRole::Ignored) {
        endDataRun();
        if (role != LineRole::AnswerDefault)
            m_afterLookAlikeDefault = false;
    }
    switch (role) {
    case LineRole::Delimiter:
        delimiterLine(number, text);
        break;
    case LineRole::NoneOfAbove:
        noneOfAbove(number, text);
        break;
    case LineRole::Default:
        defaultLine(number, text);
        break;
    case LineRole::Data:
        dataKeyLine(number, text);
        break;
    case LineRole::FieldNames:
        if (m_inTable)
            m_fieldNamesLine = number;
        break;
    case LineRole::DataEnd:
        if (m_inTable)
            m_tables.back().endLine = number;
        m_inTable = false;
        m_dataEnd = number;
        m_dataRunLast = 0;
        break;
    case LineRole::Answer:
        m_answerSeen = true;
        if (!m_dataSeen)
            m_earlyAnswers.push_back({number, number});
        break;
    case LineRole::AnswerCategory:
        categoryNumber(number, text, true);
        placeholders(number, grammar::ParseCategoryLine(text).text, false);
        break;
    case LineRole::AnswerDefault:
        if (!m_dataSeen && !m_earlyAnswers.empty())
            m_earlyAnswers.back().second = number;
        answerDefault(number, text);
        break;
    case LineRole::Ignored:
        ignoredLine(number, text);
        break;
    case LineRole::Questions:
        if (!m_answerSeen)
            warn(Check::NoAnswerBlock, number,
                 u"the file has no ANSWER block above QUESTIONS: wrong answers are explained with an empty box; add "
                 u"ANSWER and a default explanation line");
        break;
    default:
        break;
    }
}

void Checker::delimiterLine(std::size_t number, const Text& text)
{
    m_delimiterSeen = true;
    m_delimiter = grammar::DelimiterValue(text);
    m_delimiterLine = number;
    m_delimiterText = text;
    if (m_delimiterBlank)
        m_findings.add(Check::DelimiterBlank, m_delimiterBlank->line, std::move(m_delimiterBlank->text));
    m_delimiterBlank.reset();
    if (m_delimiter.size() > 1 && (m_delimiter.back() == u' ' || m_delimiter.front() == u' '))
        m_delimiterBlank = Finding{Finding::Kind::Warning, number,
                                   Quoted(text) + u" has a blank in its delimiter " + Quoted(m_delimiter)
                                       + u": fields are split only where the whole delimiter stands; remove the blank",
                                   Check::DelimiterBlank};
}

void Checker::noneOfAbove(std::size_t number, const Text& text)
{
    const TextView value = grammar::From(text, grammar::kNoneOfAboveKey.size() + 1);
    if (value.empty() || value.starts_with(grammar::kNoneOfAboveOn))
        return;
    std::size_t start = 0;
    while (start < value.size() && grammar::IsBlankLike(value[start]))
        ++start;
    Text word;
    for (std::size_t i = start; i < value.size() && !grammar::IsBlankLike(value[i]); ++i)
        word += value[i] >= u'A' && value[i] <= u'Z' ? static_cast<char16_t>(value[i] + 32) : value[i];
    static const std::unordered_set<Text> kOff = {u"n", u"no", u"non", u"nein", u"false", u"off", u"0"};
    static const std::unordered_set<Text> kOn = {u"y", u"yes", u"true", u"on", u"1", u"oui", u"ja", u"si", u"s\u00ED",
                                                 u"j"};
    if (start == 0 && kOff.contains(word))
        return;
    Text where;
    if (value[0] == u' ')
        where = u" (a blank stands after the =)";
    else if (start > 0)
        where = u" (" + OddWords(text, {grammar::OddCharacterOf(value[0]), grammar::kNoneOfAboveKey.size()}) + u")";
    if (kOn.contains(word) || word.starts_with(u'y'))
        warn(Check::NoneOfAboveMeaningless, number,
             Quoted(text) + u" leaves None of the above off" + where
                 + u": only a capital Y right after the = switches it on; write NONEOFABOVE=Y");
    else if (start > 0 && kOff.contains(word))
        return;
    else
        warn(Check::NoneOfAboveMeaningless, number,
             Quoted(text) + u" means nothing, and None of the above stays off" + where
                 + u": write NONEOFABOVE=Y to switch it on, or NONEOFABOVE=N to leave it off");
}

void Checker::defaultLine(std::size_t number, const Text& text)
{
    m_defaultLine = number;
    m_defaultText = text;
    const TextView value = grammar::From(text, grammar::kDefaultKey.size() + 1);
    if (!value.empty() && (value.back() == u' ' || value.front() == u' '))
        warn(Check::DefaultBlank, number,
             Quoted(text) + u" has a blank around its name: the name must match a category exactly; remove the blank");
}

void Checker::dataKeyLine(std::size_t number, const Text& text)
{
    const TextView value = TextView(text).substr(grammar::kDataKey.size());
    if (value == grammar::kObjectTable) {
        if (!m_tables.empty())
            warn(Check::SecondDataTable, number,
                 u"a second DATA=OBJECT table replaces the one on line " + Number(m_tables.back().keyLine) + u": its "
                     + Plural(m_tables.back().lines, u"data line is", u"data lines are")
                     + u" never asked; join the two tables into one");
        m_tables.push_back({number, number + 2, 0, 0});
        m_inTable = true;
        m_dataSeen = true;
        if (!m_delimiterSeen)
            warn(Check::NoDelimiterLine, number,
                 u"no DELIMITER= line above the data block: the title and the category names are empty; add "
                 u"DELIMITER= with your separator above DATA=OBJECT");
        return;
    }
    m_inTable = false;
    if (TrimBlanks(value) == grammar::kObjectTable) {
        warn(Check::DataNotObject, number,
             Quoted(text) + u" is not DATA=OBJECT: this data block is not read; remove the blanks");
        return;
    }
    if (const auto lookAlike = grammar::LookAlikeDataObject(text)) {
        const LookAlikeWords words = DescribeLookAlike(text, *lookAlike);
        warn(Check::DataNotObject, number,
             Quoted(text) + u" is not DATA=OBJECT: it " + words.how + u", so this data block is not read; " + words.fix);
        return;
    }
    warn(Check::DataNotObject, number,
         Quoted(text) + u" is not DATA=OBJECT: the line after it is taken as a title line, and the lines below are "
                        u"read as header lines; write DATA=OBJECT for a table that is asked");
}

void Checker::ignoredLine(std::size_t number, const Text& text)
{
    // Lines right after the empty line that ended the data, while they hold the
    // delimiter, were meant as data.
    if (m_dataEnd != 0) {
        if (!m_delimiter.empty() && text.find(m_delimiter) != Text::npos) {
            m_dataRunLast = number;
            return;
        }
        endDataRun();
    }
    if (text.starts_with(grammar::kDefaultKey)) {
        warn(Check::SecondDefault, number, u"a second DEFAULT= line is ignored: only the first counts; remove this one");
        return;
    }
    if (text.starts_with(grammar::kCategoryLine)) {
        if (!m_afterLookAlikeDefault && tell(Check::CategoryOutsideBlock, number))
            warn(Check::CategoryOutsideBlock, number,
                 Quoted(text) + u" is ignored: a CATEGORY line belongs right below ANSWER, or to a question block "
                                u"below QUESTIONS");
        return;
    }
    m_afterLookAlikeDefault = false;
    if (const auto lookAlike = grammar::LookAlikeKeyword(text)) {
        if (!tell(Check::KeyLookAlike, number))
            return;
        const LookAlikeWords words = DescribeLookAlike(text, *lookAlike);
        const Text keyword = KeywordText(lookAlike->keyword);
        warn(Check::KeyLookAlike, number,
             Quoted(text) + u" is not read as a key: it looks like " + keyword + u" but " + words.how + u"; "
                 + words.fix);
        return;
    }
    // NAME=value with a name the format does not know.
    std::size_t end = 0;
    while (end < text.size() && (IsAsciiLetter(text[end]) || text[end] == u'_'
                                 || (end > 0 && text[end] >= u'0' && text[end] <= u'9')))
        ++end;
    if (end >= 3 && end < text.size() && text[end] == u'=' && tell(Check::UnknownKey, number))
        warn(Check::UnknownKey, number,
             Quoted(text) + u" is not read as a key: the quiz knows no key " + Cut(TextView(text).substr(0, end + 1))
                 + u" (the keys are DELIMITER=, NONEOFABOVE=, DEFAULT=, SECTION, DATA=, ANSWER and QUESTIONS); "
                   u"remove the line, or start it with ' to keep it as a note");
}

void Checker::endDataRun()
{
    if (m_dataEnd == 0)
        return;
    if (m_dataRunLast != 0) {
        const std::size_t first = m_dataEnd + 1;
        const Text which = first == m_dataRunLast
                               ? u"line " + Number(first) + u" after it looks like a data line and is"
                               : u"lines " + Number(first) + u" to " + Number(m_dataRunLast)
                                     + u" after it look like data lines and are";
        warn(Check::BlankInsideData, m_dataEnd,
             u"the data ends at this empty line, but " + which + u" never asked; remove the empty line");
    }
    m_dataEnd = 0;
    m_dataRunLast = 0;
}

void Checker::answerDefault(std::size_t number, const Text& text)
{
    if (text.empty()) {
        warn(Check::AnswerEmptyDefault, number,
             u"the ANSWER block ends at an empty line: categories without a CATEGORY line get no explanation; put "
             u"the default explanation here");
        return;
    }
    if (const auto lookAlike = grammar::LookAlikeKeyword(text);
        lookAlike && lookAlike->keyword == grammar::Keyword::Category) {
        const LookAlikeWords words = DescribeLookAlike(text, *lookAlike);
        warn(Check::AnswerDefaultLookAlike, number,
             Quoted(text) + u" is not read as a CATEGORY line: it " + words.how
                 + u", so it ends the ANSWER block as the explanation of every category, and the CATEGORY lines "
                   u"after it are ignored; "
                 + words.fix);
        m_afterLookAlikeDefault = true;
        return;
    }
    placeholders(number, text, false);
}

void Checker::categoryNumber(std::size_t number, const Text& text, bool inAnswerBlock)
{
    const auto category = grammar::ParseCategoryLine(text).number;
    if (!category) {
        // What is odd about the line belongs to what is wrong, before the fix.
        Text words = u"the category number in " + Quoted(text) + u" cannot be read";
        if (const OddAt odd = FirstOdd(TextView(text).substr(0, std::min<std::size_t>(text.size(), 12)));
            odd.odd && odd.index >= 8)
            words += u" (" + OddWords(text, odd) + u")";
        warn(Check::CategoryUnreadable, number,
             words + u": write it right after CATEGORY and a blank, as in CATEGORY 3");
    } else if (*category < 0 || *category > grammar::kMaxCategoryNumber) {
        warn(Check::CategoryOutOfRange, number,
             u"category " + DecimalText(*category) + u" is out of range: categories are numbered 1 to "
                 + Number(grammar::kMaxCategories));
    } else if (inAnswerBlock) {
        m_answerCategories.emplace_back(number, *category);
    } else if (*category == 0 || *category > m_quiz->header().categoryCount) {
        if (!categoriesLost())
            warn(Check::CategoryUnnamed, number,
                 u"category " + DecimalText(*category) + u" has no name in the header: this line is never used");
    }
}

void Checker::placeholders(std::size_t number, TextView text, bool question)
{
    // One pass: the last opening bracket of each kind, and the tag up to its closer.
    std::array<std::size_t, 4> open;
    open.fill(TextView::npos);
    constexpr std::u16string_view kOpen = u"[{(<";
    constexpr std::u16string_view kClose = u"]})>";
    bool answerTold = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const auto kind = kOpen.find(text[i]); kind != TextView::npos) {
            open[kind] = i;
            continue;
        }
        const auto kind = kClose.find(text[i]);
        if (kind == TextView::npos || open[kind] == TextView::npos)
            continue;
        const TextView tag = text.substr(open[kind] + 1, i - open[kind] - 1);
        const TextView written = text.substr(open[kind], i - open[kind] + 1);
        open[kind] = TextView::npos;
        Text trimmed;
        for (const char16_t c : tag)
            if (c != u' ')
                trimmed += c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
        const auto meant = tag.size() <= 7 ? grammar::PlaceholderOf(trimmed) : std::nullopt;
        if (kind == 0) {
            if (const auto placeholder = grammar::PlaceholderOf(tag)) {
                if (question && *placeholder == grammar::Placeholder::Answer && !answerTold) {
                    answerTold = true;
                    warn(Check::AnswerInQuestion, number,
                         u"the question holds [ANS], the right answer, and so gives it away: take [ANS] out of the "
                         u"question (it belongs in the explanations of the ANSWER block)");
                }
            } else if (meant) {
                warn(Check::PlaceholderCase, number,
                     Quoted(written) + u" is shown as written: a placeholder is written in capitals with no blanks; "
                                       u"write ["
                         + trimmed + u"]");
            } else if (tag.find(u'[') == TextView::npos) {
                warn(Check::PlaceholderUnknown, number,
                     u"unknown placeholder " + (tag.size() > 40 ? Quoted(written) : Cut(written))
                         + u": use [OBJ], [CAT] or [ANS], in capitals");
            }
        } else if (meant) {
            warn(Check::PlaceholderBrackets, number,
                 Quoted(written) + u" is shown as written: a placeholder stands in square brackets; write ["
                     + trimmed + u"]");
        }
    }
}

void Checker::headerRead(const Quiz& quiz, const StrayBytes& strays, FileEncoding encoding)
{
    m_quiz = &quiz;
    m_encoding = quiz.encoding();
    endDataRun();
    strayBytes(strays, encoding);
    delimiterCause(quiz);
    if (m_delimiterBlank)
        m_findings.add(Check::DelimiterBlank, m_delimiterBlank->line, std::move(m_delimiterBlank->text));
    m_delimiterBlank.reset();
    const int categories = quiz.header().categoryCount;
    for (const auto& [number, category] : m_answerCategories)
        if ((category == 0 || category > categories) && !categoriesLost())
            warn(Check::CategoryUnnamed, number,
                 u"category " + DecimalText(category) + u" has no name in the header: this line is never used");
    m_answerCategories = {};
    for (const auto& [first, last] : m_earlyAnswers)
        warn(Check::AnswerBeforeData, first,
             u"the ANSWER block (lines " + Number(first) + u" to " + Number(last)
                 + u") stands above the data block, whose categories it explains: move it below line "
                 + Number(m_tables.back().endLine) + u", the empty line that ends the data");
    defaultCategory();
    dataLines(quiz);
}

void Checker::strayBytes(const StrayBytes& strays, FileEncoding encoding)
{
    const bool utf16 = encoding == FileEncoding::Utf16LittleEndian || encoding == FileEncoding::Utf16BigEndian;
    for (const StrayLine& stray : strays.first) {
        if (utf16)
            warn(Check::StrayBytes, stray.line,
                 u"this line holds " + Plural(stray.count, u"character", u"characters")
                     + u" that UTF-16 cannot hold (half of a pair, or a byte left over), shown as \uFFFD (from column "
                     + Number(stray.column) + u"): type " + (stray.count == 1 ? u"it" : u"them") + u" again");
        else
            warn(Check::StrayBytes, stray.line,
                 u"this line holds " + Plural(stray.count, u"byte", u"bytes") + u" that "
                     + (stray.count == 1 ? u"is" : u"are") + u" not UTF-8, shown as \uFFFD (from column "
                     + Number(stray.column)
                     + u"): the line was likely pasted from a file in another encoding, such as Windows-1252 "
                       u"(\"ANSI\"); type its letters again");
    }
    if (strays.lines > strays.first.size())
        m_findings.more(Check::StrayBytes, strays.lines - strays.first.size());
}

void Checker::delimiterCause(const Quiz& quiz)
{
    if (quiz.delimiter().empty()) {
        // Without a DELIMITER= line the finding on the DATA=OBJECT line says it.
        if (m_delimiterSeen)
            warn(Check::DelimiterEmpty, m_delimiterLine,
                 Quoted(m_delimiterText)
                     + u" names no delimiter: every field is then empty, no category has a name, and every answer is "
                       u"scored right; write the character that separates the fields after DELIMITER=, as in "
                       u"DELIMITER=;");
        m_delimiterIsCause = true;
        return;
    }
    const LineTable& lines = quiz.dataLines();
    const std::string_view delimiter = quiz.delimiterBytes();
    if (!delimiter.empty())
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(delimiter) != std::string_view::npos)
                return;
    // No data line is split: which character do most of them hold instead?
    constexpr std::u16string_view kCandidates = u";,|\t:/\\#~^*+=&%$@-_";
    std::array<std::size_t, 128> holding{};
    std::array<std::size_t, 128> seenOn{};
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (const char c : lines[i]) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 128 && seenOn[byte] != i + 1) {
                seenOn[byte] = i + 1;
                ++holding[byte];
            }
        }
    char16_t best = 0;
    for (const char16_t c : kCandidates)
        if (holding[c] > (best ? holding[best] : 0))
            best = c;
    const Text& value = quiz.delimiter();
    Text text = value.size() > 1 && (value.front() == u' ' || value.back() == u' ')
                    ? Quoted(m_delimiterText) + u" has a blank in its delimiter " + Quoted(value)
                          + u", and no data line holds it"
                    : Quoted(m_delimiterText) + u": no data line holds its delimiter " + Quoted(value);
    text += u", so no line is split, no value is read and every answer is empty";
    const std::size_t valueAt = grammar::kDelimiterKey.size();
    if (const OddAt odd = FirstOdd(TextView(m_delimiterText).substr(std::min(valueAt, m_delimiterText.size()))); odd.odd)
        text += u" (" + OddWords(m_delimiterText, {odd.odd, valueAt + odd.index}) + u")";
    if (best != 0 && holding[best] * 2 > lines.size())
        text += u"; most data lines hold " + (best == u'\t' ? Text(u"a tab") : Quoted(Text(1, best))) + u" ("
              + Number(holding[best]) + u" of " + Number(lines.size()) + u"): write "
              + (best == u'\t' ? Text(u"DELIMITER= and a tab") : u"DELIMITER=" + Text(1, best));
    else
        text += u"; write the character that separates the fields after DELIMITER=";
    warn(Check::DelimiterNotFound, m_delimiterLine, std::move(text));
    if (m_delimiterBlank && m_delimiterBlank->line == m_delimiterLine)
        m_delimiterBlank.reset();
    m_delimiterIsCause = true;
}

std::string_view Checker::key(std::string_view bytes, bool plain)
{
    if (plain && !bytes.ends_with(' '))
        return bytes;
    std::string normalized = ToUtf8(grammar::LookAlikeKey(Decode(bytes, m_encoding)));
    if (normalized == bytes)
        return bytes;
    return m_keys.emplace_back(std::move(normalized));
}

void Checker::dataLines(const Quiz& quiz)
{
    const QuizHeader& header = quiz.header();
    const auto categories = static_cast<std::size_t>(header.categoryCount);
    const std::string_view delimiter = quiz.delimiterBytes();
    const std::string emptyField = std::string(delimiter) + ' ';
    m_looks.assign(categories, {});
    m_variants.clear();
    m_subjects = {};
    std::array<int, grammar::kMaxCategories + 1> longestWidth{};
    std::vector<std::string_view> fields;
    for (std::size_t i = 0; i < quiz.lineCount(); ++i) {
        const std::size_t number = lineOf(i);
        const std::string_view line = quiz.dataLines()[i];
        if (line.starts_with('\'')) {
            if (tell(Check::CommentInData, number))
                warn(Check::CommentInData, number,
                 u"a ' line inside the data is a data line, not a comment: move the note above KESTRELON=VER10");
            continue;
        }
        const std::size_t held = quiz.values(i, categories + 1, fields);
        if (!m_delimiterIsCause) {
            // The first field is the subject; the categories' values follow it.
            const std::size_t given = held - 1;
            if (given < categories) {
                if (tell(Check::FewerValues, number))
                    warn(Check::FewerValues, number,
                     u"this data line has " + Plural(given, u"value", u"values") + u" after its subject, the header names "
                         + Plural(categories, u"category", u"categories")
                         + u": the missing values show as empty options; add them");
            } else if (given > categories) {
                const std::string_view extra = quiz.fieldsFrom(i, static_cast<int>(categories) + 2);
                if (extra.find_first_not_of(emptyField) != std::string_view::npos && tell(Check::MoreValues, number))
                    warn(Check::MoreValues, number,
                         u"this data line has " + Number(given) + u" values after its subject, the header names "
                             + Plural(categories, u"category", u"categories") + u": " + Quoted(Decode(extra, m_encoding))
                             + u" is never asked, and if a value holds the delimiter " + Quoted(quiz.delimiter())
                             + u" itself, it is cut in two and the values after it stand in the wrong categories; "
                               u"choose a delimiter that no value holds, or remove what is too many");
            }
        }
        for (const std::string_view bytes : fields) {
            if (bytes.starts_with('"') || (bytes.size() > 1 && bytes.ends_with('"'))) {
                if (tell(Check::QuotedField, number))
                    warn(Check::QuotedField, number,
                     Quoted(Decode(bytes, m_encoding))
                         + u" is shown with its quote marks: quiz files put no quotes around fields (a spreadsheet "
                           u"adds them around a field that holds the delimiter, which then cuts it); remove the "
                           u"quotes, and choose a delimiter that no value holds");
                break;
            }
        }
        // Most lines hold nothing that could look like something else.
        const bool plain = FirstNonAscii(line.data(), line.size()) == line.size()
                        && line.find('\t') == std::string_view::npos;
        sameSubject(quiz, i, fields[0], plain);
        for (std::size_t column = 1; column <= categories + 1; ++column) {
            const std::string_view bytes = fields[column - 1];
            if (column > 1)
                sameValues(quiz, i, static_cast<int>(column), bytes, plain);
            // A text's width is at most its bytes, and in plain ASCII just that: most
            // need no decoding.
            const bool wider = static_cast<int>(bytes.size()) > longestWidth[column - 1];
            const bool tooLong = column > 1 && static_cast<int>(bytes.size()) > m_room.optionWidth;
            if (!wider && !tooLong)
                continue;
            std::optional<Text> value;
            const auto decoded = [&]() -> Text& {
                if (!value)
                    value = Decode(bytes, m_encoding);
                return *value;
            };
            const int width = plain ? static_cast<int>(bytes.size()) : Width(decoded());
            if (tooLong && width > m_room.optionWidth && tell(Check::OptionTooLong, number))
                warn(Check::OptionTooLong, number,
                     Quoted(decoded()) + u" is likely cut off in its option (about "
                         + Number(static_cast<std::size_t>(m_room.optionWidth)) + u" characters fit): shorten it");
            auto& slot = m_longest[column - 1];
            if (!slot || width > longestWidth[column - 1]) {
                longestWidth[column - 1] = width;
                slot = std::move(decoded());
            }
        }
    }
    // Different values: one a key, and the others that only look like one of them.
    m_distinct.clear();
    for (const auto& looks : m_looks)
        m_distinct.push_back(looks.size());
    for (const auto& [column, value] : m_variants)
        ++m_distinct[static_cast<std::size_t>(column - 2)];
    if (m_delimiterIsCause || m_fieldNamesLine == 0)
        return;
    for (std::size_t c = 0; c < categories; ++c)
        if (!header.categories[c].empty() && m_distinct[c] < 4)
            warn(Check::FewDistinctValues, m_fieldNamesLine,
                 u"category " + Quoted(header.categories[c]) + u" has only "
                     + Plural(m_distinct[c], u"different value", u"different values")
                     + u": options repeat; give it four or more different values");
}

void Checker::sameValues(const Quiz& quiz, std::size_t i, int column, std::string_view bytes, bool plain)
{
    auto& seen = m_looks[static_cast<std::size_t>(column - 2)];
    const std::string_view valueKey = key(bytes, plain);
    const auto [entry, fresh] = seen.try_emplace(valueKey, {bytes, i});
    if (fresh)
        return;
    // Found under its own bytes a value whose key is its bytes too: the same bytes.
    const std::string_view first = entry->value.first;
    if ((valueKey.data() == bytes.data() && entry->key.data() == first.data()) || first == bytes
        || !m_variants.emplace(column, bytes).second || !tell(Check::BlankEndsDiffer, lineOf(i)))
        return;
    const std::size_t j = entry->value.second;
    const Text value = Decode(bytes, m_encoding);
    const Text other = Decode(first, m_encoding);
    const Text otherLine = u"line " + Number(lineOf(j));
    Text how;
    if (const OddAt mine = FirstOdd(value); mine.odd) {
        const std::string_view line = quiz.dataLines()[i];
        const std::size_t before = Decode(line.substr(0, static_cast<std::size_t>(bytes.data() - line.data())), m_encoding).size();
        how = OddWords(quiz.lineText(i), {mine.odd, before + mine.index});
    } else if (const OddAt theirs = FirstOdd(other); theirs.odd) {
        how = otherLine + u"'s holds " + Text(theirs.odd->name);
    } else if (value.ends_with(u' ')) {
        how = u"this one has a blank at its end";
    } else {
        how = otherLine + u"'s has a blank at its end";
    }
    warn(Check::BlankEndsDiffer, lineOf(i),
         Quoted(value) + u" looks the same as " + Quoted(other) + u" on " + otherLine + u" in category "
             + Quoted(quiz.header().categories[static_cast<std::size_t>(column - 2)]) + u", but " + how
             + u": both show as options, and one of them is scored wrong; write them alike");
}

void Checker::sameSubject(const Quiz& quiz, std::size_t i, std::string_view subject, bool plain)
{
    if (subject.empty())
        return;
    const auto [entry, fresh] = m_subjects.try_emplace(key(subject, plain), i);
    if (fresh || !tell(Check::SameSubject, lineOf(i)))
        return;
    const std::size_t j = entry->value;
    const int categories = quiz.header().categoryCount;
    int differs = 0;
    for (int c = 1; c <= categories && differs == 0; ++c)
        if (quiz.valueBytes(i, c + 1) != quiz.valueBytes(j, c + 1))
            differs = c;
    const Text name = Quoted(Decode(subject, m_encoding));
    if (differs == 0) {
        warn(Check::SameSubject, lineOf(i),
             u"the subject " + name + u" is also on line " + Number(lineOf(j))
                 + u", with the same values: it is asked twice in a pass; remove one of the lines");
        return;
    }
    warn(Check::SameSubject, lineOf(i),
         u"the subject " + name + u" is also on line " + Number(lineOf(j)) + u", with another "
             + Cut(quiz.header().categories[static_cast<std::size_t>(differs - 1)]) + u" ("
             + Quoted(quiz.value(j, differs + 1)) + u" there, " + Quoted(quiz.value(i, differs + 1))
             + u" here): a question about one offers the other's value as a wrong answer, though it is right too; "
               u"give each subject one line");
}

void Checker::defaultCategory()
{
    const Text& name = m_quiz->defaultCategory();
    if (m_defaultLine == 0 || name.empty() || CategoryNamed(m_quiz->header(), name) || categoriesLost())
        return;
    Text names;
    for (const Text& caption : m_quiz->header().categories)
        if (!caption.empty())
            names += (names.empty() ? u"" : u", ") + Cut(caption);
    Text odd;
    if (const OddAt at = FirstOdd(m_defaultText); at.odd)
        odd = u"; " + OddWords(m_defaultText, at);
    warn(Check::DefaultNoMatch, m_defaultLine,
         Quoted(m_defaultText) + u" names no category (they are: " + names + u")" + odd
             + u": write the name exactly, capitals and blanks included, or All");
}

void Checker::questionSectionLine(std::size_t number, LineRole role, const Text& text)
{
    if (m_questionsDone)
        return;
    m_lastLine = number;
    if (m_emptyLine != 0) {
        if (role == LineRole::QuestionLine || role == LineRole::Scores) {
            warn(Check::EmptyLineInQuestions, m_emptyLine,
                 u"the questions end at this empty line, and the lines after it are never asked: remove the empty line");
            m_questionsDone = true;
        }
        return;
    }
    switch (role) {
    case LineRole::QuestionCategory: {
        categoryNumber(number, text, false);
        const auto category = grammar::ParseCategoryLine(text);
        placeholders(number, category.text, true);
        if (category.number && *category.number >= 1 && *category.number <= m_quiz->header().categoryCount)
            questionFits(number, LTrimView(category.text), m_questionNumber, *category.number);
        break;
    }
    case LineRole::QuestionLine:
        questionLine(number, text);
        break;
    case LineRole::Scores:
        if (m_questionLine == 0)
            warn(Check::ScoresFirst, number,
                 u"SCORES stands right after QUESTIONS: the quiz asks no question and shows a perfect score at once; "
                 u"put the question lines between QUESTIONS and SCORES");
        m_scores = true;
        m_questionsDone = true;
        break;
    case LineRole::SectionEnd:
        m_emptyLine = number;
        break;
    default:
        break;
    }
}

void Checker::questionLine(std::size_t number, const Text& text)
{
    m_questionLine = number;
    m_questionLookAlike = false;
    if (text.starts_with(grammar::kCommentMark)) {
        warn(Check::CommentInQuestions, number,
             u"a ' note among the questions is read as a question line: remove it, or move it above KESTRELON=VER10");
        return;
    }
    if (text == grammar::kAnswerLine) {
        warn(Check::AnswerInQuestions, number,
             u"ANSWER below QUESTIONS is read as a question line: move the ANSWER block above QUESTIONS");
        return;
    }
    if (const auto lookAlike = grammar::LookAlikeKeyword(text)) {
        const LookAlikeWords words = DescribeLookAlike(text, *lookAlike);
        if (lookAlike->keyword == grammar::Keyword::Category) {
            warn(Check::QuestionLookAlike, number,
                 Quoted(text) + u" is read as a question line, not as a CATEGORY line: it " + words.how + u"; "
                     + words.fix);
            m_questionLookAlike = true;
            return;
        }
        if (lookAlike->keyword == grammar::Keyword::Scores) {
            warn(Check::QuestionLookAlike, number,
                 Quoted(text) + u" is read as a question line, not as SCORES: it " + words.how
                     + u", so the score is never shown; " + words.fix);
            m_scoresLookAlike = true;
            m_questionLookAlike = true;
            return;
        }
    }
    const auto parsed = grammar::ParseQuestionLine(text);
    if (!parsed.hasBlank) {
        Text words = u"this question line has no blank after its number";
        if (const OddAt odd = FirstOdd(text, true); odd.odd)
            words += u" (" + OddWords(text, odd) + u")";
        warn(Check::QuestionNoBlank, number,
             words + u": the whole line is asked as the question; write the number, a blank and the question");
        return;
    }
    // "1 - 8" and "1 -8": question 1, and the rest is its text; "1- 8": a range
    // whose end cannot be read.
    const TextView after = parsed.text;
    std::size_t digits = 0;
    const auto digitsFrom = [&](std::size_t at) {
        std::size_t end = at;
        while (end < after.size() && after[end] >= u'0' && after[end] <= u'9')
            ++end;
        return end;
    };
    if (!parsed.range && parsed.start && after.starts_with(u'-')) {
        std::size_t at = 1;
        while (at < after.size() && after[at] == u' ')
            ++at;
        digits = digitsFrom(at);
        if (digits > at && (digits == after.size() || after[digits] == u' ')) {
            const Text finish(after.substr(at, digits - at));
            warn(Check::RangeWithBlanks, number,
                 Quoted(text.substr(0, parsed.numbers.size() + 1 + digits)) + u" is read as question "
                     + DecimalText(*parsed.start) + u" alone, with " + Quoted(after.substr(0, digits))
                     + u" the start of its text: write the range without blanks, as " + Text(parsed.numbers) + u'-'
                     + finish);
        }
    } else if (parsed.range && parsed.start && !parsed.finish && parsed.numbers.ends_with(u'-')
               && (digits = digitsFrom(0)) > 0) {
        warn(Check::RangeWithBlanks, number,
             Quoted(text.substr(0, parsed.numbers.size() + 1 + digits))
                 + u" has a blank after its dash, so the end of the range cannot be read and the block keeps the "
                   u"numbers of the block before it: write the range without blanks, as "
                 + Text(parsed.numbers) + Text(after.substr(0, digits)));
    } else if (!parsed.start || !parsed.finish) {
        Text words = u"the question number " + Quoted(parsed.numbers) + u" cannot be read";
        if (const OddAt odd = FirstOdd(parsed.numbers); odd.odd)
            words += u" (" + OddWords(text, odd) + u")";
        warn(Check::QuestionNumberUnreadable, number,
             words + u": the block keeps the numbers of the block before it; write a number such as 7 or a range "
                     u"such as 3-5");
    } else if (parsed.range && *parsed.finish < *parsed.start) {
        warn(Check::RangeReversed, number,
             u"the range " + Cut(parsed.numbers) + u" ends below its start, so it asks one question, number "
                 + DecimalText(*parsed.start) + u": write " + DecimalText(*parsed.finish) + u'-'
                 + DecimalText(*parsed.start));
    }
    if (parsed.start)
        m_questionNumber = *parsed.start;
    placeholders(number, parsed.text, true);
    questionFits(number, parsed.text, m_questionNumber, 0);
}

void Checker::questionFits(std::size_t number, TextView templ, std::int16_t questionNumber, int category)
{
    const QuizHeader& header = m_quiz->header();
    const int from = category == 0 ? 1 : category;
    const int to = std::min(category == 0 ? header.categoryCount : category, grammar::kMaxCategories);
    if (from > to)
        return;
    // The widest question the template makes: the category whose name and longest
    // value fill it most, with the longest subject.
    std::size_t names = 0;
    std::size_t answers = 0;
    for (auto at = templ.find(u'['); at != TextView::npos; at = templ.find(u'[', at + 1)) {
        names += templ.substr(at).starts_with(u"[CAT]");
        answers += templ.substr(at).starts_with(u"[ANS]");
    }
    int widest = from;
    std::size_t most = 0;
    for (int k = from; k <= to; ++k) {
        const std::size_t weight = names * static_cast<std::size_t>(Width(header.categories[static_cast<std::size_t>(k - 1)]))
                                 + answers * static_cast<std::size_t>(Width(longest(k + 1)));
        if (weight > most) {
            most = weight;
            widest = k;
        }
    }
    // Only the start of the question matters: past what the label holds it is cut.
    const auto room = static_cast<std::size_t>((m_room.questionWidth + 1) * (m_room.questionLines + 1));
    const Text caption = grammar::QuestionNumberText(questionNumber) + u". "
                       + FillPlaceholders(templ, longest(1), header.categories[static_cast<std::size_t>(widest - 1)],
                                          longest(widest + 1), room);
    if (WrappedLines(caption, m_room.questionWidth) > m_room.questionLines && tell(Check::QuestionTooLong, number))
        warn(Check::QuestionTooLong, number,
             u"the question may be cut off in the window with the longest subject and value (about "
                 + Number(static_cast<std::size_t>(m_room.questionWidth * m_room.questionLines))
                 + u" characters fit on its two lines): shorten it");
}

const Text& Checker::longest(int column)
{
    static const Text kNone;
    const auto& slot = m_longest.at(static_cast<std::size_t>(column - 1));
    return slot ? *slot : kNone;
}

void Checker::blockRead(std::int16_t start, std::int16_t finish)
{
    // A line that only looks like a question line has its finding already.
    if (m_questionsDone || m_emptyLine != 0 || m_questionLookAlike)
        return;
    // As a pass asks it: start to finish, or once when finish is not above start.
    m_asked += finish > start ? static_cast<std::size_t>(finish - start) + 1 : 1;
    const std::size_t lines = m_quiz->lineCount();
    if (!m_pastDataTold && m_asked > lines) {
        m_pastDataTold = true;
        warn(Check::RangePastData, m_questionLine,
             u"with this block a pass asks " + Number(m_asked) + u" questions, more than the "
                 + Plural(lines, u"data line", u"data lines")
                 + u": once every line has been asked, subjects are asked again; ask at most " + Number(lines)
                 + u" questions, or add data lines");
    }
}

void Checker::questionsRead()
{
    if (!m_scores && m_emptyLine == 0 && !m_scoresLookAlike && m_lastLine != 0)
        warn(Check::NoScores, m_lastLine,
             u"the questions end without a SCORES line: the score is never shown; add SCORES after the last question");
}

Text EncodingName(FileEncoding encoding)
{
    switch (encoding) {
    case FileEncoding::Ascii:
        return u"ASCII";
    case FileEncoding::Windows1252:
        return u"Windows-1252";
    case FileEncoding::Utf8:
        return u"UTF-8";
    case FileEncoding::Utf16LittleEndian:
        return u"UTF-16 (little-endian)";
    case FileEncoding::Utf16BigEndian:
        return u"UTF-16 (big-endian)";
    }
    return {};
}

}  // namespace

std::size_t FixStart(TextView text)
{
    std::size_t cut = TextView::npos;
    bool quoted = false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'`')
            quoted = !quoted;
        else if (!quoted && (text[i] == u';' || text[i] == u':') && text[i + 1] == u' ')
            cut = i;
    }
    if (cut == TextView::npos)
        return TextView::npos;
    const TextView fix = text.substr(cut + 2);
    for (const std::u16string_view verb : kFixVerbs)
        if (fix.starts_with(verb) && (fix.size() == verb.size() || fix[verb.size()] == u' '))
            return cut + 2;
    return TextView::npos;
}

CheckResult CheckQuiz(const Text& path, const TextRoom& room)
{
    Checker checker(room);
    QuizReading reading = ReadQuiz(path, &checker);

    CheckResult result;
    result.loaded = reading.quiz != nullptr;
    result.encoding = EncodingName(reading.fileEncoding);
    if (reading.header) {
        result.title = reading.header->title;
        for (int k = 1; k <= reading.header->categoryCount; ++k)
            result.categories.push_back({reading.header->categories[static_cast<std::size_t>(k - 1)], 0});
    }
    if (!result.loaded) {
        result.findings.push_back({Finding::Kind::Error, reading.error.line, ReasonText(reading.error), Check::LoadError});
        return result;
    }
    Quiz& quiz = *reading.quiz;
    checker.headerRead(quiz, reading.strays, reading.fileEncoding);
    // The question section as the player reads it, block by block, on past an empty
    // line, which ends the pass, to see the lines the player never reaches.
    QuestionSection& section = quiz.questions();
    while (checker.wantsMore()) {
        const QuestionSection::BlockEnd end = section.readBlock();
        if (end == QuestionSection::BlockEnd::EndOfFile)
            break;
        if (end == QuestionSection::BlockEnd::Block)
            checker.blockRead(section.rangeStart(), section.rangeFinish());
    }
    checker.questionsRead();
    result.findings = checker.take();

    const auto& distinct = checker.distinctValues();
    for (std::size_t c = 0; c < result.categories.size() && c < distinct.size(); ++c)
        result.categories[c].distinctValues = distinct[c];
    result.dataLineCount = quiz.lineCount();
    result.firstDataLine = checker.firstDataLine();
    for (std::size_t i = 0; i < quiz.lineCount() && i < CheckResult::kPreviewLines; ++i) {
        std::vector<Text> fields;
        for (int column = 1; column <= quiz.header().categoryCount + 1; ++column)
            fields.push_back(quiz.value(i, column));
        result.firstDataLines.push_back(std::move(fields));
    }
    return result;
}

}  // namespace kestrelon
