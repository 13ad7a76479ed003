#include "namedcases.h"
#include "quizfixture.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace kestrelon {
namespace {

class Cycle : public QuizTest {
protected:
    // A quiz of one block of `count` questions, then the score line.
    bool loadPass(int count, std::string header = "")
    {
        std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\n" + header + "DATA=OBJECT\r\nT,Value,Other\r\n";
        for (int i = 1; i <= 8; ++i)
            bytes += "s" + std::to_string(i) + ",v" + std::to_string(i) + ",o" + std::to_string(i) + "\r\n";
        bytes += "\r\nANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\nQUESTIONS\r\n";
        if (count > 0)
            bytes += "1-" + std::to_string(count) + " What is the [CAT] of [OBJ]?\r\n";
        return loadFile(files.writeBytes("pass.txt", bytes + "SCORES\r\n"));
    }

    // Plays one pass from the intro or the score line to the next score line.
    void play(int right, int wrong)
    {
        quiz->DisplayQuestion(false);
        for (int i = 0; i < right; ++i)
            answerRight();
        for (int i = 0; i < wrong; ++i)
            answerWrong();
    }
};

struct GradeCase {
    const char* name;
    int right;
    int wrong;
    const char* line;
};

class ScoreLine : public Cycle, public testing::WithParamInterface<GradeCase> {};

TEST_P(ScoreLine, RoundsHalfToEvenAndGrades)
{
    const auto& c = GetParam();
    ASSERT_TRUE(loadPass(c.right + c.wrong));
    play(c.right, c.wrong);
    EXPECT_EQ(window.question, FromAscii(std::string(" Test completed.  Score: ") + c.line));
    EXPECT_TRUE(window.ok);
    EXPECT_TRUE(window.logo);
    EXPECT_FALSE(window.answers[0].visible);
}

INSTANTIATE_TEST_SUITE_P(Grades, ScoreLine, testing::Values(
    GradeCase{"NothingScored", 0, 0, "0 right, and 0 wrong.  (100%). Perfect Score"},
    GradeCase{"EightOfTen", 8, 2, "8 right, and 2 wrong.  (80%). Grade B-"},
    GradeCase{"SevenOfEight", 7, 1, "7 right, and 1 wrong.  (88%). Grade B+"},
    GradeCase{"FiveOfEight", 5, 3, "5 right, and 3 wrong.  (62%). Practice more."},
    GradeCase{"OneOfEight", 1, 7, "1 right, and 7 wrong.  (12%). Practice more."},
    GradeCase{"ThreeOfEight", 3, 5, "3 right, and 5 wrong.  (38%). Practice more."},
    GradeCase{"NinetyNinePointNine", 999, 1, "999 right, and 1 wrong.  (100%). Perfect Score"},
    GradeCase{"NinetyEight", 49, 1, "49 right, and 1 wrong.  (98%). A+"},
    GradeCase{"NinetySeven", 97, 3, "97 right, and 3 wrong.  (97%). Grade A"},
    GradeCase{"NinetyFour", 47, 3, "47 right, and 3 wrong.  (94%). Grade A"},
    GradeCase{"NinetyThree", 93, 7, "93 right, and 7 wrong.  (93%). Grade A-"},
    GradeCase{"Ninety", 9, 1, "9 right, and 1 wrong.  (90%). Grade A-"},
    GradeCase{"EightySix", 43, 7, "43 right, and 7 wrong.  (86%). Grade B+"},
    GradeCase{"EightyThree", 83, 17, "83 right, and 17 wrong.  (83%). Grade B"},
    GradeCase{"SeventyNine", 79, 21, "79 right, and 21 wrong.  (79%). Grade B-"},
    GradeCase{"SeventyFive", 3, 1, "3 right, and 1 wrong.  (75%). Grade C+"},
    GradeCase{"Seventy", 7, 3, "7 right, and 3 wrong.  (70%). Grade C"},
    GradeCase{"SixtyNine", 69, 31, "69 right, and 31 wrong.  (69%). Practice more."},
    GradeCase{"NoneRight", 0, 4, "0 right, and 4 wrong.  (0%). Practice more."}),
    CaseName());

TEST_F(Cycle, FirstOkShowsTheFirstQuestionAndScoresNothing)
{
    ASSERT_TRUE(loadPass(3));
    window.setAnswerSelected(2, true);
    quiz->DisplayQuestion(false);
    EXPECT_EQ(quiz->rightCount() + quiz->wrongCount(), 0);
    EXPECT_EQ(window.question.substr(0, 4), u" 1. ");
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(window.answers[i].visible);
        EXPECT_TRUE(window.letters[i]);
        EXPECT_FALSE(window.answers[i].selected);
    }
    EXPECT_FALSE(window.logo);
    EXPECT_FALSE(window.logoText);
    EXPECT_FALSE(window.ok);
}

TEST_F(Cycle, NoSelectionCountsWrongAndExplains)
{
    ASSERT_TRUE(loadPass(3));
    quiz->DisplayQuestion(false);
    const Text subject = LTrimSpaces(GetField(quiz->currentLine(), 1, u","));
    const Text value = LTrimSpaces(GetField(quiz->currentLine(), quiz->CatLoc(false), u","));
    // Taken before OK, which asks the next question in a column of its own.
    const Text category = quiz->CatLoc(false) == 2 ? u"Value" : u"Other";
    answer(0);
    EXPECT_EQ(quiz->wrongCount(), 1);
    ASSERT_EQ(window.explanations.size(), 1u);
    EXPECT_EQ(window.explanations[0], u"The " + category + u" of " + subject + u" is " + value + u".");
}

TEST_F(Cycle, RightAnswerExplainsNothing)
{
    ASSERT_TRUE(loadPass(3));
    play(3, 0);
    EXPECT_EQ(quiz->rightCount(), 3);
    EXPECT_TRUE(window.explanations.empty());
}

TEST_F(Cycle, CountsRunOnOverPassesUntilReset)
{
    ASSERT_TRUE(loadPass(4, "DEFAULT=Other\r\n"));
    play(4, 0);
    play(4, 0);
    EXPECT_EQ(window.question, u" Test completed.  Score: 8 right, and 0 wrong.  (100%). Perfect Score");
    // The reload kept the chosen category and refilled the pool.
    EXPECT_EQ(quiz->catLocation(), 3);
    EXPECT_EQ(quiz->unaskedLines().size(), 8u);

    quiz->ResetScore();
    EXPECT_EQ(window.question, u" Test completed.  Score: 8 right, and 0 wrong.  (100%). Perfect Score");
    play(1, 3);
    EXPECT_EQ(window.question, u" Test completed.  Score: 1 right, and 3 wrong.  (25%). Practice more.");
}

TEST_F(Cycle, CategoryChoiceSurvivesTheReload)
{
    ASSERT_TRUE(loadPass(2, "DEFAULT=Value\r\n"));
    quiz->vDefault = u"Other";
    quiz->SetCatLoc(quiz->vDefault);
    play(2, 0);
    EXPECT_EQ(quiz->vDefault, u"Other");
    EXPECT_EQ(quiz->catLocation(), 3);
    EXPECT_TRUE(window.categories[1].checked);
}

TEST_F(Cycle, CategoryChangeScoresNothing)
{
    ASSERT_TRUE(loadPass(3));
    quiz->DisplayQuestion(false);
    answerRight();
    window.setAnswerSelected(quiz->correctPosition() % 4 + 1, true);
    quiz->SetCatLoc(u"Other");
    quiz->DisplayQuestion(true);
    EXPECT_EQ(quiz->rightCount(), 1);
    EXPECT_EQ(quiz->wrongCount(), 0);
    EXPECT_EQ(quiz->questionNumber(), 2);
    EXPECT_EQ(window.selectedAnswer(), 0);
}

TEST_F(Cycle, CountsNeverWrap)
{
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,A\r\n";
    for (int i = 1; i <= 8; ++i)
        bytes += "s" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    bytes += "\r\nQUESTIONS\r\n1-32767 Q\r\n1-10 Q\r\nSCORES\r\n";
    ASSERT_TRUE(loadFile(files.writeBytes("long.txt", bytes)));
    play(32767 + 10, 0);
    EXPECT_EQ(window.question, u" Test completed.  Score: 32777 right, and 0 wrong.  (100%). Perfect Score");
}

TEST_F(Cycle, BrokenFileNeverAsksWhatItReadBeforeItsFailure)
{
    // The header record and data lines are read, but the file ends before QUESTIONS.
    EXPECT_FALSE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A", "x,1", "y,2", ""}));
    quiz->DisplayQuestion(false);
    quiz->DisplayQuestion(true);
    EXPECT_EQ(window.question, u"Choose a file category or press OK to begin the Orvandel quiz.");
    EXPECT_TRUE(window.logo);
    EXPECT_EQ(quiz->correctPosition(), 0);
}

TEST_F(Cycle, FileBrokenBetweenPassesIsRetriedOnTheNextStep)
{
    ASSERT_TRUE(loadPass(1));
    const auto path = *ToPath(window.currentFile);
    const auto saved = files.dir() / "saved.txt";
    std::filesystem::copy_file(path, saved);

    quiz->DisplayQuestion(false);
    std::filesystem::remove(path);
    answerRight();
    const Text scoreLine = window.question;
    EXPECT_EQ(scoreLine.substr(0, 16), u" Test completed.");
    EXPECT_FALSE(quiz->isLoaded());
    // Still missing: the window stays as it is.
    quiz->DisplayQuestion(false);
    EXPECT_EQ(window.question, scoreLine);
    EXPECT_FALSE(window.answers[0].visible);

    std::filesystem::rename(saved, path);
    quiz->DisplayQuestion(false);
    EXPECT_EQ(window.question.substr(0, 4), u" 1. ");
    EXPECT_EQ(quiz->rightCount(), 1);
}

TEST_F(Cycle, AnEditorSavesOverTheFileMidPassAndTheNextPassAsksFromTheSavedFile)
{
    ASSERT_TRUE(loadPass(2));
    const auto path = *ToPath(window.currentFile);
    quiz->DisplayQuestion(false);
    EXPECT_EQ(window.question.substr(0, 4), u" 1. ");

    // As editors save: a new file beside the old, renamed over it.
    const auto edited = files.dir() / "pass.txt.new";
    std::ofstream(edited, std::ios::binary)
        << "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nEdited,Value\r\n"
           "a,1\r\nb,2\r\nc,3\r\nd,4\r\n\r\nQUESTIONS\r\n1 Edited [OBJ]?\r\nSCORES\r\n";
    std::filesystem::rename(edited, path);

    // The pass goes on as it was loaded, then the saved file is read.
    answerRight();
    EXPECT_EQ(window.question.substr(0, 4), u" 2. ");
    EXPECT_EQ(window.title, u"T");
    answerRight();
    EXPECT_EQ(window.question.substr(0, 16), u" Test completed.");
    quiz->DisplayQuestion(false);
    EXPECT_EQ(window.title, u"Edited");
    EXPECT_EQ(window.question.substr(0, 11), u" 1. Edited ");
}

}  // namespace
}  // namespace kestrelon
