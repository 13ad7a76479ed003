/*
 * Reads question blocks as raw line bytes and leaves decoding a template, where it can, until the
 * block's CATEGORY lines are over. FindRuns walks the rest of the stream once for long stretches
 * of CATEGORY lines; readBlock then jumps over such a stretch and takes its recorded result. Both
 * go through ReadCategoryBytes, so a jumped line and a line read singly set the same template.
 * Templates wait as views into the stream's bytes, so runs belong with the stream they were found
 * in. lookAhead borrows readBlock and then puts the section's state back.
 */
#include "questionsection.h"

#include "fields.h"
#include "numbers.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace kestrelon {

namespace {

// The keywords of the section as the file's bytes: ASCII, one byte a character in
// either encoding.
constexpr bool SameAscii(std::string_view bytes, TextView text)
{
    if (bytes.size() != text.size())
        return false;
    // The 0x80 test matters although the values match: U+00E9 equals the byte 0xE9, yet UTF-8
    // writes that character in two bytes.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != text[i] || text[i] >= 0x80)
            return false;
    return true;
}
constexpr std::string_view kCategoryBytes = "CATEGORY ";
constexpr std::string_view kScoresBytes = "SCORES";
// The byte keywords repeat the grammar's; changing one without the other stops the build here.
static_assert(SameAscii(kCategoryBytes, grammar::kCategoryLine) && SameAscii(kScoresBytes, grammar::kScoresLine));

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What a CATEGORY line sets, read from its bytes: the number is the two characters
// after "CATEGORY ", the text what follows them. While those two are one byte each
// (always in Windows-1252), characters and bytes count alike up to the text; a line
// where they are not is read as text (Decoded).
struct CategoryBytes {
    enum class Kind { Unusable, Bytes, Decoded } kind;
    std::size_t number = 0;
    std::string_view text;
};

CategoryBytes ReadCategoryBytes(std::string_view line, TextEncoding encoding)
{
    constexpr std::size_t kNumberAt = grammar::kCategoryLine.size();
    // A position past the end counts as one byte, so a line cut short still reaches the number
    // parsing below.
    const auto oneByte = [&](std::size_t i) {
        return i >= line.size() || encoding == TextEncoding::Windows1252 || static_cast<unsigned char>(line[i]) < 0x80;
    };
    // In UTF-8 an é in the number takes two bytes, so the text would start at byte 12 and not 11,
    // and fixed offsets would cut it wrongly.
    if (!oneByte(kNumberAt) || !oneByte(kNumberAt + 1))
        return {CategoryBytes::Kind::Decoded, 0, {}};
    const std::string_view numberBytes = line.substr(std::min(kNumberAt, line.size()), 2);
    std::optional<std::int16_t> number;
    // "7 " and "10", as nearly every line writes it, read at once; the rest as any
    // number of the format.
    if (numberBytes.size() == 2 && IsDigit(numberBytes[0]) && (numberBytes[1] == ' ' || IsDigit(numberBytes[1]))) {
        number = static_cast<std::int16_t>(numberBytes[1] == ' ' ? numberBytes[0] - '0'
                                                                 : (numberBytes[0] - '0') * 10 + numberBytes[1] - '0');
    } else {
        // A line that ends after one digit, such as "CATEGORY 7", comes this way too, with a
        // single unit.
        std::array<char16_t, 2> units{};
        for (std::size_t i = 0; i < numberBytes.size(); ++i)
            units[i] = Cp1252ToUnicode(static_cast<unsigned char>(numberBytes[i]));  // ASCII in UTF-8
        number = NumberFromText(TextView(units.data(), numberBytes.size()));
    }
    // Callers index arrays and shift a bit by this number without a check of their own, so
    // usable() has to bound it.
    if (!grammar::CategoryLine{number, {}}.usable())
        return {CategoryBytes::Kind::Unusable, 0, {}};
    // "CATEGORY 7" has 10 bytes and its text would start at 11, where substr throws; the min gives
    // an empty text instead.
    return {CategoryBytes::Kind::Bytes, static_cast<std::size_t>(*number),
            LTrimBytes(line.substr(std::min(kNumberAt + 2, line.size())))};
}

}  // namespace

QuestionSection::QuestionSection(std::unique_ptr<TextStream> stream, int categoryCount, LoadObserver* observer,
                                 Runs runs)
    : m_stream(std::move(stream)), m_runs(std::move(runs)), m_categoryCount(categoryCount), m_observer(observer)
{
    if (m_stream)
        m_start = m_stream->place();
}

// The range goes back to 0 so that an unreadable first number gives the same result in every pass.
// The runs stay, since the bytes they point into are the same.
void QuestionSection::rewind()
{
    if (m_stream)
        m_stream->moveTo(m_start);
    m_templates = {};
    m_rangeStart = 0;
    m_rangeFinish = 0;
}

void QuestionSection::note(LineRole role, std::string_view line) const
{
    if (m_observer)
        m_observer->line(m_stream->lineNumber(), role, Decode(line, m_stream->encoding()));
}

void QuestionSection::takeCategory(std::string_view line)
{
    const TextEncoding encoding = m_stream->encoding();
    const CategoryBytes read = ReadCategoryBytes(line, encoding);
    if (read.kind == CategoryBytes::Kind::Bytes) {
        m_pending[read.number] = {true, false, read.text};
        return;
    }
    if (read.kind == CategoryBytes::Kind::Unusable)
        return;
    const Text text = Decode(line, encoding);
    if (const auto category = grammar::ParseCategoryLine(text); category.usable()) {
        const auto k = static_cast<std::size_t>(*category.number);
        m_templates[k] = LTrimSpaces(category.text);
        // Marked decoded, so that settle leaves the text just stored alone. A later line for the
        // same category replaces the mark, so the last line wins either way.
        m_pending[k] = {true, true, {}};
    }
}

QuestionSection::Runs QuestionSection::FindRuns(TextStream& stream)
{
    const TextStream::Place saved = stream.place();
    const TextEncoding encoding = stream.encoding();
    Runs runs;
    Run run{};
    std::size_t length = 0;
    bool steppable = true;  // every line of the run read from its bytes
    const auto endRun = [&](TextStream::Place end) {
        // A run with a decoded line is dropped, as that template has no byte view to record;
        // readBlock then reads it line by line.
        if (length >= kLongRun && steppable) {
            run.end = end;
            runs.push_back(run);
        }
        length = 0;
    };
    while (!stream.atEnd()) {
        // Taken before the read, because this place is both the start of a new run and the end of
        // the one before.
        const TextStream::Place at = stream.place();
        const std::string_view line = stream.readLineBytes();  // sets the limit at a line too long
        if (!line.starts_with(kCategoryBytes)) {
            endRun(at);
            continue;
        }
        if (length++ == 0) {
            run = Run{};
            run.start = at.position;
            steppable = true;
        }
        const CategoryBytes read = ReadCategoryBytes(line, encoding);
        if (read.kind == CategoryBytes::Kind::Bytes) {
            run.set |= std::uint32_t{1} << read.number;
            run.templates[read.number] = read.text;
        } else if (read.kind == CategoryBytes::Kind::Decoded) {
            steppable = false;
        }
    }
    // The stream is not moved back here, so a caller has to look at its limit before reading on.
    if (stream.limit() != StreamLimit::None)
        return {};
    // Closes a run that reaches the end of the file, and must come before the stream moves back.
    endRun(stream.place());
    stream.moveTo(saved);
    runs.shrink_to_fit();
    return runs;
}

QuestionSection::Ahead QuestionSection::lookAhead()
{
    if (!m_stream)
        return {BlockEnd::EndOfFile, 0};
    const TextStream::Place place = m_stream->place();
    LoadObserver* const observer = std::exchange(m_observer, nullptr);
    const auto templates = m_templates;
    const auto start = m_rangeStart;
    const auto finish = m_rangeFinish;
    const BlockEnd end = readBlock();
    // The line number is taken before moveTo changes it.
    const Ahead ahead{end, m_stream->lineNumber()};
    m_stream->moveTo(place);
    m_observer = observer;
    m_templates = templates;
    m_rangeStart = start;
    m_rangeFinish = finish;
    return ahead;
}

QuestionSection::BlockEnd QuestionSection::readBlock()
{
    if (!m_stream || m_stream->atEnd())
        return BlockEnd::EndOfFile;
    // Read as the file's bytes: only the templates that stay and the question line
    // are decoded (and every line for an observer).
    std::size_t lineStart = m_stream->position();
    std::string_view line = m_stream->readLineBytes();
    if (line.empty()) {
        note(LineRole::SectionEnd, line);
        return BlockEnd::EmptyLine;
    }
    // An empty line returns before this and leaves the last block's templates in place; a SCORES
    // line clears them. Neither touches the range.
    for (int k = 1; k <= m_categoryCount; ++k)
        m_templates[k].clear();
    if (line.starts_with(kScoresBytes)) {
        note(LineRole::Scores, line);
        return BlockEnd::Scores;
    }
    m_pending = {};
    const auto settle = [&] {
        for (std::size_t k = 0; k < m_pending.size(); ++k)
            if (m_pending[k].set && !m_pending[k].decoded)
                m_templates[k] = Decode(m_pending[k].bytes, m_stream->encoding());
    };
    if (!m_observer && !m_runs.empty() && line.starts_with(kCategoryBytes)) {
        // FindRuns adds runs in file order, so they are sorted by start. Only an exact match
        // counts: with runs at 500 and 9000, a block at 9000 takes the second.
        const auto run = std::lower_bound(m_runs.begin(), m_runs.end(), lineStart,
                                          [](const Run& r, std::size_t at) { return r.start < at; });
        if (run != m_runs.end() && run->start == lineStart) {
            // Its lines set what its end says; the loop below reads none of them.
            for (std::size_t k = 0; k < m_pending.size(); ++k)
                if (run->set & (std::uint32_t{1} << k))
                    m_pending[k] = {true, false, run->templates[k]};
            m_stream->moveTo(run->end);
            // CATEGORY lines with no line after them make no block, just as in the loop below.
            if (m_stream->atEnd()) {
                settle();
                return BlockEnd::EndOfFile;
            }
            lineStart = m_stream->position();
            line = m_stream->readLineBytes();
        }
    }
    while (line.starts_with(kCategoryBytes)) {
        if (m_observer)
            note(LineRole::QuestionCategory, line);
        takeCategory(line);
        if (m_stream->atEnd()) {
            settle();
            return BlockEnd::EndOfFile;
        }
        line = m_stream->readLineBytes();
    }
    // From here any line is the question line, even an empty one or SCORES, because those end the
    // section only as a block's first line.
    settle();
    note(LineRole::QuestionLine, line);
    const Text text = Decode(line, m_stream->encoding());
    const auto question = grammar::ParseQuestionLine(text);
    if (question.range) {
        if (question.start)
            m_rangeStart = *question.start;
        if (question.finish)
            m_rangeFinish = *question.finish;
    } else {
        // After a block 5 to 8, a single 9 gives 9 to 9, while a single number that cannot be read
        // keeps 5 and gives 5 to 5.
        if (question.start)
            m_rangeStart = *question.start;
        m_rangeFinish = m_rangeStart;
    }
    // Runs after settle, so a CATEGORY line without text also falls back to the question line's
    // text.
    for (int k = 1; k <= m_categoryCount; ++k)
        if (m_templates[k].empty())
            m_templates[k] = Text(question.text);
    return BlockEnd::Block;
}

}  // namespace kestrelon
