// What a pass was, and the practice pass of its misses: asked on their own lines and
// categories again, scored on their own, and the quiz's own pass going on after it.

#include "namedcases.h"
#include "numbers.h"
#include "quizfixture.h"
#include "utf8.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace kestrelon {
namespace {

class Practice : public QuizTest {
protected:
    // A quiz of eight lines in two categories and one block of `count` questions;
    // the section ends as `end` says.
    bool loadPass(int count, const std::string& end = "SCORES\r\n", const std::string& header = "DEFAULT=Value\r\n")
    {
        return loadFile(files.writeBytes("pass.txt", EightLineQuiz(count, header, end)));
    }

    // A wrong option other than the right one's caption.
    int wrongOption() const { return session.correctOption() % 4 + 1; }

    // Plays a whole pass from the score line (or the start) by the answers given: 'r'
    // right, 'w' wrong, '-' none; returns its last step and keeps each question asked.
    Step play(const std::string& answers)
    {
        asked.clear();
        Step step = answer(0);
        for (const char a : answers) {
            asked.push_back(step.question);
            step = a == 'r' ? answerRight() : a == 'w' ? answer(wrongOption()) : answer(0);
        }
        return step;
    }

    std::vector<Question> asked;
};

TEST_F(Practice, PassRecordHoldsEachMissAsItWasAsked)
{
    ASSERT_TRUE(loadPass(4));
    Step step = answer(0);
    const Question first = step.question;
    step = answerRight();
    const Question second = step.question;
    const int chosen = wrongOption();
    step = answer(chosen);
    ASSERT_TRUE(step.explanation);
    const Text secondExplanation = *step.explanation;
    const Question third = step.question;
    step = answer(0);  // confirmed without an answer
    const Text thirdExplanation = *step.explanation;
    step = answerRight();

    ASSERT_EQ(step.shows, Step::Shows::Score);
    ASSERT_TRUE(step.finished);
    const PassRecord& pass = *step.finished;
    EXPECT_EQ(pass.title, u"T");
    EXPECT_EQ(pass.category, u"Value");
    EXPECT_FALSE(pass.practice);
    EXPECT_EQ(pass.score.right(), 2);
    EXPECT_EQ(pass.score.wrong(), 2);
    ASSERT_EQ(pass.misses.size(), 2u);
    const Miss& a = pass.misses[0];
    EXPECT_EQ(a.question.text, second.text);
    EXPECT_EQ(a.question.options, second.options);
    EXPECT_EQ(a.question.correct, second.correct);
    EXPECT_EQ(a.chosen, chosen);
    EXPECT_EQ(a.explanation, secondExplanation);
    EXPECT_EQ(a.subject, u"s" + DecimalText(second.line + 1));
    EXPECT_EQ(a.categoryName, u"Value");
    EXPECT_EQ(a.questionTemplate, u"What is the [CAT] of [OBJ]?");
    const Miss& b = pass.misses[1];
    EXPECT_EQ(b.question.text, third.text);
    EXPECT_EQ(b.chosen, 0);
    EXPECT_EQ(b.explanation, thirdExplanation);
    EXPECT_NE(first.text, a.question.text);

    ASSERT_TRUE(session.lastPass());
    EXPECT_EQ(session.lastPass()->misses.size(), 2u);
    EXPECT_TRUE(session.hasMistakes());
}

// The score line counts on over passes; what a pass was counts that pass alone.
TEST_F(Practice, PassCountsAreThePassesOwn)
{
    ASSERT_TRUE(loadPass(4));
    ASSERT_TRUE(play("rrrw").finished);
    const Step second = play("rrww");
    EXPECT_EQ(second.scoreLine, u" Test completed.  Score: 5 right, and 3 wrong.  (62%). Practice more.");
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.finished->score.right(), 2);
    EXPECT_EQ(second.finished->score.wrong(), 2);
    EXPECT_EQ(second.finished->misses.size(), 2u);

    // A pass without a mistake leaves nothing to review.
    const Step third = play("rrrr");
    ASSERT_TRUE(third.finished);
    EXPECT_TRUE(third.finished->misses.empty());
    EXPECT_FALSE(session.hasMistakes());
}

struct EndCase {
    const char* name;
    int questions;
    const char* end;  // what follows the question line
    const char* answers;
    bool finished;
};

class PassEnd : public Practice, public testing::WithParamInterface<EndCase> {};

// Any end of the question section ends a pass; one in which nothing was answered
// leaves no record and keeps the last one.
TEST_P(PassEnd, GivesWhatThePassWas)
{
    const EndCase& c = GetParam();
    ASSERT_TRUE(loadPass(c.questions, c.end));
    Step step = answer(0);
    for (const char* a = c.answers; *a; ++a)
        step = *a == 'r' ? answerRight() : answer(wrongOption());
    EXPECT_EQ(step.finished.has_value(), c.finished);
    ASSERT_TRUE(step.reload);
    EXPECT_EQ(session.lastPass() != nullptr, c.finished);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ends, PassEnd, testing::Values(
    EndCase{"AtScores", 2, "SCORES\r\n", "rw", true},
    EndCase{"AtTheEndOfTheFile", 2, "", "rw", true},
    EndCase{"AtAnEmptyLine", 2, "\r\nSCORES\r\n", "ww", true},
    EndCase{"NothingAnswered", 0, "SCORES\r\n", "", false}),
    CaseName());
// clang-format on

TEST_F(Practice, AsksTheMissedLinesAgainScoredOnTheirOwn)
{
    ASSERT_TRUE(loadPass(5));
    const Step full = play("wrwrw");
    ASSERT_TRUE(full.finished);
    const std::vector<Miss> misses = full.finished->misses;
    ASSERT_EQ(misses.size(), 3u);

    Step step = session.practise();
    EXPECT_TRUE(session.practising());
    for (std::size_t i = 0; i < misses.size(); ++i) {
        ASSERT_EQ(step.shows, Step::Shows::Question) << i;
        EXPECT_TRUE(step.practising) << i;
        EXPECT_TRUE(step.optionsShown);
        // The same line and category, numbered from 1 in the practice pass.
        EXPECT_EQ(step.question.number, static_cast<std::int16_t>(i + 1));
        EXPECT_EQ(step.question.line, misses[i].question.line);
        EXPECT_EQ(step.question.category, misses[i].question.category);
        const Text asked = misses[i].question.text;
        EXPECT_EQ(step.question.text,
                  u" " + DecimalText(static_cast<long long>(i + 1)) + asked.substr(asked.find(u'.')));
        EXPECT_EQ(step.question.options[static_cast<std::size_t>(step.question.correct - 1)],
                  misses[i].question.options[static_cast<std::size_t>(misses[i].question.correct - 1)]);
        EXPECT_EQ(session.correctOption(), step.question.correct);
        step = i == 1 ? answer(wrongOption()) : answerRight();
    }
    ASSERT_EQ(step.shows, Step::Shows::Score);
    EXPECT_EQ(step.scoreLine, u" Practice pass.  Score: 2 right, and 1 wrong.  (67%). Practice more.");
    EXPECT_FALSE(step.optionsShown);
    EXPECT_FALSE(step.reload);
    EXPECT_FALSE(session.practising());
    EXPECT_FALSE(step.practising);
    // The counts of the full passes never see it.
    EXPECT_EQ(rightCount(), 2);
    EXPECT_EQ(wrongCount(), 3);
    ASSERT_TRUE(step.finished);
    EXPECT_TRUE(step.finished->practice);
    EXPECT_EQ(step.finished->category, u"Value");
    EXPECT_EQ(step.finished->score.right(), 2);
    ASSERT_EQ(step.finished->misses.size(), 1u);
    EXPECT_EQ(step.finished->misses[0].question.line, misses[1].question.line);
    // What is left to practise is what the practice missed.
    ASSERT_TRUE(session.lastPass());
    EXPECT_TRUE(session.lastPass()->practice);
    EXPECT_EQ(session.lastPass()->misses.size(), 1u);

    // The next OK takes the quiz up again from its first question.
    const Step next = answer(0);
    ASSERT_EQ(next.shows, Step::Shows::Question);
    EXPECT_EQ(next.question.number, 1);
    EXPECT_EQ(rightCount() + wrongCount(), 5);
}

// Started in the middle of a pass, the practice leaves it as it was: the question it
// interrupted comes back as it was asked and the pass goes on to its end.
TEST_F(Practice, InterruptedQuestionShowsAgainAsItWas)
{
    ASSERT_TRUE(loadPass(4));
    play("wwrr");
    answer(0);
    const Step second = answerRight();
    ASSERT_EQ(second.question.number, 2);

    session.practise();
    answerRight();
    answerRight();
    const Step back = answer(0);
    ASSERT_EQ(back.shows, Step::Shows::Question);
    EXPECT_TRUE(back.optionsShown);
    EXPECT_EQ(back.question.text, second.question.text);
    EXPECT_EQ(back.question.options, second.question.options);
    EXPECT_EQ(session.questionNumber(), 2);
    EXPECT_EQ(session.correctOption(), second.question.correct);
    EXPECT_FALSE(back.explanation);

    // It is scored in its pass, which goes on to its end.
    const Step third = answerRight();
    EXPECT_EQ(third.question.number, 3);
    answerRight();
    const Step end = answerRight();
    EXPECT_EQ(end.scoreLine, u" Test completed.  Score: 6 right, and 2 wrong.  (75%). Grade C+");
    ASSERT_TRUE(end.finished);
    EXPECT_FALSE(end.finished->practice);
    EXPECT_EQ(end.finished->score.right(), 4);
    EXPECT_TRUE(end.finished->misses.empty());
}

TEST_F(Practice, StartedAgainItBeginsAnewAndKeepsThePassToGoBackTo)
{
    ASSERT_TRUE(loadPass(4));
    play("wwrr");
    answer(0);
    const Step second = answerRight();
    session.practise();
    answer(wrongOption());
    const Step again = session.practise();
    EXPECT_EQ(again.question.number, 1);
    answerRight();
    const Step end = answerRight();
    EXPECT_EQ(end.scoreLine, u" Practice pass.  Score: 2 right, and 0 wrong.  (100%). Perfect Score");
    EXPECT_EQ(answer(0).question.text, second.question.text);
}

TEST_F(Practice, ACategoryChoiceEndsItUnscored)
{
    ASSERT_TRUE(loadPass(4));
    play("wwrr");
    session.practise();
    answerRight();
    session.chooseCategory(u"Other");
    const Step step = askAgain();
    EXPECT_FALSE(session.practising());
    EXPECT_FALSE(step.practising);
    EXPECT_FALSE(step.finished);
    ASSERT_EQ(step.shows, Step::Shows::Question);
    // The quiz's own pass in the category chosen: its first question.
    EXPECT_EQ(step.question.number, 1);
    EXPECT_EQ(step.question.category, 2);
    ASSERT_TRUE(session.lastPass());
    EXPECT_FALSE(session.lastPass()->practice);
    EXPECT_EQ(rightCount(), 2);
}

TEST_F(Practice, NothingToPractise)
{
    ASSERT_TRUE(loadPass(2));
    EXPECT_EQ(session.practise().shows, Step::Shows::Unchanged);
    play("rr");
    EXPECT_EQ(session.practise().shows, Step::Shows::Unchanged);
    EXPECT_FALSE(session.practising());
}

struct EditCase {
    const char* name;
    const char* data;  // the data lines after the edit
    bool asked;
};

class PracticeAfterAnEdit : public Practice, public testing::WithParamInterface<EditCase> {};

// The file is read anew at the end of every pass: a missed line is found again by its
// subject, wherever it went, and one that is gone is left out.
TEST_P(PracticeAfterAnEdit, FindsTheMissedLineByItsSubject)
{
    ASSERT_TRUE(loadPass(1));
    const Step first = answer(0);
    const Text subject = u"s" + DecimalText(first.question.line + 1);
    std::string data = GetParam().data;
    for (auto at = data.find("@"); at != std::string::npos; at = data.find("@"))
        data.replace(at, 1, ToUtf8(subject));
    std::ofstream(files.dir() / "pass.txt", std::ios::binary)
        << "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,Value,Other\r\n"
        << data
        << "\r\nANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\nQUESTIONS\r\n1 What is the [CAT] of [OBJ]?\r\nSCORES\r\n";
    // The pass ends and the edited file is read.
    const Step end = answer(wrongOption());
    ASSERT_TRUE(end.finished);
    ASSERT_EQ(end.finished->misses.at(0).subject, subject);

    const Step step = session.practise();
    if (!GetParam().asked) {
        EXPECT_EQ(step.shows, Step::Shows::Unchanged);
        EXPECT_FALSE(session.practising());
        return;
    }
    ASSERT_EQ(step.shows, Step::Shows::Question);
    EXPECT_EQ(quiz().value(static_cast<std::size_t>(step.question.line), 1), subject);
    EXPECT_EQ(step.question.text, u" 1. What is the Value of " + subject + u"?");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edits, PracticeAfterAnEdit, testing::Values(
    EditCase{"LineMovedToTheTop", "@,x1,y1\r\nz2,x2,y2\r\nz3,x3,y3\r\nz4,x4,y4\r\nz5,x5,y5\r\n", true},
    EditCase{"LineMovedToTheEnd", "z2,x2,y2\r\nz3,x3,y3\r\nz4,x4,y4\r\nz5,x5,y5\r\n@,x1,y1\r\n", true},
    EditCase{"LineGone", "z2,x2,y2\r\nz3,x3,y3\r\nz4,x4,y4\r\nz5,x5,y5\r\n", false}),
    CaseName());
// clang-format on

}  // namespace
}  // namespace kestrelon
