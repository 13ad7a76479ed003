/*
 * Looks for mistakes in a quiz's question section as its lines are read, and warns of each with a
 * line number. line() sorts the lines by role and hands question lines to questionLine(), which
 * checks number and template and then has questionFits() estimate whether the filled question fits
 * the window. blockRead() adds up the questions a pass asks, and questionsRead() looks at how the
 * section ended. The calls share flags about the last question line and the section's end, so they
 * must come in file order, with questionsRead() last.
 */
#include "questioncheck.h"

#include "grammar.h"
#include "placeholders.h"
#include "numbers.h"
#include "fields.h"

#include <algorithm>

namespace kestrelon::check {

void QuestionCheck::line(std::size_t number, LineRole role, const Text& text)
{
    // The empty line numbered m_passedEmptyLine does not count as the end, so it must return
    // before m_lastLine and m_emptyLine are touched.
    if (m_questionsDone || (role == LineRole::SectionEnd && number == m_passedEmptyLine))
        return;
    m_lastLine = number;
    if (m_emptyLine != 0) {
        if (role == LineRole::QuestionLine || role == LineRole::Scores) {
            warn(Check::EmptyLineInQuestions, m_emptyLine,
                 Tr(u"the questions end at this empty line, and the lines after it are never asked: remove the empty "
                    "line"));
            m_questionsDone = true;
        }
        return;
    }
    switch (role) {
    case LineRole::QuestionCategory: {
        if (const auto checked = CheckCategoryNumber(m_state, number, text))
            CheckCategoryNamed(m_state, number, *checked);
        // Only a number from 1 to categoryCount has a name and values to measure the template
        // with. The question number used is the last one read from a question line.
        const auto category = grammar::ParseCategoryLine(text);
        CheckPlaceholders(m_state, number, category.text, true);
        if (category.number && *category.number >= 1 && *category.number <= m_state.quiz->header().categoryCount)
            questionFits(number, LTrimView(category.text), m_questionNumber, *category.number);
        break;
    }
    case LineRole::QuestionLine:
        questionLine(number, text);
        break;
    case LineRole::Scores:
        if (m_questionLine == 0)
            warn(Check::ScoresFirst, number,
                 Tr(u"SCORES stands right after QUESTIONS: the quiz asks no question and shows a perfect score at "
                    "once; put the question lines between QUESTIONS and SCORES"));
        // SCORES closes the section: line() skips what follows and blockRead() counts no more.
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

void QuestionCheck::questionLine(std::size_t number, const Text& text)
{
    // Set before any check can return: SCORES looks here for whether a question came before it,
    // and blockRead() names this line. The look-alike flag holds for one question line only, so it
    // is cleared each time.
    m_questionLine = number;
    m_questionLookAlike = false;
    if (text.starts_with(grammar::kCommentMark)) {
        warn(Check::CommentInQuestions, number,
             Tr(u"a ' note among the questions is read as a question line: remove it, or move it above "
                "KESTRELON=VER10"));
        return;
    }
    if (text == grammar::kAnswerLine) {
        warn(Check::AnswerInQuestions, number,
             Tr(u"ANSWER below QUESTIONS is read as a question line: move the ANSWER block above QUESTIONS"));
        return;
    }
    // Only look-alikes of CATEGORY and SCORES end the checks; one of another keyword goes on as an
    // ordinary question line.
    if (const auto lookAlike = grammar::LookAlikeKeyword(text)) {
        const LookAlikeWords words = DescribeLookAlike(text, *lookAlike);
        if (lookAlike->keyword == grammar::Keyword::Category) {
            warn(Check::QuestionLookAlike, number,
                 Format(Tr(u"{line} is read as a question line, not as a CATEGORY line: it {how}; {fix}"),
                        {{u"line", Quoted(text)}, {u"how", words.how}, {u"fix", words.fix}}));
            m_questionLookAlike = true;
            return;
        }
        if (lookAlike->keyword == grammar::Keyword::Scores) {
            warn(Check::QuestionLookAlike, number,
                 Format(Tr(u"{line} is read as a question line, not as SCORES: it {how}, so the score is never "
                           "shown; {fix}"),
                        {{u"line", Quoted(text)}, {u"how", words.how}, {u"fix", words.fix}}));
            // Stays set for the rest of the section, so that questionsRead() does not report a
            // missing SCORES as well.
            m_scoresLookAlike = true;
            m_questionLookAlike = true;
            return;
        }
    }
    const auto parsed = grammar::ParseQuestionLine(text);
    if (!parsed.hasBlank) {
        Text odd;
        if (const OddAt at = FirstOdd(text, true); at.odd)
            odd = OddWords(text, at);
        warn(Check::QuestionNoBlank, number,
             Format(odd.empty() ? Tr(u"this question line has no blank after its number: the whole line is asked as "
                                     "the question; write the number, a blank and the question")
                                : Tr(u"this question line has no blank after its number ({odd}): the whole line is "
                                     "asked as the question; write the number, a blank and the question"),
                    {{u"odd", odd}}));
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
        // For "1 - 8 Name it", after is "- 8 Name it": at stops at 2 and digits at 3, so finish is
        // "8". The quoted start takes 1 + 1 + 3 characters, "1 - 8". Digits with a letter right
        // behind them, as in "1 -8th", are not taken for the end of a range.
        std::size_t at = 1;
        while (at < after.size() && after[at] == u' ')
            ++at;
        digits = digitsFrom(at);
        if (digits > at && (digits == after.size() || after[digits] == u' ')) {
            const Text finish(after.substr(at, digits - at));
            warn(Check::RangeWithBlanks, number,
                 Format(Tr(u"{start} is read as question {number} alone, with {text} the start of its text: write "
                           "the range without blanks, as {range}"),
                        {{u"start", Quoted(text.substr(0, parsed.numbers.size() + 1 + digits))},
                         {u"number", DecimalText(*parsed.start)},
                         {u"text", Quoted(after.substr(0, digits))},
                         {u"range", Text(parsed.numbers) + u'-' + finish}}));
        }
    } else if (parsed.range && parsed.start && !parsed.finish && parsed.numbers.ends_with(u'-')
               && (digits = digitsFrom(0)) > 0) {
        // For "1- 8", numbers is "1-" with its dash, so appending the digits gives "1-8". With no
        // digit after the blank, the next branch reports the number as unreadable.
        warn(
            Check::RangeWithBlanks, number,
            Format(Tr(u"{start} has a blank after its dash, so the end of the range cannot be read and these "
                      "questions keep the numbers of the ones before them: write the range without blanks, as {range}"),
                   {{u"start", Quoted(text.substr(0, parsed.numbers.size() + 1 + digits))},
                    {u"range", Text(parsed.numbers) + Text(after.substr(0, digits))}}));
    } else if (!parsed.start || !parsed.finish) {
        // numbers is taken as the start of the line, so a position found in it also holds in text.
        Text odd;
        if (const OddAt at = FirstOdd(parsed.numbers); at.odd)
            odd = OddWords(text, at);
        warn(Check::QuestionNumberUnreadable, number,
             Format(odd.empty()
                        ? Tr(u"the question number {numbers} cannot be read: these questions keep the numbers "
                             "of the ones before them; write a number such as 7 or a range such as 3-5")
                        : Tr(u"the question number {numbers} cannot be read ({odd}): these questions keep the "
                             "numbers of the ones before them; write a number such as 7 or a range such as 3-5"),
                    {{u"numbers", Quoted(parsed.numbers)}, {u"odd", odd}}));
    } else if (parsed.range && *parsed.finish < *parsed.start) {
        warn(Check::RangeReversed, number,
             Format(Tr(u"the range {range} ends below its start, so it asks one question, number {start}: write "
                       "{finish}-{start}"),
                    {{u"range", Cut(parsed.numbers)},
                     {u"start", DecimalText(*parsed.start)},
                     {u"finish", DecimalText(*parsed.finish)}}));
    }
    // An unreadable start leaves the earlier number in force, and the caption is measured with
    // that.
    if (parsed.start)
        m_questionNumber = *parsed.start;
    CheckPlaceholders(m_state, number, parsed.text, true);
    questionFits(number, parsed.text, m_questionNumber, 0);
}

// category 0 stands for all the quiz's categories, another value for that one alone. The widest
// case is picked by estimate, so that only one caption is filled and wrapped rather than one per
// category.
void QuestionCheck::questionFits(std::size_t lineNumber, TextView templ, std::int16_t questionNumber, int category)
{
    const QuizHeader& header = m_state.quiz->header();
    const int from = category == 0 ? 1 : category;
    const int to = std::min(category == 0 ? header.categoryCount : category, grammar::kMaxCategories);
    if (from > to)
        return;
    // The widest question the template makes: the category whose name and longest
    // value fill it most, with the longest subject.
    std::size_t names = 0;
    std::size_t answers = 0;
    // [OBJ] is not counted: the longest subject is the same for each category, so it cannot change
    // which one is widest.
    for (auto at = templ.find(u'['); at != TextView::npos; at = templ.find(u'[', at + 1)) {
        names += templ.substr(at).starts_with(u"[CAT]");
        answers += templ.substr(at).starts_with(u"[ANS]");
    }
    if (!m_widthsKnown) {
        // The same for every question of the quiz.
        for (int k = 1; k <= grammar::kMaxCategories; ++k) {
            // Filled for all categories, not just from..to, since a later line may ask about
            // another one. Category k has its values in column k + 1; column 1 is the subject.
            m_nameWidths[static_cast<std::size_t>(k - 1)] = Width(header.categories[static_cast<std::size_t>(k - 1)]);
            m_longestWidths[static_cast<std::size_t>(k - 1)] = Width(m_data.longest(k + 1));
        }
        m_widthsKnown = true;
    }
    int widest = from;
    std::size_t most = 0;
    // With [CAT] once and [ANS] twice, a name of 10 and a longest value of 8 weigh 10 + 16 = 26,
    // while 4 and 12 weigh 4 + 24 = 28 and win. A tie keeps the lower category, and a template
    // with neither placeholder stays with from.
    for (int k = from; k <= to; ++k) {
        const std::size_t weight = names * static_cast<std::size_t>(m_nameWidths[static_cast<std::size_t>(k - 1)])
                                 + answers * static_cast<std::size_t>(m_longestWidths[static_cast<std::size_t>(k - 1)]);
        if (weight > most) {
            most = weight;
            widest = k;
        }
    }
    // Question lines repeat their template, and a number of as many digits wraps
    // the same: the last one measured is not measured again.
    const Text number = grammar::QuestionNumberText(questionNumber);
    Fit& last = m_lastFit;
    if (last.measured && last.category == widest && last.numberWidth == number.size() && last.templ == templ) {
        // A repeated template saves the measuring only; its line can still get a warning of its
        // own.
        if (last.tooLong && tell(Check::QuestionTooLong, lineNumber))
            tooLong(lineNumber);
        return;
    }
    // Only the start of the question matters: past what the label holds it is cut.
    const auto room = static_cast<std::size_t>((m_state.room.questionWidth + 1) * (m_state.room.questionLines + 1));
    // With a width of 50 and 2 lines, room is 51 * 3 = 153 characters, well past the 100 that fill
    // both lines, so ordinary text cut there still wraps to too many.
    const Text caption = number + u". "
                       + FillPlaceholders(templ, m_data.longest(1),
                                          header.categories[static_cast<std::size_t>(widest - 1)],
                                          m_data.longest(widest + 1), room);
    // templ only views the caller's line, so the record keeps a copy to compare later lines with.
    last = {true, widest, number.size(), Text(templ),
            WrappedLines(caption, m_state.room.questionWidth) > m_state.room.questionLines};
    if (last.tooLong && tell(Check::QuestionTooLong, lineNumber))
        tooLong(lineNumber);
}

void QuestionCheck::tooLong(std::size_t number)
{
    warn(Check::QuestionTooLong, number,
         Format(TrN(u"the question may be cut off in the window with the longest subject and value (about {count} "
                    "characters fit on its two lines): shorten it",
                    u"the question may be cut off in the window with the longest subject and value (about {count} "
                    "characters fit on its two lines): shorten it",
                    m_state.room.questionWidth * m_state.room.questionLines),
                {{u"count",
                  Number(static_cast<std::size_t>(m_state.room.questionWidth * m_state.room.questionLines))}}));
}

// Relies on line() having seen the block's question line first. The span is worked out in int, so
// two 16-bit ends cannot overflow it: 3 to 5 adds 3, and 8 to 3 adds 1.
void QuestionCheck::blockRead(std::int16_t start, std::int16_t finish)
{
    // A line that only looks like a question line has its finding already.
    if (m_questionsDone || m_emptyLine != 0 || m_questionLookAlike)
        return;
    // As a pass asks it: start to finish, or once when finish is not above start.
    m_asked += finish > start ? static_cast<std::size_t>(finish - start) + 1 : 1;
    const std::size_t lines = m_state.quiz->lineCount();
    // With 10 data lines and the blocks 1-6 and 7-12, m_asked goes from 6 to 12, so the second
    // block gets the finding. It is told once; later blocks only add to the sum.
    if (!m_pastDataTold && m_asked > lines) {
        m_pastDataTold = true;
        warn(Check::RangePastData, m_questionLine,
             // English says "questions" for any count: a pass asks more than the lines.
             Format(TrN(u"with this block a pass asks {count} questions, more than the {lines}: once every line has "
                        "been asked, subjects are asked again; ask at most {most} questions, or add data lines",
                        u"with this block a pass asks {count} questions, more than the {lines}: once every line has "
                        "been asked, subjects are asked again; ask at most {most} questions, or add data lines",
                        static_cast<long long>(m_asked)),
                    {{u"count", Number(m_asked)},
                     {u"lines", Format(TrN(u"{count} data line", u"{count} data lines", static_cast<long long>(lines)),
                                       {{u"count", Number(lines)}})},
                     {u"most", Number(lines)}}));
    }
}

// Stays quiet when SCORES was read, when an empty line ended the questions, when a SCORES
// look-alike has its finding, or when no line was recorded that the warning could name.
void QuestionCheck::questionsRead()
{
    if (!m_scores && m_emptyLine == 0 && !m_scoresLookAlike && m_lastLine != 0)
        warn(Check::NoScores, m_lastLine,
             Tr(u"the questions end without a SCORES line: the score is never shown; add SCORES after the last "
                "question"));
}

}  // namespace kestrelon::check
