#include "headercheck.h"

#include "grammar.h"
#include "translate.h"
#include "utf8.h"

#include <unordered_set>

namespace kestrelon::check {

void HeaderCheck::dataLine(std::size_t number)
{
    // Data lines are checked from the quiz once it is read; here only counted.
    if (m_inTable && !m_tables.empty()) {
        if (m_tables.back().lines++ == 0)
            m_tables.back().firstLine = number;
    }
    endDataRun();
    m_afterLookAlikeDefault = false;
}

void HeaderCheck::line(std::size_t number, LineRole role, const Text& text)
{
    if (role != LineRole::Ignored) {
        endDataRun();
        if (role != LineRole::AnswerDefault)
            m_afterLookAlikeDefault = false;
    }
    switch (role) {
    case LineRole::Delimiter:
        delimiter(number, text);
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
        if (const auto category = CheckCategoryNumber(m_state, number, text))
            m_answerCategories.emplace_back(number, *category);
        CheckPlaceholders(m_state, number, grammar::ParseCategoryLine(text).text, false);
        break;
    case LineRole::AnswerDefault:
        if (!m_dataSeen && !m_earlyAnswers.empty())
            m_earlyAnswers.back().second = number;
        answerDefault(number, text);
        break;
    case LineRole::Ignored:
        ignoredLine(number, text);
        break;
    case LineRole::Language:
        language(number, text);
        break;
    case LineRole::Questions:
        if (!m_answerSeen)
            warn(Check::NoAnswerBlock, number,
                 u"the file has no ANSWER block above QUESTIONS: wrong answers are explained with an empty box; add "
                 "ANSWER and a default explanation line");
        break;
    default:
        break;
    }
}

void HeaderCheck::delimiter(std::size_t number, const Text& text)
{
    m_delimiter = grammar::DelimiterValue(text);
    m_delimiterLine = {true, number, text};
    flushDelimiterBlank();
    if (m_delimiter.size() > 1 && (m_delimiter.back() == u' ' || m_delimiter.front() == u' '))
        m_delimiterBlank = Finding{Finding::Kind::Warning, number,
                                   Quoted(text) + u" has a blank in its delimiter " + Quoted(m_delimiter)
                                       + u": fields are split only where the whole delimiter stands; remove the blank",
                                   Check::DelimiterBlank};
}

void HeaderCheck::noneOfAbove(std::size_t number, const Text& text)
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

void HeaderCheck::language(std::size_t number, const Text& text)
{
    // The language the player takes for the code, as it takes it from its catalogs.
    const TextView code = TrimBlanks(grammar::From(text, grammar::kLanguageKey.size() + 1));
    if (!code.empty() && FindLanguage(ToUtf8(code)))
        return;
    Text codes;
    for (const std::string_view catalog : CatalogCodes())
        codes += (codes.empty() ? u"" : u", ") + FromUtf8(catalog);
    warn(Check::LanguageUnknown, number,
         Format(code.empty() ? Tr(u"{line} names no language, so the texts the player adds to the quiz (None of the "
                                  "above, the score line) stay in English; write the quiz's language after "
                                  "LANGUAGE=, one of {codes}, or remove the line")
                             : Tr(u"{line} names a language the player has no texts in, so the texts it adds to the "
                                  "quiz (None of the above, the score line) stay in English; write one of {codes}, "
                                  "or remove the line"),
                {{u"line", Quoted(text)}, {u"codes", codes}}));
}

void HeaderCheck::defaultLine(std::size_t number, const Text& text)
{
    m_defaultLine = number;
    m_defaultText = text;
    const TextView value = grammar::From(text, grammar::kDefaultKey.size() + 1);
    if (!value.empty() && (value.back() == u' ' || value.front() == u' '))
        warn(Check::DefaultBlank, number,
             Quoted(text) + u" has a blank around its name: the name must match a category exactly; remove the blank");
}

void HeaderCheck::dataKeyLine(std::size_t number, const Text& text)
{
    const TextView value = TextView(text).substr(grammar::kDataKey.size());
    if (value == grammar::kObjectTable || number == m_state.tableLine) {
        if (!m_tables.empty())
            warn(Check::SecondDataTable, number,
                 u"a second DATA=OBJECT table replaces the one on line " + Number(m_tables.back().keyLine) + u": its "
                     + Plural(m_tables.back().lines, u"data line is", u"data lines are")
                     + u" never asked; join the two tables into one");
        m_tables.push_back({number, number + 2, 0, 0});
        m_inTable = true;
        m_dataSeen = true;
        if (!m_delimiterLine.seen)
            warn(Check::NoDelimiterLine, number,
                 u"no DELIMITER= line above DATA=OBJECT: the title and the category names are empty; add "
                 "DELIMITER= with your separator above DATA=OBJECT");
        return;
    }
    m_inTable = false;
    if (TrimBlanks(value) == grammar::kObjectTable) {
        warn(Check::DataNotObject, number,
             Quoted(text) + u" is not DATA=OBJECT: the data lines below it are not read; remove the blanks");
        return;
    }
    if (const auto lookAlike = grammar::LookAlikeDataObject(text)) {
        const LookAlikeWords words = DescribeLookAlike(text, *lookAlike);
        warn(Check::DataNotObject, number,
             Quoted(text) + u" is not DATA=OBJECT: it " + words.how + u", so the data lines below it are not read; " + words.fix);
        return;
    }
    warn(Check::DataNotObject, number,
         Quoted(text) + u" is not DATA=OBJECT: the line after it is taken as a title line, and the lines below are "
                        "read as header lines; write DATA=OBJECT for a table that is asked");
}

void HeaderCheck::ignoredLine(std::size_t number, const Text& text)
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
                                "below QUESTIONS");
        return;
    }
    m_afterLookAlikeDefault = false;
    if (const auto lookAlike = grammar::LookAlikeKeyword(text)) {
        if (!tell(Check::KeyLookAlike, number))
            return;
        const LookAlikeWords words = DescribeLookAlike(text, *lookAlike);
        const Text keyword = KeywordText(lookAlike->keyword);
        warn(Check::KeyLookAlike, number,
             Quoted(text) + u" is ignored: it looks like " + keyword + u" but " + words.how + u"; "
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
             Quoted(text) + u" is ignored: the player knows no line that starts with " + Cut(TextView(text).substr(0, end + 1))
                 + u" (it knows DELIMITER=, NONEOFABOVE=, DEFAULT=, LANGUAGE=, SECTION, DATA=, ANSWER and QUESTIONS); "
                   "remove the line, or start it with ' to keep it as a note");
}

void HeaderCheck::endDataRun()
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

void HeaderCheck::answerDefault(std::size_t number, const Text& text)
{
    if (text.empty()) {
        warn(Check::AnswerEmptyDefault, number,
             u"the ANSWER block ends at an empty line: categories without a CATEGORY line get no explanation; put "
             "the default explanation here");
        return;
    }
    if (const auto lookAlike = grammar::LookAlikeKeyword(text);
        lookAlike && lookAlike->keyword == grammar::Keyword::Category) {
        const LookAlikeWords words = DescribeLookAlike(text, *lookAlike);
        warn(Check::AnswerDefaultLookAlike, number,
             Quoted(text) + u" is not read as a CATEGORY line: it " + words.how
                 + u", so it ends the ANSWER block as the explanation of every category, and the CATEGORY lines "
                   "after it are ignored; "
                 + words.fix);
        m_afterLookAlikeDefault = true;
        return;
    }
    CheckPlaceholders(m_state, number, text, false);
}


void HeaderCheck::flushDelimiterBlank()
{
    if (m_delimiterBlank)
        m_state.findings.add(Check::DelimiterBlank, m_delimiterBlank->line, std::move(m_delimiterBlank->text));
    m_delimiterBlank.reset();
}

void HeaderCheck::dropDelimiterBlank(std::size_t line)
{
    if (m_delimiterBlank && m_delimiterBlank->line == line)
        m_delimiterBlank.reset();
}

void HeaderCheck::headerRead()
{
    flushDelimiterBlank();
    for (const auto& [number, category] : m_answerCategories)
        CheckCategoryNamed(m_state, number, category);
    m_answerCategories = {};
    // Without a data block the reader's own reason says what is missing.
    if (!m_tables.empty())
        for (const auto& [first, last] : m_earlyAnswers)
            warn(Check::AnswerBeforeData, first,
                 u"the ANSWER block (lines " + Number(first) + u" to " + Number(last)
                     + u") stands above DATA=OBJECT and the data lines, whose categories it explains: move it below line "
                     + Number(m_tables.back().endLine) + u", the empty line that ends the data");
    defaultCategory();
}

void HeaderCheck::defaultCategory()
{
    const Text& name = m_state.quiz->defaultCategory();
    if (m_defaultLine == 0 || name.empty() || CategoryNamed(m_state.quiz->header(), name) || m_state.categoriesLost())
        return;
    Text names;
    for (const Text& caption : m_state.quiz->header().categories)
        if (!caption.empty())
            names += (names.empty() ? u"" : u", ") + Cut(caption);
    Text odd;
    if (const OddAt at = FirstOdd(m_defaultText); at.odd)
        odd = u"; " + OddWords(m_defaultText, at);
    warn(Check::DefaultNoMatch, m_defaultLine,
         Quoted(m_defaultText) + u" names no category (they are: " + names + u")" + odd
             + u": write the name exactly, capitals and blanks included, or All");
}


}  // namespace kestrelon::check
