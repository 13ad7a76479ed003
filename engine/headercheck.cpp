/*
 * Turns the header lines of a quiz into warnings about what its writer probably got wrong, such as
 * look-alike keys, stray blanks and misplaced blocks. Lines come in file order: line() sends a
 * header line to a handler by its role, and dataLine() counts the lines of the newest table. The
 * handlers mostly warn at once, but leave line numbers and flags behind that later lines depend
 * on. Findings that need the category names or the end of the data wait for headerRead(), which
 * has to follow the last line. That call does not close an open run of lines after the data, so
 * endDataRun() is needed at the header's end as well.
 */
#include "headercheck.h"

#include "grammar.h"
#include "translate.h"
#include "utf8.h"

#include <unordered_set>

namespace kestrelon::check {

// Counts the line for the newest table, then settles what the lines before it left open: a run of
// look-alike data lines is reported, and the flag that silences CATEGORY lines is cleared.
void HeaderCheck::dataLine(std::size_t number)
{
    // Data lines are checked from the quiz once it is read; here only counted.
    if (m_inTable && !m_tables.empty()) {
        // The first data line replaces the number that dataKeyLine() assumed when it made the
        // table. Later lines only raise the count.
        if (m_tables.back().lines++ == 0)
            m_tables.back().firstLine = number;
    }
    endDataRun();
    m_afterLookAlikeDefault = false;
}

void HeaderCheck::line(std::size_t number, LineRole role, const Text& text)
{
    // An ignored line may lengthen the run of lines after the data, so ignoredLine() decides about
    // that itself; a line with another role ends the run. The look-alike flag is meant for the
    // ignored lines directly below a default line, so other roles clear it.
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
        // A DATA= line that opens no table is followed by a title line too. Without this test that
        // line would replace the title line of the real table.
        if (m_inTable)
            m_fieldNamesLine = number;
        break;
    case LineRole::DataEnd:
        if (m_inTable)
            m_tables.back().endLine = number;
        // A nonzero m_dataEnd makes ignoredLine() watch the lines that follow; a last line of 0
        // means that none of them has looked like data yet.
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
        // The number can be judged now, but whether the category has a name is known only once the
        // header is read, so the pair waits for headerRead().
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
                 Tr(u"the file has no ANSWER block above QUESTIONS: wrong answers are explained with an empty box; add "
                    "ANSWER and a default explanation line"));
        break;
    default:
        break;
    }
}

void HeaderCheck::delimiter(std::size_t number, const Text& text)
{
    m_delimiter = grammar::DelimiterValue(text);
    m_delimiterLine = {true, number, text};
    // A finding still held belongs to an earlier DELIMITER= line. It has to be given out before
    // the assignment below can overwrite it.
    flushDelimiterBlank();
    // A single blank is a delimiter in its own right, so the length must be above 1: a comma and a
    // blank together are reported, a blank alone is not.
    if (m_delimiter.size() > 1 && (m_delimiter.back() == u' ' || m_delimiter.front() == u' '))
        m_delimiterBlank = Finding{Finding::Kind::Warning, number,
                                   Format(Tr(u"{line} has a blank in its delimiter {delimiter}: fields are split only "
                                             "where the whole delimiter stands; remove the blank"),
                                          {{u"line", Quoted(text)}, {u"delimiter", Quoted(m_delimiter)}}),
                                   Check::DelimiterBlank};
}

// Warns when the line seems to ask for the option without switching it on, or when its value
// cannot be understood. A recognisable "off" stays silent, because the option is then off as
// intended.
void HeaderCheck::noneOfAbove(std::size_t number, const Text& text)
{
    const TextView value = grammar::From(text, grammar::kNoneOfAboveKey.size() + 1);
    // Whatever follows the switch-on mark is accepted, and an empty value is left alone. Past this
    // test value[0] exists.
    if (value.empty() || value.starts_with(grammar::kNoneOfAboveOn))
        return;
    std::size_t start = 0;
    while (start < value.size() && grammar::IsBlankLike(value[start]))
        ++start;
    // The word ends at the next blank or at the end of the value. Adding 32 folds A to Z, so that
    // "No" and "NO" both match the lower-case lists.
    Text word;
    for (std::size_t i = start; i < value.size() && !grammar::IsBlankLike(value[i]); ++i)
        word += value[i] >= u'A' && value[i] <= u'Z' ? static_cast<char16_t>(value[i] + 32) : value[i];
    static const std::unordered_set<Text> kOff = {u"n", u"no", u"non", u"nein", u"false", u"off", u"0"};
    static const std::unordered_set<Text> kOn = {u"y",   u"yes", u"true", u"on",      u"1",
                                                 u"oui", u"ja",  u"si",   u"s\u00ED", u"j"};
    if (start == 0 && kOff.contains(word))
        return;
    // Why the value is not what it seems, when something stands before its word.
    Text why;
    if (value[0] == u' ')
        why = Tr(u"a blank stands after the =");
    else if (start > 0)
        why = OddWords(text, {grammar::OddCharacterOf(value[0]), grammar::kNoneOfAboveKey.size()});
    // With the value " yes", start is 1, the word is "yes" and why names the blank, so the first
    // warning is given. A word that merely begins with y, such as "yep", also counts as a wish for
    // on. An off word behind blanks stays silent, and a value of blanks alone leaves an empty
    // word, which gets the last warning.
    if (kOn.contains(word) || word.starts_with(u'y'))
        warn(Check::NoneOfAboveMeaningless, number,
             Format(why.empty() ? Tr(u"{line} leaves None of the above off: only a capital Y right after the = "
                                     "switches it on; write NONEOFABOVE=Y")
                                : Tr(u"{line} leaves None of the above off ({why}): only a capital Y right after "
                                     "the = switches it on; write NONEOFABOVE=Y"),
                    {{u"line", Quoted(text)}, {u"why", why}}));
    else if (start > 0 && kOff.contains(word))
        return;
    else
        warn(Check::NoneOfAboveMeaningless, number,
             Format(why.empty() ? Tr(u"{line} means nothing, and None of the above stays off: write NONEOFABOVE=Y "
                                     "to switch it on, or NONEOFABOVE=N to leave it off")
                                : Tr(u"{line} means nothing, and None of the above stays off ({why}): write "
                                     "NONEOFABOVE=Y to switch it on, or NONEOFABOVE=N to leave it off"),
                    {{u"line", Quoted(text)}, {u"why", why}}));
}

void HeaderCheck::language(std::size_t number, const Text& text)
{
    // The language the player takes for the code, as it takes it from its catalogs.
    const TextView code = TrimBlanks(grammar::From(text, grammar::kLanguageKey.size() + 1));
    if (!code.empty() && FindLanguage(ToUtf8(code)))
        return;
    // The codes in the message come from the catalogs themselves, so the list follows them when a
    // language is added.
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
    // Kept for defaultCategory(), which can compare the name only when all categories are known.
    m_defaultLine = number;
    m_defaultText = text;
    const TextView value = grammar::From(text, grammar::kDefaultKey.size() + 1);
    // front() and back() need at least one character, hence the test for an empty value first.
    if (!value.empty() && (value.back() == u' ' || value.front() == u' '))
        warn(Check::DefaultBlank, number,
             Format(Tr(u"{line} has a blank around its name: the name must match a category exactly; remove the blank"),
                    {{u"line", Quoted(text)}}));
}

// Opens a table, or else warns with the closest reason it can find: first blanks around the right
// word, then characters that look alike, and last a different value.
void HeaderCheck::dataKeyLine(std::size_t number, const Text& text)
{
    const TextView value = TextView(text).substr(grammar::kDataKey.size());
    // The line number is a second way in: the line that the state holds as the table's line opens
    // a table even when its text is not the exact key.
    if (value == grammar::kObjectTable || number == m_state.tableLine) {
        // This has to come before push_back(): back() is still the table being replaced, and its
        // line and count fill the message.
        if (!m_tables.empty())
            warn(Check::SecondDataTable, number,
                 Format(TrN(u"a second DATA=OBJECT table replaces the one on line {table}: its {n} data line is "
                            "never asked; join the two tables into one",
                            u"a second DATA=OBJECT table replaces the one on line {table}: its {n} data lines are "
                            "never asked; join the two tables into one",
                            static_cast<long long>(m_tables.back().lines)),
                        {{u"table", Number(m_tables.back().keyLine)}, {u"n", Number(m_tables.back().lines)}}));
        m_tables.push_back({number, number + 2, 0, 0});
        m_inTable = true;
        m_dataSeen = true;
        if (!m_delimiterLine.seen)
            warn(Check::NoDelimiterLine, number,
                 Tr(u"no DELIMITER= line above DATA=OBJECT: the title and the category names are empty; add "
                    "DELIMITER= with your separator above DATA=OBJECT"));
        return;
    }
    // The table before is closed as well, so that the lines below this one are not counted for it.
    m_inTable = false;
    if (TrimBlanks(value) == grammar::kObjectTable) {
        warn(Check::DataNotObject, number,
             Format(Tr(u"{line} is not DATA=OBJECT: the data lines below it are not read; remove the blanks"),
                    {{u"line", Quoted(text)}}));
        return;
    }
    if (const auto lookAlike = grammar::LookAlikeDataObject(text)) {
        const LookAlikeWords words = DescribeLookAlike(text, *lookAlike);
        warn(Check::DataNotObject, number,
             Format(Tr(u"{line} is not DATA=OBJECT: it {how}, so the data lines below it are not read; {fix}"),
                    {{u"line", Quoted(text)}, {u"how", words.how}, {u"fix", words.fix}}));
        return;
    }
    warn(Check::DataNotObject, number,
         Format(Tr(u"{line} is not DATA=OBJECT: the line after it is taken as a title line, and the lines below are "
                   "read as header lines; write DATA=OBJECT for a table that is asked"),
                {{u"line", Quoted(text)}}));
}

void HeaderCheck::ignoredLine(std::size_t number, const Text& text)
{
    // Lines right after the empty line that ended the data, while they hold the
    // delimiter, were meant as data.
    if (m_dataEnd != 0) {
        // A line that holds the delimiter lengthens the run and gets no finding of its own. The
        // first line without it ends the run and is then checked like other ignored lines. An
        // empty delimiter would be found in any text, so it is ruled out first.
        if (!m_delimiter.empty() && text.find(m_delimiter) != Text::npos) {
            m_dataRunLast = number;
            return;
        }
        endDataRun();
    }
    if (text.starts_with(grammar::kDefaultKey)) {
        warn(Check::SecondDefault, number,
             Tr(u"a second DEFAULT= line is ignored: only the first counts; remove this one"));
        return;
    }
    if (text.starts_with(grammar::kCategoryLine)) {
        // The flag stays set on this path, so a whole row of CATEGORY lines below the same
        // look-alike default line is passed over, not just the first.
        if (!m_afterLookAlikeDefault && tell(Check::CategoryOutsideBlock, number))
            warn(Check::CategoryOutsideBlock, number,
                 Format(Tr(u"{line} is ignored: a CATEGORY line belongs right below ANSWER, or to a question block "
                           "below QUESTIONS"),
                        {{u"line", Quoted(text)}}));
        return;
    }
    m_afterLookAlikeDefault = false;
    if (const auto lookAlike = grammar::LookAlikeKeyword(text)) {
        // The line is finished here even when the finding is not to be told; going on could report
        // it again as an unknown key.
        if (!tell(Check::KeyLookAlike, number))
            return;
        const LookAlikeWords words = DescribeLookAlike(text, *lookAlike);
        const Text keyword = KeywordText(lookAlike->keyword);
        warn(Check::KeyLookAlike, number,
             Format(Tr(u"{line} is ignored: it looks like {keyword} but {how}; {fix}"),
                    {{u"line", Quoted(text)}, {u"keyword", keyword}, {u"how", words.how}, {u"fix", words.fix}}));
        return;
    }
    // NAME=value with a name the format does not know.
    std::size_t end = 0;
    // Digits count from the second character on: "SET2=x" stops at 4, while "2SET=x" stops at 0.
    while (end < text.size()
           && (IsAsciiLetter(text[end]) || text[end] == u'_' || (end > 0 && text[end] >= u'0' && text[end] <= u'9')))
        ++end;
    // A name needs at least three characters: "FOO=1" stops at 3 and is reported, "x2=5" stops at
    // 2 and stays silent.
    if (end >= 3 && end < text.size() && text[end] == u'=' && tell(Check::UnknownKey, number))
        warn(Check::UnknownKey, number,
             Format(Tr(u"{line} is ignored: the player knows no line that starts with {start} (it knows DELIMITER=, "
                       "NONEOFABOVE=, DEFAULT=, LANGUAGE=, SECTION, DATA=, ANSWER and QUESTIONS); remove the line, "
                       "or start it with ' to keep it as a note"),
                    {{u"line", Quoted(text)}, {u"start", Cut(TextView(text).substr(0, end + 1))}}));
}

// Reports the open run, if it holds a line, and stops watching. Both numbers are cleared, so a
// second call does nothing.
void HeaderCheck::endDataRun()
{
    if (m_dataEnd == 0)
        return;
    if (m_dataRunLast != 0) {
        const std::size_t first = m_dataEnd + 1;
        warn(Check::BlankInsideData, m_dataEnd,
             Format(first == m_dataRunLast
                        ? Tr(u"the data ends at this empty line, but line {first} after it looks like a data line "
                             "and is never asked; remove the empty line")
                        : Tr(u"the data ends at this empty line, but lines {first} to {last} after it look like data "
                             "lines and are never asked; remove the empty line"),
                    {{u"first", Number(first)}, {u"last", Number(m_dataRunLast)}}));
    }
    m_dataEnd = 0;
    m_dataRunLast = 0;
}

// Checks the line that closes an ANSWER block. It is either empty, a CATEGORY line that is not
// read as one, or a real explanation, and just the last has its placeholders checked.
void HeaderCheck::answerDefault(std::size_t number, const Text& text)
{
    if (text.empty()) {
        warn(Check::AnswerEmptyDefault, number,
             Tr(u"the ANSWER block ends at an empty line: categories without a CATEGORY line get no explanation; put "
                "the default explanation here"));
        return;
    }
    if (const auto lookAlike = grammar::LookAlikeKeyword(text);
        lookAlike && lookAlike->keyword == grammar::Keyword::Category) {
        const LookAlikeWords words = DescribeLookAlike(text, *lookAlike);
        warn(Check::AnswerDefaultLookAlike, number,
             Format(Tr(u"{line} is not read as a CATEGORY line: it {how}, so it ends the ANSWER block as the "
                       "explanation of every category, and the CATEGORY lines after it are ignored; {fix}"),
                    {{u"line", Quoted(text)}, {u"how", words.how}, {u"fix", words.fix}}));
        m_afterLookAlikeDefault = true;
        return;
    }
    CheckPlaceholders(m_state, number, text, false);
}

void HeaderCheck::flushDelimiterBlank()
{
    // The text is moved out of the held finding, so the finding must be cleared right after.
    if (m_delimiterBlank)
        m_state.findings.add(Check::DelimiterBlank, m_delimiterBlank->line, std::move(m_delimiterBlank->text));
    m_delimiterBlank.reset();
}

void HeaderCheck::dropDelimiterBlank(std::size_t line)
{
    // This works while the finding is still held. After a later DELIMITER= line or headerRead()
    // has given it out, the call changes nothing.
    if (m_delimiterBlank && m_delimiterBlank->line == line)
        m_delimiterBlank.reset();
}

// Runs the checks that had to wait. m_state.quiz must be set by now, since defaultCategory() reads
// the categories from it.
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
                 Format(
                     Tr(u"the ANSWER block (lines {first} to {last}) stands above DATA=OBJECT and the data lines, "
                        "whose categories it explains: move it below line {end}, the empty line that ends the data"),
                     {{u"first", Number(first)}, {u"last", Number(last)}, {u"end", Number(m_tables.back().endLine)}}));
    defaultCategory();
}

void HeaderCheck::defaultCategory()
{
    const Text& name = m_state.quiz->defaultCategory();
    // Nothing is said without a DEFAULT= line, for an empty name, for a name that matches, or when
    // the categories were lost: without them a mismatch proves nothing about this line.
    if (m_defaultLine == 0 || name.empty() || CategoryNamed(m_state.quiz->header(), name) || m_state.categoriesLost())
        return;
    Text names;
    for (const Text& caption : m_state.quiz->header().categories)
        if (!caption.empty())
            names += (names.empty() ? u"" : u", ") + Cut(caption);
    Text odd;
    // An odd character is hard to spot in the quoted line, so the message names the first one
    // found.
    if (const OddAt at = FirstOdd(m_defaultText); at.odd)
        odd = OddWords(m_defaultText, at);
    warn(Check::DefaultNoMatch, m_defaultLine,
         Format(odd.empty() ? Tr(u"{line} names no category (they are: {names}): write the name exactly, capitals "
                                 "and blanks included, or All")
                            : Tr(u"{line} names no category (they are: {names}); {odd}: write the name exactly, "
                                 "capitals and blanks included, or All"),
                {{u"line", Quoted(m_defaultText)}, {u"names", names}, {u"odd", odd}}));
}

}  // namespace kestrelon::check
