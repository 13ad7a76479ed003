/*
 * Carries a quiz through its passes, one user action per step. An answer is scored first, then the
 * next question is asked, and when the question section runs out the pass is closed and the file
 * checked or read again for another one. A practice pass borrows the same asking and scoring code,
 * while the place it interrupted waits in m_practice. The steps share m_asked, m_awaitingAnswer
 * and m_questionNumber, and asking overwrites all three, so scoring has to come before asking.
 * Every public step ends by copying the session's resulting state into the value it returns.
 */
#include "session.h"

#include "paths.h"
#include "placeholders.h"
#include "random.h"
#include "utf8.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace kestrelon {

QuizSession::QuizSession(RandomSource& random, LoadObserver* observer) : m_random(random), m_observer(observer) {}

QuizSession::~QuizSession() = default;

LoadReport QuizSession::load(const Text& path)
{
    // reload() and step() pass m_path itself, so path may be this very string; assigning it to
    // itself changes nothing.
    m_path = path;
    m_random.seedFromClock();
    // The quiz read last goes before this one is read, or a reload at the end of a
    // pass of the largest quiz would hold it twice.
    m_draw.reset();
    m_quiz.reset();
    m_unasked.clear();
    QuizReading reading = ReadQuiz(path, m_observer);
    // Built before the quiz is moved out below, since loaded is taken from whether reading.quiz is
    // null.
    LoadReport report{reading.quiz != nullptr, reading.error, reading.header, 0};
    m_error = reading.error;
    if (reading.header)
        m_header = *reading.header;
    if (reading.quiz) {
        m_quiz = std::move(reading.quiz);
        m_draw = std::make_unique<OptionDraw>(*m_quiz, m_random);
        m_unasked.resize(m_quiz->lineCount());
        std::iota(m_unasked.begin(), m_unasked.end(), std::int16_t{0});
        // The file's default category counts only while no name has been set; a name set earlier
        // is looked up in the new file instead.
        if (m_categoryName.empty())
            m_categoryName = m_quiz->defaultCategory();
        select(m_categoryName);
        report.category = m_category;
    }
    return report;
}

LoadReport QuizSession::reload()
{
    if (!m_quiz || m_observer)
        return load(m_path);
    const auto path = ToPath(m_path);
    // The quiz in memory is kept only if the path converts and the stamp is both settled and
    // unchanged; otherwise the whole file is read.
    if (!path || !m_quiz->stampSettled() || StampOf(*path) != m_quiz->stamp())
        return load(m_path);
    m_random.seedFromClock();
    m_quiz->questions().rewind();
    m_unasked.resize(m_quiz->lineCount());
    std::iota(m_unasked.begin(), m_unasked.end(), std::int16_t{0});
    select(m_categoryName);
    LoadReport report{true, {}, m_header};
    report.category = m_category;
    return report;
}

void QuizSession::chooseCategory(const Text& name)
{
    // Kept even when no category matches now, so that the next load looks for it again.
    m_categoryName = name;
    select(name);
}

void QuizSession::select(const Text& name)
{
    // The category chosen keeps its column while that column keeps the name, even
    // where another column has the same name.
    if (m_category >= 1 && m_category <= grammar::kMaxCategories
        && m_header.categories[static_cast<std::size_t>(m_category - 1)] == name)
        return;
    if (const auto category = CategoryNamed(m_header, name))
        m_category = *category;
}

Step QuizSession::chooseCategory(int index)
{
    // Menu items count from 1 and the array from 0, so item 3 is categories[2]. An index out of
    // range gives an empty name, which, unless the index is 0, changes nothing.
    const Text name = index >= 1 && index <= grammar::kMaxCategories
                        ? m_header.categories[static_cast<std::size_t>(index - 1)]
                        : Text();
    if (index == 0 || grammar::IsAllCategories(name)) {
        m_categoryName = Text(kAllCategoriesName);
        m_category = 0;
    } else if (!name.empty()) {
        m_categoryName = name;
        // Set directly rather than through select(), so that of two columns with the same name the
        // one picked is the one asked about.
        m_category = index;
    }
    return askAgain();
}

Step QuizSession::answer(std::optional<int> choice)
{
    return settled(step(false, choice));
}

Step QuizSession::askAgain()
{
    return settled(step(true, std::nullopt));
}

Step QuizSession::practise()
{
    return settled(practiseStep());
}

Step QuizSession::settled(Step step) const
{
    // The step has already run by the time it arrives here as an argument, so these values include
    // whatever it changed, a reload among them.
    step.loaded = isLoaded();
    step.error = m_error;
    step.category = m_category;
    step.mistakes = hasMistakes();
    step.practising = practising();
    return step;
}

Step QuizSession::step(bool same, std::optional<int> choice)
{
    if (m_practice) {
        if (!same)
            return practiceStep(choice);
        // This brings back the interrupted question number before the step goes on: if practice
        // took over at question 12, a category choice asks number 12 again.
        endPractice();
    }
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
        // Cleared whichever way the step goes, so a category choice asks a new question instead of
        // bringing back the interrupted one.
        const bool showInterrupted = std::exchange(m_showInterrupted, false);
        if (!m_optionsShown) {
            m_optionsShown = true;
            if (showInterrupted && !same) {
                // The question a practice pass interrupted, as it was.
                step.shows = Step::Shows::Question;
                step.question = m_asked.question;
                step.optionsShown = true;
                return step;
            }
        } else if (!same) {
            // Must run before nextQuestion(), which replaces m_asked. While the score line shows,
            // this branch is not reached, so that OK scores nothing.
            scoreAnswer(choice, step);
        }
        if (!nextQuestion(same, step)) {
            // Comes before reload(), which may replace the title and category that the finished
            // pass is to be recorded under.
            finishPass(step);
            m_questionNumber = 0;
            step.reload = reload();
        }
    }
    // A window whose quiz no longer loads never shows a question left from before.
    if (!m_quiz && m_optionsShown) {
        // The introduction is announced once: on the next OK with the file still broken,
        // m_optionsShown is already false and the step stays Unchanged. A score line just shown is
        // likewise left in place.
        m_optionsShown = false;
        m_awaitingAnswer = false;
        step.shows = Step::Shows::Introduction;
    }
    step.optionsShown = m_optionsShown;
    return step;
}

Step QuizSession::practiseStep()
{
    Step step;
    if (!m_quiz || !hasMistakes())
        return step;
    // The list is complete before any member changes, so both early returns leave a running
    // practice and the quiz's own cycle untouched.
    std::vector<Miss> questions;
    for (const Miss& miss : m_lastPass->misses) {
        const int category = miss.question.category;
        if (category < 1 || category > m_quiz->header().categoryCount
            || m_quiz->header().categories[static_cast<std::size_t>(category - 1)].empty())
            continue;
        if (const auto line = lineNow(miss)) {
            // A copy, because m_lastPass has to keep all its misses until the practice ends;
            // starting again midway asks the full list once more.
            questions.push_back(miss);
            questions.back().question.line = *line;
        }
    }
    if (questions.empty())
        return step;

    Practice practice;
    if (m_practice) {
        // Started again: the cycle it took over stays the one to go back to.
        practice.interruptedNumber = m_practice->interruptedNumber;
        practice.interrupted = std::move(m_practice->interrupted);
        practice.interruptedAwaiting = m_practice->interruptedAwaiting;
    } else {
        practice.interruptedNumber = m_questionNumber;
        practice.interrupted = m_asked;
        // Also a question shown again only at the next OK, after another practice.
        practice.interruptedAwaiting = m_awaitingAnswer;
    }
    practice.questions = std::move(questions);
    practice.record.title = m_header.title;
    practice.record.category = m_lastPass->category;
    practice.record.practice = true;
    m_practice = std::move(practice);
    // The waiting question is now held in m_practice, and practiceStep() sets the flag again from
    // there when the practice ends.
    m_showInterrupted = false;
    m_optionsShown = true;
    const Miss& first = m_practice->questions[m_practice->next++];
    m_questionNumber = 1;
    // A category is one less than its column, as column 1 holds the subject: category 3 is asked
    // from column 4.
    ask(first.question.line, first.question.category + 1, first.questionTemplate, step);
    step.optionsShown = true;
    return step;
}

Step QuizSession::practiceStep(std::optional<int> choice)
{
    Step step;
    // m_practice is still set here, so the answer goes into the practice record and leaves m_score
    // alone.
    scoreAnswer(choice, step);
    Practice& practice = *m_practice;
    if (practice.next < practice.questions.size()) {
        const Miss& miss = practice.questions[practice.next++];
        ++m_questionNumber;
        ask(miss.question.line, miss.question.category + 1, miss.questionTemplate, step);
        step.optionsShown = true;
        return step;
    }
    step.shows = Step::Shows::Score;
    step.scoreLine = practice.record.score.practiceLine(language());
    step.finished = practice.record;
    // The practice becomes the last pass, so practising again asks just what was missed this time:
    // 5 questions with 2 wrong leave 2.
    m_lastPass = std::move(practice.record);
    // Read before endPractice(), which destroys the object that practice refers to.
    m_showInterrupted = practice.interruptedAwaiting;
    endPractice();
    m_optionsShown = false;
    step.optionsShown = false;
    return step;
}

void QuizSession::endPractice()
{
    // Needs a running practice. The saved values are taken out before reset() discards them along
    // with any record not yet moved away.
    m_questionNumber = m_practice->interruptedNumber;
    m_asked = std::move(m_practice->interrupted);
    m_awaitingAnswer = m_practice->interruptedAwaiting;
    m_practice.reset();
}

std::optional<std::int16_t> QuizSession::lineNow(const Miss& miss) const
{
    const auto at = static_cast<std::size_t>(miss.question.line);
    if (at < m_quiz->lineCount() && m_quiz->value(at, 1) == miss.subject)
        return miss.question.line;
    for (std::size_t line = 0; line < m_quiz->lineCount(); ++line)
        if (m_quiz->value(line, 1) == miss.subject)
            return static_cast<std::int16_t>(line);
    return std::nullopt;
}

void QuizSession::scoreAnswer(std::optional<int> choice, Step& step)
{
    // A question already scored may stay on screen after a pass without a score line; this keeps
    // another OK from counting it twice.
    if (!m_awaitingAnswer || m_asked.question.correct == 0)
        return;
    m_awaitingAnswer = false;
    PassRecord& pass = m_practice ? m_practice->record : m_pass;
    // An option that shows the right answer's caption is right wherever it stands.
    const auto& options = m_asked.question.options;
    // A choice outside the options counts as none: it is wrong and goes into the miss as 0.
    const bool chosen = choice && *choice >= 1 && *choice <= grammar::kOptionCount;
    if (chosen
        && options[static_cast<std::size_t>(*choice - 1)]
               == options[static_cast<std::size_t>(m_asked.question.correct - 1)]) {
        if (!m_practice)
            m_score.countRight();
        pass.score.countRight();
        return;
    }
    if (!m_practice)
        m_score.countWrong();
    pass.score.countWrong();
    step.explanation = FillPlaceholders(m_quiz->answerTemplate(m_asked.question.category), m_asked.subject,
                                        m_asked.categoryText, m_asked.answerText);
    // The texts and template are stored with the miss, so practice can find its line by subject
    // and ask it in the same wording.
    pass.misses.push_back({m_asked.question, chosen ? *choice : 0, *step.explanation, m_asked.subject,
                           m_asked.categoryText, m_asked.questionTemplate});
}

void QuizSession::finishPass(Step& step)
{
    // A fresh pass starts even when nothing was answered; in that case m_lastPass keeps the
    // earlier pass.
    PassRecord pass = std::exchange(m_pass, PassRecord{});
    if (pass.answered() == 0)
        return;
    pass.title = m_header.title;
    pass.category = categoryNow();
    step.finished = pass;
    m_lastPass = std::move(pass);
}

Text QuizSession::categoryNow() const
{
    if (m_category == 0)
        return Text(kAllCategoriesName);
    return m_header.categories[static_cast<std::size_t>(m_category - 1)];
}

bool QuizSession::nextQuestion(bool same, Step& step)
{
    if (!m_quiz)
        return false;
    QuestionSection& section = m_quiz->questions();
    if (same && m_questionNumber != 0) {
        // The same number again, built anew in the category now chosen.
    } else if (m_questionNumber != 0 && m_questionNumber < section.rangeFinish()) {
        // For a block with range 5 to 8, 5 comes from rangeStart(), 6 to 8 from here, and the
        // question after 8 reads the next block.
        ++m_questionNumber;
    } else {
        switch (section.readBlock()) {
        case QuestionSection::BlockEnd::Block:
            break;
        case QuestionSection::BlockEnd::Scores:
            m_optionsShown = false;
            step.shows = Step::Shows::Score;
            step.scoreLine = m_score.line(language());
            m_questionNumber = 0;
            return false;
        case QuestionSection::BlockEnd::EndOfFile:
        case QuestionSection::BlockEnd::EmptyLine:
            return false;
        }
        m_questionNumber = section.rangeStart();
    }

    // Draws the column before the line is drawn; column(false) below then returns that same column
    // without drawing again.
    column(true);
    // Asking the same number again also takes a new line, so each repeat uses up one of m_unasked.
    const std::int16_t line = drawLine();
    const int c = column(false);
    ask(line, c, section.questionTemplate(c - 1), step);
    return true;
}

const Language& QuizSession::language() const
{
    // A language named by the quiz but unknown to FindLanguage() falls through to the interface's.
    if (m_quiz && !m_quiz->language().empty())
        if (const Language* named = FindLanguage(ToUtf8(m_quiz->language())))
            return *named;
    return InterfaceLanguage();
}

void QuizSession::ask(std::int16_t line, int column, const Text& questionTemplate, Step& step)
{
    const OptionDraw::Options drawn = m_draw->draw(line, column);

    Question& question = m_asked.question;
    question.number = m_questionNumber;
    question.line = line;
    question.category = column - 1;
    question.correct = drawn.correct;
    for (std::size_t i = 0; i < question.options.size(); ++i)
        question.options[i] = m_quiz->value(static_cast<std::size_t>(drawn.lines[i]), column);
    // The number is drawn only if the quiz allows this option; 1 or 2 out of 1 to 5 puts it in.
    question.noneOfTheAbove = m_quiz->noneOfTheAbove() && RandomInt(m_random, 1, 5) <= 2;
    // Only the last caption changes, not question.correct: if the right answer stood there, this
    // option is now the right one, and answerText below still names the real answer.
    if (question.noneOfTheAbove)
        question.options.back() = TrIn(language(), grammar::kNoneOfTheAbove);

    m_asked.subject = m_quiz->value(static_cast<std::size_t>(line), 1);
    // Column 2 is the first category, at index 0, hence the 2 taken off.
    m_asked.categoryText = m_quiz->header().categories[static_cast<std::size_t>(column - 2)];
    m_asked.answerText = m_quiz->value(static_cast<std::size_t>(line), column);
    m_asked.questionTemplate = questionTemplate;
    question.text = grammar::QuestionNumberText(m_questionNumber) + u". "
                  + FillPlaceholders(questionTemplate, m_asked.subject, m_asked.categoryText, m_asked.answerText);
    m_awaitingAnswer = true;
    step.shows = Step::Shows::Question;
    step.question = question;
}

int QuizSession::column(bool draw)
{
    // No category chosen asks as for all categories, as the menu shows.
    if (m_category != 0)
        return m_category + 1;
    // With 3 categories this draws from columns 2 to 4.
    if (draw)
        m_randomColumn = RandomInt(m_random, 2, m_quiz->header().categoryCount + 1);
    return std::max(m_randomColumn, 2);
}

std::int16_t QuizSession::drawLine()
{
    // Lines repeat only after all have been used: with 30 lines, the 31st draw starts a new round.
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
