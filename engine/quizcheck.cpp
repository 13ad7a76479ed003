#include "quizcheck.h"

#include "grammar.h"
#include "placeholders.h"
#include "quiz.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

namespace kestrelon {

namespace {

struct ReadLine {
    std::size_t number;
    LineRole role;
    Text text;
};

class Recorder : public LoadObserver {
public:
    std::vector<ReadLine> lines;
    void line(std::size_t number, LineRole role, const Text& text) override { lines.push_back({number, role, text}); }
};

Text Quoted(const Text& text) { return u'`' + text + u'`'; }

Text Number(long long value) { return DecimalText(value); }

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

class Checker {
public:
    Checker(const Quiz& quiz, const std::vector<ReadLine>& lines, const TextRoom& room)
        : m_quiz(quiz), m_header(quiz.header()), m_lines(lines), m_room(room)
    {
    }

    std::vector<Finding> run()
    {
        header();
        data();
        questions();
        return std::move(m_findings);
    }

private:
    void warn(std::size_t line, Text text) { m_findings.push_back({Finding::Kind::Warning, line, std::move(text)}); }

    std::optional<ReadLine> first(LineRole role) const
    {
        for (const auto& line : m_lines)
            if (line.role == role)
                return line;
        return std::nullopt;
    }

    std::optional<ReadLine> last(LineRole role) const
    {
        for (auto line = m_lines.rbegin(); line != m_lines.rend(); ++line)
            if (line->role == role)
                return *line;
        return std::nullopt;
    }

    void placeholders(const ReadLine& line, TextView text)
    {
        for (std::size_t open = text.find(u'['); open != TextView::npos; open = text.find(u'[', open + 1)) {
            const auto close = text.find(u']', open + 1);
            if (close == TextView::npos)
                return;
            const TextView tag = text.substr(open + 1, close - open - 1);
            if (!grammar::PlaceholderOf(tag) && tag.find(u'[') == TextView::npos)
                warn(line.number, u"unknown placeholder [" + Text(tag) + u"]: use [OBJ], [CAT] or [ANS], in capitals");
        }
    }

    // A key written with blanks around it, or in another case, is no key: the line
    // is ignored without a word.
    void misspeltKey(const ReadLine& line)
    {
        if (line.text.starts_with(grammar::kDefaultKey)) {
            warn(line.number, u"a second DEFAULT= line is ignored: only the first counts; remove this one");
            return;
        }
        const Text trimmed = LTrimSpaces(line.text);
        for (const auto& key : grammar::kHeaderKeys) {
            if (!trimmed.starts_with(key.name))
                continue;
            const TextView rest = LTrimView(TextView(trimmed).substr(key.name.size()));
            const bool keyLike = rest.starts_with(u'=') || rest.empty();
            if (keyLike)
                warn(line.number, Quoted(line.text) + u" is not read as a key: write " + Text(key.name)
                                      + (key.takesValue ? u"=" : u"")
                                      + u" at the start of the line, with no blanks around it or after it");
            return;
        }
    }

    void header()
    {
        bool delimiterSeen = false;
        bool dataSeen = false;
        bool answerSeen = false;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const ReadLine& line = m_lines[i];
            switch (line.role) {
            case LineRole::Delimiter: {
                delimiterSeen = true;
                Text value = line.text.substr(grammar::kDelimiterKey.size());
                StripQuotes(value);
                if (value.size() > 1 && (value.back() == u' ' || value.front() == u' '))
                    warn(line.number, Quoted(line.text) + u" has a blank in its delimiter " + Quoted(value)
                                          + u": fields are split only where the whole delimiter stands; "
                                            u"remove the blank");
                break;
            }
            case LineRole::Default: {
                const Text value = line.text.substr(grammar::kDefaultKey.size());
                if (!value.empty() && (value.back() == u' ' || value.front() == u' '))
                    warn(line.number, Quoted(line.text) + u" has a blank around its name: the name must match "
                                                          u"a category exactly; remove the blank");
                break;
            }
            case LineRole::Data:
                if (TextView(line.text).substr(grammar::kDataKey.size()) == grammar::kObjectTable) {
                    dataSeen = true;
                    if (!delimiterSeen)
                        warn(line.number, u"no DELIMITER= line above the data block: the title and the category "
                                          u"names are empty; add DELIMITER= with your separator above DATA=OBJECT");
                } else if (LTrimView(TextView(line.text).substr(grammar::kDataKey.size())).starts_with(grammar::kObjectTable)) {
                    warn(line.number, Quoted(line.text) + u" is not DATA=OBJECT: this data block is not read; "
                                                          u"remove the blanks");
                }
                break;
            case LineRole::Answer:
                answerSeen = true;
                if (!dataSeen)
                    warn(line.number, u"the ANSWER block comes before the data block: its default explanation "
                                      u"reaches no category; move it below the data block");
                break;
            case LineRole::AnswerCategory:
                categoryLine(line);
                placeholders(line, grammar::ParseCategoryLine(line.text).text);
                break;
            case LineRole::AnswerDefault:
                if (line.text.empty())
                    warn(line.number, u"the ANSWER block ends at an empty line: categories without a CATEGORY "
                                      u"line get no explanation; put the default explanation here");
                placeholders(line, line.text);
                break;
            case LineRole::DataEnd:
                blankInsideData(i);
                break;
            case LineRole::Ignored:
                misspeltKey(line);
                break;
            case LineRole::Questions:
                if (!answerSeen)
                    warn(line.number, u"the file has no ANSWER block above QUESTIONS: wrong answers are explained "
                                      u"with an empty box; add ANSWER and a default explanation line");
                defaultCategory();
                break;
            default:
                break;
            }
        }
    }

    // Lines that hold the delimiter right after the empty line that ended the data
    // were meant as data, and are never asked.
    void blankInsideData(std::size_t end)
    {
        const Text& delimiter = m_quiz.delimiter();
        std::size_t last = 0;
        for (std::size_t i = end + 1; i < m_lines.size() && m_lines[i].role == LineRole::Ignored; ++i) {
            if (delimiter.empty() || m_lines[i].text.find(delimiter) == Text::npos)
                break;
            last = m_lines[i].number;
        }
        if (last != 0)
        {
            const std::size_t first = m_lines[end].number + 1;
            const Text which = first == last ? u"line " + Number(first) + u" after it looks like a data line and is"
                                             : u"lines " + Number(first) + u" to " + Number(last)
                                                   + u" after it look like data lines and are";
            warn(m_lines[end].number, u"the data ends at this empty line, but " + which
                                          + u" never asked; remove the empty line");
        }
    }

    void defaultCategory()
    {
        const Text& name = m_quiz.defaultCategory();
        const auto line = first(LineRole::Default);
        if (!line || name.empty() || CategoryNamed(m_header, name))
            return;
        Text names;
        for (const Text& caption : m_header.categories)
            if (!caption.empty())
                names += (names.empty() ? u"" : u", ") + caption;
        warn(line->number, Quoted(line->text) + u" names no category (they are: " + names
                               + u"): write the name exactly, capitals and blanks included, or All");
    }

    void categoryLine(const ReadLine& line)
    {
        const auto number = grammar::ParseCategoryLine(line.text).number;
        if (!number)
            warn(line.number, u"the category number in " + Quoted(line.text)
                                  + u" cannot be read: write it right after CATEGORY and a blank, as in CATEGORY 3");
        else if (*number < 0 || *number > grammar::kMaxCategoryNumber)
            warn(line.number, u"category " + Number(*number) + u" is out of range: categories are numbered 1 to "
                                  + Number(grammar::kMaxCategories));
        else if (*number == 0 || *number > m_header.categoryCount)
            warn(line.number, u"category " + Number(*number) + u" has no name in the header: this line is never "
                                                                u"used");
    }

    void data()
    {
        const auto names = last(LineRole::FieldNames);  // a later data block replaces an earlier one
        const int categories = m_header.categoryCount;
        const Text& delimiter = m_quiz.delimiter();
        std::vector<std::set<TextView>> values(static_cast<std::size_t>(categories));
        for (const auto& line : m_lines) {
            if (line.role != LineRole::DataLine)
                continue;
            if (line.text.starts_with(grammar::kCommentMark)) {
                warn(line.number, u"a ' line inside the data is a data line, not a comment: move the note above "
                                  u"KESTRELON=VER10");
                continue;
            }
            int fields = 1;
            if (!delimiter.empty())
                for (auto pos = line.text.find(delimiter); pos != Text::npos; pos = line.text.find(delimiter, pos + 1))
                    ++fields;
            // The first field is the subject; the categories' values follow it.
            if (const int given = fields - 1; given < categories)
                warn(line.number, u"this data line has " + Number(given) + u" value" + (given == 1 ? u"" : u"s")
                                      + u" after its subject, the header names " + Number(categories)
                                      + u" categor" + (categories == 1 ? u"y" : u"ies")
                                      + u": the missing values show as empty options; add them");
            for (int c = 0; c < categories; ++c) {
                const TextView value = LTrimView(FieldView(line.text, static_cast<std::int16_t>(c + 2), delimiter));
                if (values[c].size() < 4)
                    values[c].insert(value);
                if (Width(value) > m_room.optionWidth)
                    warn(line.number, Quoted(Text(value)) + u" is likely cut off in its option (about "
                                          + Number(m_room.optionWidth) + u" characters fit): shorten it");
            }
        }
        if (!names)
            return;
        for (int c = 0; c < categories; ++c)
            if (!m_header.categories[c].empty() && values[c].size() < 4)
                warn(names->number, u"category " + Quoted(m_header.categories[c]) + u" has only "
                                        + Number(static_cast<long long>(values[c].size()))
                                        + (values[c].size() == 1 ? u" different value" : u" different values")
                                        + u": options repeat; four or more give four "
                                          u"different options");
    }

    // The longest subject and the longest value of a column, found once: a template
    // filled with them is the widest question it can make.
    const Text& longest(int column)
    {
        auto& slot = m_longest.at(static_cast<std::size_t>(column - 1));
        if (!slot) {
            slot.emplace();
            for (std::size_t i = 0; i < m_quiz.lineCount(); ++i)
                if (Text value = m_quiz.value(i, column); Width(value) > Width(*slot))
                    *slot = std::move(value);
        }
        return *slot;
    }

    Text filledLongest(const Text& text, int column)
    {
        return FillPlaceholders(text, longest(1), m_header.categories[static_cast<std::size_t>(column - 2)],
                                longest(column));
    }

    void questionFits(const ReadLine& line, const Text& templateText, std::int16_t number, int category)
    {
        const int from = category == 0 ? 1 : category;
        const int to = category == 0 ? m_header.categoryCount : category;
        for (int k = from; k <= to && k <= grammar::kMaxCategories; ++k) {
            const Text caption = grammar::QuestionNumberText(number) + u". " + filledLongest(templateText, k + 1);
            if (WrappedLines(caption, m_room.questionWidth) > m_room.questionLines) {
                warn(line.number, u"the question may be cut off in the window with the longest subject and value "
                                  u"(about " + Number(m_room.questionWidth * m_room.questionLines)
                                      + u" characters fit on its two lines): shorten it");
                return;
            }
        }
    }

    void questionLine(const ReadLine& line, std::int16_t& number)
    {
        const Text& text = line.text;
        if (text.starts_with(grammar::kCommentMark)) {
            warn(line.number, u"a ' note among the questions is read as a question line: remove it, or move it "
                              u"above KESTRELON=VER10");
            return;
        }
        if (text == grammar::kAnswerLine) {
            warn(line.number, u"ANSWER below QUESTIONS is read as a question line: move the ANSWER block above "
                              u"QUESTIONS");
            return;
        }
        const auto parsed = grammar::ParseQuestionLine(text);
        if (!parsed.hasBlank) {
            warn(line.number, u"this question line has no blank after its number: the whole line is asked as "
                              u"the question; write the number, a blank and the question");
            return;
        }
        if (!parsed.start || !parsed.finish)
            warn(line.number, u"the question number " + Quoted(Text(parsed.numbers))
                                  + u" cannot be read: the block keeps the numbers of the block before it; "
                                    u"write a number such as 7 or a range such as 3-5");
        if (parsed.start)
            number = *parsed.start;
        placeholders(line, parsed.text);
        questionFits(line, Text(parsed.text), number, 0);
    }

    void questions()
    {
        std::int16_t number = 0;
        bool scores = false;
        std::size_t emptyLine = 0;
        std::size_t last = 0;
        for (const auto& line : m_lines) {
            if (!InQuestionSection(line.role))
                continue;
            last = line.number;
            if (emptyLine != 0) {
                if (line.role == LineRole::QuestionLine || line.role == LineRole::Scores) {
                    warn(emptyLine, u"the questions end at this empty line, and the lines after it are never "
                                    u"asked: remove the empty line");
                    return;
                }
                continue;
            }
            switch (line.role) {
            case LineRole::QuestionCategory:
                categoryLine(line);
            {
                const auto category = grammar::ParseCategoryLine(line.text);
                placeholders(line, category.text);
                if (category.number && *category.number >= 1 && *category.number <= m_header.categoryCount)
                    questionFits(line, LTrimSpaces(category.text), number, *category.number);
            }
                break;
            case LineRole::QuestionLine:
                questionLine(line, number);
                break;
            case LineRole::Scores:
                scores = true;
                break;
            case LineRole::SectionEnd:
                emptyLine = line.number;
                break;
            default:
                break;
            }
            if (scores)
                break;
        }
        if (!scores && emptyLine == 0)
            warn(last, u"the questions end without a SCORES line: the score is never shown; add SCORES after the "
                       u"last question");
    }

    const Quiz& m_quiz;
    const QuizHeader& m_header;
    const std::vector<ReadLine>& m_lines;
    const TextRoom& m_room;
    std::vector<Finding> m_findings;
    std::array<std::optional<Text>, grammar::kMaxCategories + 1> m_longest;  // by column
};

}  // namespace

CheckResult CheckQuiz(const Text& path, const TextRoom& room)
{
    Recorder recorder;
    QuizReading reading = ReadQuiz(path, &recorder);

    CheckResult result;
    result.loaded = reading.quiz != nullptr;
    result.encoding = reading.encoding == TextEncoding::Utf8 ? u"UTF-8" : u"Windows-1252";
    if (!result.loaded) {
        result.findings.push_back({Finding::Kind::Error, reading.error.line, ReasonText(reading.error)});
        return result;
    }
    // The question section as the player reads it, block by block, on to the end
    // of the file so that lines the player never reaches are seen too.
    Quiz& quiz = *reading.quiz;
    while (quiz.questions().readBlock() != QuestionSection::BlockEnd::EndOfFile) {
    }
    result.findings = Checker(quiz, recorder.lines, room).run();
    std::stable_sort(result.findings.begin(), result.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return result;
}

}  // namespace kestrelon
