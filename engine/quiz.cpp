#include "quiz.h"

#include "fields.h"
#include "paths.h"
#include "utf8.h"

#include <algorithm>

namespace kestrelon {

namespace {

Text Trimmed(TextView text)
{
    const auto first = text.find_first_not_of(u' ');
    return first == TextView::npos ? Text() : Text(text.substr(first, text.find_last_not_of(u' ') - first + 1));
}

// The first character of text, both halves of a pair beyond the Basic Multilingual
// Plane included.
TextView FirstCharacter(TextView text)
{
    const bool pair = text.size() >= 2 && IsHighSurrogate(text[0]);
    return text.substr(0, pair ? 2 : 1);
}

}  // namespace

std::optional<int> CategoryNamed(const QuizHeader& header, TextView name)
{
    if (grammar::IsAllCategories(name))
        return 0;
    // An empty name would match the unused categories and ask about a column that
    // has none.
    if (name.empty())
        return std::nullopt;
    for (int k = 1; k <= grammar::kMaxCategories; ++k)
        if (header.categories[static_cast<std::size_t>(k - 1)] == name)
            return k;
    return std::nullopt;
}

// Reads one file into one Quiz; used once.
class QuizReader {
public:
    QuizReader(const Text& path, LoadObserver* observer, const ReadOptions& options)
        : m_path(path), m_observer(observer), m_options(options)
    {
    }

    QuizReading read();

private:
    bool fail(LoadFailure failure, std::size_t line, Text detail = {});
    std::size_t lineNumber() const { return m_stream->lineNumber(); }
    void note(LineRole role, const Text& line) const
    {
        if (m_observer)
            m_observer->line(lineNumber(), role, line);
    }
    void note(LineRole role, std::string_view line) const
    {
        if (m_observer)
            m_observer->line(lineNumber(), role, Decode(line, m_stream->encoding()));
    }
    bool readHeader();
    bool readAnswerBlock();
    bool readDataBlock();
    void readHeaderRecord(const Text& record);
    // Notes a header line meant as DATA=OBJECT that is not.
    void suspectData(const Text& line);

    // Whether line, the one just read, is the one the options take as keyword.
    bool meantAs(std::size_t line) const { return line != 0 && line == lineNumber(); }
    void readOnPast();

    const Text& m_path;
    LoadObserver* m_observer;
    const ReadOptions& m_options;
    bool m_magicRead = false;
    bool m_tooMany = false;
    std::size_t m_inData = 0;    // the first ANSWER or QUESTIONS line of the data being read
    bool m_headerEnded = false;  // the QUESTIONS line was read
    // A line read ahead by the ANSWER block that the header goes on with.
    std::optional<Text> m_pending;
    std::unique_ptr<TextStream> m_stream;
    std::unique_ptr<Quiz> m_quiz = std::make_unique<Quiz>();
    QuizReading m_reading;
    Text m_dataKind;  // what the last DATA= line names
    // Lines that explain a later failure better than the failure itself: a line
    // meant as DATA=OBJECT explains a quiz without data lines; a QUESTIONS line an
    // ANSWER block took, or a line that looks like QUESTIONS, a header that never
    // ends.
    LoadError m_dataSuspect;
    LoadError m_questionsSuspect;
    // The last ANSWER block: the categories it reached when it was read, those it
    // gave a line of their own, and its default line.
    struct AnswerBlock {
        int reached = 0;
        std::array<bool, grammar::kMaxCategoryNumber + 1> own{};
        Text defaultLine;
    };
    std::optional<AnswerBlock> m_answerBlock;
    // The last ANSWER block's default line reaches the categories named after it.
    void defaultLateCategories();
};

QuizReading ReadQuiz(const Text& path, LoadObserver* observer, const ReadOptions& options)
{
    return QuizReader(path, observer, options).read();
}

bool QuizReader::fail(LoadFailure failure, std::size_t line, Text detail)
{
    // Reading stopped at a limit: that is why the rest of the file seemed missing.
    if (failure != LoadFailure::Missing && failure != LoadFailure::Unreadable && m_stream) {
        if (m_stream->limit() == StreamLimit::LineTooLong) {
            failure = LoadFailure::LineTooLong;
            line = m_stream->limitLine();
            detail.clear();
        } else if (m_stream->limit() == StreamLimit::FileTooLarge) {
            failure = LoadFailure::FileTooLarge;
            line = 0;
            detail.clear();
        }
    }
    // Reading on, the first reason stays the one given; each later one is kept too.
    if (m_options.readOn && m_reading.error)
        m_reading.moreErrors.push_back({failure, line, std::move(detail)});
    else
        m_reading.error = {failure, line, std::move(detail)};
    return false;
}

QuizReading QuizReader::read()
{
    // Opened once and told apart on the open file: a look at the name first could
    // meet another file than the one then opened.
    const auto path = ToPath(m_path);
    if (!path || path->empty()) {
        fail(LoadFailure::Missing, 0);
        return std::move(m_reading);
    }
    m_stream = std::make_unique<TextStream>(*path);
    if (!m_stream->isOpen()) {
        if (m_stream->openFault() == FileFault::Missing)
            fail(LoadFailure::Missing, 0);
        else
            fail(LoadFailure::Unreadable, 0, FromUtf8(m_stream->openError()));
        return std::move(m_reading);
    }
    m_reading.encoding = m_stream->encoding();
    m_reading.fileEncoding = m_stream->fileEncoding();
    m_reading.strays = m_stream->strays();
    m_quiz->m_encoding = m_stream->encoding();
    m_quiz->m_stamp = m_stream->stamp();
    m_quiz->m_stampSettled = m_stream->stampSettled();
    if (m_stream->limit() == StreamLimit::FileTooLarge) {
        fail(LoadFailure::FileTooLarge, 0);
    } else if (readHeader() || (m_options.readOn && m_headerEnded)) {
        // The questions are read from memory, so that an author can save the file
        // while the quiz runs; the end of the pass reads it anew.
        QuestionSection::Runs runs = QuestionSection::FindRuns(*m_stream);
        if (m_stream->limit() == StreamLimit::None) {
            const std::size_t questionsLine = lineNumber();
            m_quiz->m_delimiterBytes = ByteDelimiter(m_quiz->m_delimiter, m_quiz->m_encoding);
            m_quiz->m_questions = std::make_unique<QuestionSection>(std::move(m_stream), m_quiz->m_header.categoryCount,
                                                                    m_observer, std::move(runs));
            // A quiz that can never ask a question is no quiz: its question section
            // must not end before its first block (SCORES there still shows a score).
            const QuestionSection::Ahead ahead = m_quiz->m_questions->lookAhead();
            if (ahead.end == QuestionSection::BlockEnd::EndOfFile)
                fail(LoadFailure::NoQuestion, questionsLine);
            else if (ahead.end == QuestionSection::BlockEnd::EmptyLine)
                fail(LoadFailure::QuestionsEndAtOnce, ahead.line);
            else if (!m_reading.error)
                m_reading.quiz = std::move(m_quiz);
        } else {
            fail(LoadFailure::NoQuestionsLine, 0);  // stands for the limit reached
        }
    }
    if (m_options.readOn && m_reading.error)
        readOnPast();
    return std::move(m_reading);
}

void QuizReader::readOnPast()
{
    if (!m_magicRead || !m_quiz)
        return;
    // The line meant as DATA=OBJECT explains a quiz without data lines also when
    // the header never ended.
    if (!m_headerEnded && m_quiz->m_lines.empty() && m_dataSuspect)
        fail(m_dataSuspect.failure, m_dataSuspect.line, m_dataSuspect.detail);
    if (!m_quiz->m_questions)
        m_quiz->m_delimiterBytes = ByteDelimiter(m_quiz->m_delimiter, m_quiz->m_encoding);
    m_reading.partial = std::move(m_quiz);
}

bool QuizReader::readHeader()
{
    if (m_stream->atEnd())
        return fail(LoadFailure::Empty, 0);
    Text line;
    for (;;) {
        if (m_stream->atEnd())
            return fail(LoadFailure::CommentsOnly, lineNumber());
        line = m_stream->readLine();
        if (!line.starts_with(grammar::kCommentMark))
            break;
        note(LineRole::Comment, line);
    }
    if (!line.starts_with(grammar::kMagic)) {
        fail(LoadFailure::NoMagic, lineNumber(), line);
        // Read on only past a line meant as the magic line: the rest of a file that
        // has none is likely no quiz at all.
        const auto lookAlike = grammar::LookAlikeKeyword(line);
        if (!m_options.readOn
            || (line.find(grammar::kMagic) == Text::npos
                && !(lookAlike && lookAlike->keyword == grammar::Keyword::Magic)))
            return false;
    }
    note(LineRole::Magic, line);
    m_magicRead = true;

    Quiz& quiz = *m_quiz;
    bool defaultTaken = false;
    while (m_pending || !m_stream->atEnd()) {
        if (m_pending) {
            line = std::move(*m_pending);
            m_pending.reset();
        } else {
            line = m_stream->readLine();
        }
        if (meantAs(m_options.questionsLine)) {
            note(LineRole::Questions, line);
            m_headerEnded = true;
            defaultLateCategories();
            if (quiz.m_lines.empty())
                return fail(LoadFailure::NoDataLines, lineNumber());
            return !m_reading.error;
        }
        if (meantAs(m_options.tableLine)) {
            note(LineRole::Data, line);
            m_dataKind = grammar::kObjectTable;
            if (!readDataBlock())
                return false;
            continue;
        }
        if (line.starts_with(grammar::kDelimiterKey)) {
            note(LineRole::Delimiter, line);
            quiz.m_delimiter = grammar::DelimiterValue(line);
        } else if (line.starts_with(grammar::kNoneOfAboveKey)) {
            note(LineRole::NoneOfAbove, line);
            quiz.m_noneOfTheAbove = FirstCharacter(grammar::From(line, grammar::kNoneOfAboveKey.size() + 1))
                                 == grammar::kNoneOfAboveOn;
        } else if (line == grammar::kAnswerLine) {
            note(LineRole::Answer, line);
            if (!readAnswerBlock())
                return false;
        } else if (line.starts_with(grammar::kDefaultKey) && !defaultTaken) {
            note(LineRole::Default, line);
            quiz.m_defaultCategory = grammar::From(line, grammar::kDefaultKey.size() + 1);
            // An empty name is no choice: a later DEFAULT= line may still make one.
            defaultTaken = !quiz.m_defaultCategory.empty();
        } else if (line.starts_with(grammar::kSectionKey)) {
            note(LineRole::Section, line);
        } else if (line.starts_with(grammar::kLanguageKey)) {
            note(LineRole::Language, line);
            quiz.m_language = Trimmed(grammar::From(line, grammar::kLanguageKey.size() + 1));
        } else if (line.starts_with(grammar::kDataKey)) {
            note(LineRole::Data, line);
            m_dataKind = grammar::From(line, grammar::kDataKey.size() + 1);
            if (m_dataKind != grammar::kObjectTable)
                suspectData(line);
            if (!readDataBlock())
                return false;
        } else if (line.starts_with(grammar::kQuestionsLine)) {
            note(LineRole::Questions, line);
            m_headerEnded = true;
            defaultLateCategories();
            // A quiz without data lines can ask nothing: it is not a valid quiz.
            if (quiz.m_lines.empty()) {
                if (m_dataSuspect)
                    return fail(m_dataSuspect.failure, m_dataSuspect.line, m_dataSuspect.detail);
                return fail(LoadFailure::NoDataLines, lineNumber());
            }
            return !m_reading.error;
        } else {
            note(LineRole::Ignored, line);
            suspectData(line);
            if (!m_questionsSuspect) {
                const auto lookAlike = grammar::LookAlikeKeyword(line);
                if (lookAlike && lookAlike->keyword == grammar::Keyword::Questions)
                    m_questionsSuspect = {LoadFailure::QuestionsLookAlike, lineNumber(), line};
            }
        }
    }
    if (m_questionsSuspect)
        return fail(m_questionsSuspect.failure, m_questionsSuspect.line, m_questionsSuspect.detail);
    return fail(LoadFailure::NoQuestionsLine, lineNumber());
}

bool QuizReader::readAnswerBlock()
{
    auto& templates = m_quiz->m_answerTemplates;
    const int categories = m_quiz->m_header.categoryCount;
    const std::size_t start = lineNumber();
    for (int k = 1; k <= categories; ++k)
        templates[k].clear();
    if (m_stream->atEnd())
        return fail(LoadFailure::AnswerBlockRunsOut, start);
    AnswerBlock block{categories, {}, {}};
    Text line = m_stream->readLine();
    while (line.starts_with(grammar::kCategoryLine)) {
        note(LineRole::AnswerCategory, line);
        if (const auto category = grammar::ParseCategoryLine(line); category.usable()) {
            templates[*category.number] = Text(category.text);
            block.own[*category.number] = !category.text.empty();
        }
        if (m_stream->atEnd())
            return fail(LoadFailure::AnswerBlockRunsOut, start);
        line = m_stream->readLine();
    }
    if (meantAs(m_options.questionsLine)) {
        // Meant as the end of the header: the block has no default line.
        m_pending = std::move(line);
        m_answerBlock = std::move(block);
        return true;
    }
    note(LineRole::AnswerDefault, line);
    // A line that only looks like QUESTIONS is taken as the explanation too.
    const auto lookAlike = m_questionsSuspect ? std::nullopt : grammar::LookAlikeKeyword(line);
    if (!m_questionsSuspect
        && (line.starts_with(grammar::kQuestionsLine)
            || (lookAlike && lookAlike->keyword == grammar::Keyword::Questions)))
        m_questionsSuspect = {LoadFailure::QuestionsSwallowed, lineNumber(), line};
    for (int k = 1; k <= categories; ++k)
        if (templates[k].empty())
            templates[k] = line;
    block.defaultLine = std::move(line);
    m_answerBlock = std::move(block);
    return true;
}

void QuizReader::defaultLateCategories()
{
    // A block above the data block is read before the categories are known: its
    // default line still explains each category it gives no line of its own, in
    // the first pass as in every later one.
    if (!m_answerBlock)
        return;
    auto& templates = m_quiz->m_answerTemplates;
    for (int k = m_answerBlock->reached + 1; k <= m_quiz->m_header.categoryCount; ++k)
        if (!m_answerBlock->own[static_cast<std::size_t>(k)])
            templates[static_cast<std::size_t>(k)] = m_answerBlock->defaultLine;
}

void QuizReader::suspectData(const Text& line)
{
    if (m_dataSuspect)
        return;
    if (line.starts_with(grammar::kDataKey) && Trimmed(m_dataKind) == grammar::kObjectTable)
        m_dataSuspect = {LoadFailure::DataKeyWithBlank, lineNumber(), line};
    else if (grammar::LookAlikeDataObject(line))
        m_dataSuspect = {LoadFailure::DataKeyLookAlike, lineNumber(), line};
}

void QuizReader::readHeaderRecord(const Text& record)
{
    QuizHeader& header = m_quiz->m_header;
    const TextView delimiter = m_quiz->m_delimiter;
    header.title = LTrimSpaces(FieldView(record, 1, delimiter));
    for (int k = 1; k <= grammar::kMaxCategories; ++k) {
        Text& name = header.categories[static_cast<std::size_t>(k - 1)];
        name = LTrimSpaces(FieldView(record, static_cast<std::int16_t>(k + 1), delimiter));
        // A block that names none keeps the count of the block before it.
        if (!name.empty())
            header.categoryCount = k;
    }
    m_reading.header = header;
}

bool QuizReader::readDataBlock()
{
    const std::size_t start = lineNumber();
    if (m_stream->atEnd())
        return fail(LoadFailure::NoFieldNames, start);
    const Text record = m_stream->readLine();
    note(LineRole::FieldNames, record);
    if (m_dataKind != grammar::kObjectTable)
        return true;

    readHeaderRecord(record);
    // The data lines stay the file's bytes, decoded only when a question shows
    // them; every one takes at least two bytes, a character and its break. A later
    // data block starts the table anew.
    LineTable& lines = m_quiz->m_lines;
    const auto bytes = m_stream->bytes();
    const std::size_t first = m_stream->position();
    lines.start(bytes, first, std::min<std::size_t>(grammar::kMaxDataLines, (bytes->size - first) / 2 + 1));
    m_inData = 0;
    for (;;) {
        if (m_stream->atEnd()) {
            m_reading.keywordInData = m_inData;
            return fail(LoadFailure::DataRunsOut, start);
        }
        const std::string_view line = m_stream->readLineBytes();
        const bool blank = line.find_first_not_of(' ') == std::string_view::npos;  // empty once its blanks go
        if (meantAs(m_options.dataEndLine)) {
            // The header goes on with this line, as after the empty line meant above it.
            m_pending = Decode(line, m_stream->encoding());
            return true;
        }
        if (m_options.readOn && m_reading.keywordInData == 0 && m_inData == 0) {
            // The keywords are ASCII: the same bytes in every encoding lines are kept in.
            const std::string_view questions = "QUESTIONS";
            if (line == "ANSWER" || line.starts_with(questions))
                m_inData = lineNumber();
        }
        if (m_stream->atEnd()) {
            if (!blank)
                m_reading.keywordInData = m_inData;
            return blank ? fail(LoadFailure::NoQuestionsLine, lineNumber()) : fail(LoadFailure::DataRunsOut, start);
        }
        if (blank) {
            note(LineRole::DataEnd, line);
            return true;
        }
        if (lines.size() == grammar::kMaxDataLines) {
            // Reading on, the lines past the limit are read but not kept.
            const bool first = !m_tooMany;
            m_tooMany = true;
            if (first)
                fail(LoadFailure::TooManyDataLines, lineNumber());
            if (!m_options.readOn)
                return false;
            continue;
        }
        if (m_observer)
            m_observer->dataLine(lineNumber(), line, m_stream->encoding());
        lines.push_back(m_stream->position());
    }
}

}  // namespace kestrelon
