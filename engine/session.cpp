#include "session.h"

#include "placeholders.h"

#include <algorithm>
#include <numeric>

namespace kestrelon {

QuizSession::QuizSession(RandomSource& random, LoadObserver* observer) : m_random(random), m_observer(observer) {}

QuizSession::~QuizSession() = default;

LoadReport QuizSession::load(const Text& path)
{
    m_path = path;
    m_random.seedFromClock();
    // The quiz read last goes before this one is read, or a reload at the end of a
    // pass of the largest quiz would hold it twice.
    m_draw.reset();
    m_quiz.reset();
    m_unasked.clear();
    QuizReading reading = ReadQuiz(path, m_observer);
    LoadReport report{reading.quiz != nullptr, reading.error, reading.header};
    m_error = reading.error;
    if (reading.header)
        m_header = *reading.header;
    if (reading.quiz) {
        m_quiz = std::move(reading.quiz);
        m_draw = std::make_unique<OptionDraw>(*m_quiz, m_random);
        m_unasked.resize(m_quiz->lineCount());
        std::iota(m_unasked.begin(), m_unasked.end(), std::int16_t{0});
        if (m_categoryName.empty())
            m_categoryName = m_quiz->defaultCategory();
        select(m_categoryName);
    }
    return report;
}

void QuizSession::chooseCategory(const Text& name)
{
    m_categoryName = name;
    select(name);
}

void QuizSession::select(const Text& name)
{
    if (const auto category = CategoryNamed(m_header, name))
        m_category = *category;
}

Step QuizSession::answer(std::optional<int> choice)
{
    return step(false, choice);
}

Step QuizSession::askAgain()
{
    return step(true, std::nullopt);
}

Step QuizSession::step(bool same, std::optional<int> choice)
{
    Step step;
    bool ready = true;
    if (!m_quiz) {
        // The file failed to load: read it again rather than ask from a half-read
        // file, and change nothing while it stays broken.
        m_questionNumber = 0;
        step.reload = load(m_path);
        ready = step.reload->loaded;
    }
    if (ready) {
        if (!m_optionsShown)
            m_optionsShown = true;
        else if (!same)
            scoreAnswer(choice, step);
        if (!nextQuestion(same, step)) {
            m_questionNumber = 0;
            step.reload = load(m_path);
        }
    }
    // A window whose quiz no longer loads never shows a question left from before.
    if (!m_quiz && m_optionsShown) {
        m_optionsShown = false;
        m_awaitingAnswer = false;
        step.shows = Step::Shows::Introduction;
    }
    step.optionsShown = m_optionsShown;
    return step;
}

void QuizSession::scoreAnswer(std::optional<int> choice, Step& step)
{
    if (!m_awaitingAnswer || m_question.correct == 0)
        return;
    m_awaitingAnswer = false;
    // An option that shows the right answer's caption is right wherever it stands.
    const auto& options = m_question.options;
    const bool chosen = choice && *choice >= 1 && *choice <= grammar::kOptionCount;
    if (chosen && options[static_cast<std::size_t>(*choice - 1)] == options[static_cast<std::size_t>(m_question.correct - 1)]) {
        m_score.countRight();
        return;
    }
    m_score.countWrong();
    step.explanation = FillPlaceholders(m_quiz->answerTemplate(m_question.category), m_subject, m_categoryText,
                                        m_answerText);
}

bool QuizSession::nextQuestion(bool same, Step& step)
{
    if (!m_quiz)
        return false;
    QuestionSection& section = m_quiz->questions();
    if (same && m_questionNumber != 0) {
        // The same number again, built anew in the category now chosen.
    } else if (m_questionNumber != 0 && m_questionNumber < section.rangeFinish()) {
        ++m_questionNumber;
    } else {
        switch (section.readBlock()) {
        case QuestionSection::BlockEnd::Block:
            break;
        case QuestionSection::BlockEnd::Scores:
            m_optionsShown = false;
            step.shows = Step::Shows::Score;
            step.scoreLine = m_score.line();
            m_questionNumber = 0;
            return false;
        case QuestionSection::BlockEnd::EndOfFile:
        case QuestionSection::BlockEnd::EmptyLine:
            return false;
        }
        m_questionNumber = section.rangeStart();
    }

    column(true);
    const std::int16_t line = drawLine();
    const int c = column(false);
    const OptionDraw::Options drawn = m_draw->draw(line, c);

    Question& question = m_question;
    question.number = m_questionNumber;
    question.line = line;
    question.category = c - 1;
    question.correct = drawn.correct;
    for (std::size_t i = 0; i < question.options.size(); ++i)
        question.options[i] = m_quiz->value(static_cast<std::size_t>(drawn.lines[i]), c);
    question.noneOfTheAbove = m_quiz->noneOfTheAbove() && RandomInt(m_random, 1, 5) <= 2;
    if (question.noneOfTheAbove)
        question.options.back() = Text(grammar::kNoneOfTheAbove);

    m_subject = m_quiz->value(static_cast<std::size_t>(line), 1);
    m_categoryText = m_quiz->header().categories[static_cast<std::size_t>(c - 2)];
    m_answerText = m_quiz->value(static_cast<std::size_t>(line), c);
    question.text = grammar::QuestionNumberText(m_questionNumber) + u". "
                  + FillPlaceholders(section.questionTemplate(question.category), m_subject, m_categoryText,
                                     m_answerText);
    m_awaitingAnswer = true;
    step.shows = Step::Shows::Question;
    step.question = question;
    return true;
}

int QuizSession::column(bool draw)
{
    // No category chosen asks as for all categories, as the menu shows.
    if (m_category != 0)
        return m_category + 1;
    if (draw)
        m_randomColumn = RandomInt(m_random, 2, m_quiz->header().categoryCount + 1);
    return std::max(m_randomColumn, 2);
}

std::int16_t QuizSession::drawLine()
{
    if (m_unasked.empty()) {
        m_unasked.resize(m_quiz->lineCount());
        std::iota(m_unasked.begin(), m_unasked.end(), std::int16_t{0});
    }
    const auto m = RandomInt(m_random, 1, static_cast<int>(m_unasked.size()));
    const auto it = m_unasked.begin() + (m - 1);
    const std::int16_t line = *it;
    m_unasked.erase(it);
    return line;
}

}  // namespace kestrelon
