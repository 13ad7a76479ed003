/*
 * Walks the question section block by block, moving one stream position forward and leaving the
 * last block's templates and numbers in members for the caller. The observer, if there is one,
 * hears each line as it is read. A look-ahead runs the same reading in silence and then puts back
 * the place, templates and numbers, so that the next real read meets the same block.
 */
#include "questionsection.h"

#include <utility>

namespace kestrelon {

QuestionSection::QuestionSection(std::unique_ptr<TextStream> stream, int categoryCount, LoadObserver* observer)
    : m_stream(std::move(stream)), m_categoryCount(categoryCount), m_observer(observer)
{
}

void QuestionSection::note(LineRole role, const Text& line) const
{
    if (m_observer)
        m_observer->line(m_stream->lineNumber(), role, line);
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
    // lineNumber follows the stream, so it must be taken before moveTo sets the stream back.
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
    Text line = m_stream->readLine();
    if (line.empty()) {
        note(LineRole::SectionEnd, line);
        return BlockEnd::EmptyLine;
    }
    // Templates do not carry over from block to block, as the numbers do; a category still empty
    // at the end gets the question line's text.
    for (int k = 1; k <= m_categoryCount; ++k)
        m_templates[k].clear();
    if (line.starts_with(grammar::kScoresLine)) {
        note(LineRole::Scores, line);
        return BlockEnd::Scores;
    }
    while (line.starts_with(grammar::kCategoryLine)) {
        note(LineRole::QuestionCategory, line);
        if (const auto category = grammar::ParseCategoryLine(line); category.usable())
            m_templates[*category.number] = LTrimSpaces(category.text);
        if (m_stream->atEnd())
            return BlockEnd::EndOfFile;
        line = m_stream->readLine();
    }
    note(LineRole::QuestionLine, line);
    const auto question = grammar::ParseQuestionLine(line);
    if (question.range) {
        if (question.start)
            m_rangeStart = *question.start;
        if (question.finish)
            m_rangeFinish = *question.finish;
    } else {
        if (question.start)
            m_rangeStart = *question.start;
        // A single number is a range of one: 7 gives 7 to 7. After 3-5, a single number that
        // cannot be read leaves 3 to 3.
        m_rangeFinish = m_rangeStart;
    }
    for (int k = 1; k <= m_categoryCount; ++k)
        if (m_templates[k].empty())
            m_templates[k] = Text(question.text);
    return BlockEnd::Block;
}

}  // namespace kestrelon
