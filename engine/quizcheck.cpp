#include "quizcheck.h"

#include "checkfindings.h"
#include "datacheck.h"
#include "headercheck.h"
#include "questioncheck.h"
#include "quiz.h"

#include <memory>

namespace kestrelon {

namespace {

using namespace check;

// Looks over the reader's shoulder, line by line, and then over the quiz it made:
// the header lines as they are read, the data lines from the quiz, the question
// lines as the question section reads them.
class Checker : public LoadObserver {
public:
    // tableLine: a line the reader takes for DATA=OBJECT, though not written so.
    Checker(const TextRoom& room, std::size_t tableLine) : m_state(room) { m_state.tableLine = tableLine; }

    void line(std::size_t number, LineRole role, const Text& text) override
    {
        if (InQuestionSection(role))
            m_questions.line(number, role, text);
        else
            m_header.line(number, role, text);
    }
    void dataLine(std::size_t number, std::string_view, TextEncoding) override { m_header.dataLine(number); }

    // The header has been read into quiz: what needs the whole header, and the data.
    // toldLine: a line whose error already names its stray bytes (0: none).
    void headerRead(const Quiz& quiz, const StrayBytes& strays, FileEncoding encoding, std::size_t toldLine)
    {
        m_state.quiz = &quiz;
        m_header.endDataRun();
        strayBytes(strays, encoding, toldLine);
        m_data.delimiterCause(quiz);
        m_header.headerRead();
        m_data.dataLines(quiz, encoding);
    }
    QuestionCheck& questions() { return m_questions; }

    void error(const Finding& finding) { m_state.findings.error(finding); }
    std::vector<Finding> take() { return m_state.findings.take(); }

    // For the preview.
    std::size_t firstDataLine() const { return m_header.firstDataLine(); }
    const std::vector<std::size_t>& distinctValues() const { return m_data.distinctValues(); }

private:
    void strayBytes(const StrayBytes& strays, FileEncoding encoding, std::size_t toldLine);

    CheckState m_state;
    HeaderCheck m_header{m_state};
    DataCheck m_data{m_state, m_header};
    QuestionCheck m_questions{m_state, m_data};
};

// The character a stray byte is shown as, kept out of the marked texts.
constexpr TextView kReplacementMark = u"\uFFFD";

void Checker::strayBytes(const StrayBytes& strays, FileEncoding encoding, std::size_t toldLine)
{
    const bool utf16 = encoding == FileEncoding::Utf16LittleEndian || encoding == FileEncoding::Utf16BigEndian;
    for (const StrayLine& stray : strays.first) {
        if (stray.line == toldLine)
            continue;
        if (utf16)
            m_state.warn(
                Check::StrayBytes, stray.line,
                Format(TrN(u"this line holds {count} character that UTF-16 cannot hold (half of a pair, or a byte "
                           "left over), shown as {mark} (from column {column}): type it again",
                           u"this line holds {count} characters that UTF-16 cannot hold (half of a pair, or a byte "
                           "left over), shown as {mark} (from column {column}): type them again",
                           static_cast<long long>(stray.count)),
                       {{u"count", Number(stray.count)},
                        {u"mark", Text(kReplacementMark)},
                        {u"column", Number(stray.column)}}));
        else
            m_state.warn(
                Check::StrayBytes, stray.line,
                Format(TrN(u"this line holds {count} byte that is not UTF-8, shown as {mark} (from column {column}): "
                           "the line was likely pasted from a file in another encoding, such as Windows-1252 "
                           "(\"ANSI\"); type its letters again",
                           u"this line holds {count} bytes that are not UTF-8, shown as {mark} (from column {column}): "
                           "the line was likely pasted from a file in another encoding, such as Windows-1252 "
                           "(\"ANSI\"); type its letters again",
                           static_cast<long long>(stray.count)),
                       {{u"count", Number(stray.count)},
                        {u"mark", Text(kReplacementMark)},
                        {u"column", Number(stray.column)}}));
    }
    if (strays.lines > strays.first.size())
        m_state.findings.more(Check::StrayBytes, strays.lines - strays.first.size());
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
    // Reached only by a value that is none of the enumerators. The switch has no default case, so
    // a compiler that warns of unhandled enumerators can point out a new encoding without a name.
    return {};
}

}  // namespace

std::size_t FixStart(TextView text)
{
    std::size_t cut = TextView::npos;
    std::size_t quoted = 0;  // quotes open; the file's text may hold quote marks of its own
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'\u201C')
            ++quoted;
        else if (text[i] == u'\u201D' && quoted > 0)
            --quoted;
        else if (quoted == 0 && (text[i] == u';' || text[i] == u':') && text[i + 1] == u' ')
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
    // Read on past a mistake that stops the player, as a compiler does, so that a
    // file with several shows them all at once.
    ReadOptions options;
    options.readOn = true;
    auto checker = std::make_unique<Checker>(room, 0);
    QuizReading reading = ReadQuiz(path, checker.get(), options);
    std::vector<LoadError> errors;
    if (!reading.quiz) {
        errors.push_back(reading.error);
        errors.insert(errors.end(), reading.moreErrors.begin(), reading.moreErrors.end());
        // A line meant as QUESTIONS or DATA=OBJECT: read again taking it for that,
        // to check what follows it as the player reads it once it is mended.
        for (const LoadError& error : errors) {
            const bool questions = error.failure == LoadFailure::QuestionsLookAlike
                                || error.failure == LoadFailure::QuestionsSwallowed;
            const bool table = error.failure == LoadFailure::DataKeyWithBlank
                            || error.failure == LoadFailure::DataKeyLookAlike;
            if (questions && options.questionsLine == 0)
                options.questionsLine = error.line;
            if (table && options.tableLine == 0)
                options.tableLine = error.line;
        }
        // Data lines that run to the end of the file over ANSWER or QUESTIONS: the
        // empty line was meant above it.
        options.dataEndLine = reading.keywordInData;
        if (options.questionsLine != 0 || options.tableLine != 0 || options.dataEndLine != 0) {
            checker = std::make_unique<Checker>(room, options.tableLine);
            QuizReading again = ReadQuiz(path, checker.get(), options);
            const auto known = [&](const LoadError& error) {
                for (const LoadError& e : errors)
                    if (e.failure == error.failure && e.line == error.line)
                        return true;
                return false;
            };
            std::vector<LoadError> found;
            if (again.error)
                found.push_back(again.error);
            found.insert(found.end(), again.moreErrors.begin(), again.moreErrors.end());
            for (const LoadError& error : found)
                if (!known(error))
                    errors.push_back(error);
            reading.partial = again.quiz ? std::move(again.quiz) : std::move(again.partial);
            if (again.header)
                reading.header = std::move(again.header);
        }
    }

    CheckResult result;
    result.loaded = reading.quiz != nullptr;
    result.encoding = EncodingName(reading.fileEncoding);
    if (reading.header) {
        result.title = reading.header->title;
        for (int k = 1; k <= reading.header->categoryCount; ++k)
            result.categories.push_back({reading.header->categories[static_cast<std::size_t>(k - 1)], 0});
    }
    std::size_t strayLine = 0;
    for (const LoadError& error : errors) {
        if (error.failure == LoadFailure::NoMagic && error.detail.find(u'\uFFFD') != Text::npos)
            strayLine = error.line;
        checker->error({Finding::Kind::Error, error.line, ReasonText(error), Check::LoadError});
        if (error.failure == LoadFailure::QuestionsEndAtOnce)
            checker->questions().passEmptyLine(error.line);
    }
    Quiz* quiz = result.loaded ? reading.quiz.get() : reading.partial.get();
    if (!quiz) {
        result.findings = checker->take();
        return result;
    }
    checker->headerRead(*quiz, reading.strays, reading.fileEncoding, strayLine);
    if (quiz->hasQuestions()) {
        // The question section as the player reads it, block by block, on past an
        // empty line, which ends the pass, to see the lines the player never reaches.
        QuestionSection& section = quiz->questions();
        QuestionCheck& questions = checker->questions();
        while (questions.wantsMore()) {
            const QuestionSection::BlockEnd end = section.readBlock();
            if (end == QuestionSection::BlockEnd::EndOfFile)
                break;
            if (end == QuestionSection::BlockEnd::Block)
                questions.blockRead(section.rangeStart(), section.rangeFinish());
        }
        questions.questionsRead();
    }
    result.findings = checker->take();
    if (!result.loaded)
        return result;

    const auto& distinct = checker->distinctValues();
    for (std::size_t c = 0; c < result.categories.size() && c < distinct.size(); ++c)
        result.categories[c].distinctValues = distinct[c];
    result.dataLineCount = quiz->lineCount();
    result.firstDataLine = checker->firstDataLine();
    for (std::size_t i = 0; i < quiz->lineCount() && i < CheckResult::kPreviewLines; ++i) {
        std::vector<Text> fields;
        for (int column = 1; column <= quiz->header().categoryCount + 1; ++column)
            fields.push_back(quiz->value(i, column));
        result.firstDataLines.push_back(std::move(fields));
    }
    return result;
}

}  // namespace kestrelon
