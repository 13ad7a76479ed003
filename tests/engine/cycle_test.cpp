#include "fields.h"
#include "namedcases.h"
#include "numbers.h"
#include "paths.h"
#include "quizfixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace kestrelon {
namespace {

class Cycle : public QuizTest {
protected:
    // A quiz of one block of `count` questions, then the score line.
    bool loadPass(int count, const std::string& header = "")
    {
        return loadFile(files.writeBytes("pass.txt", EightLineQuiz(count, header, "SCORES\r\n")));
    }

    // Plays one pass from the intro or the score line to the next score line, and
    // returns its last step.
    Step play(int right, int wrong)
    {
        Step step = answer(0);
        for (int i = 0; i < right; ++i)
            step = answerRight();
        for (int i = 0; i < wrong; ++i)
            step = answerWrong();
        return step;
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
    const Step last = play(c.right, c.wrong);
    // The score line, which OK goes on from, with the logo in the options' place.
    EXPECT_EQ(last.shows, Step::Shows::Score);
    EXPECT_EQ(last.scoreLine, FromAscii(std::string(" Test completed.  Score: ") + c.line));
    EXPECT_FALSE(last.optionsShown);
}

// clang-format off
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
// clang-format on

TEST_F(Cycle, FirstOkShowsTheFirstQuestionAndScoresNothing)
{
    ASSERT_TRUE(loadPass(3));
    // An option chosen before any question was asked.
    const Step step = answer(2);
    EXPECT_EQ(rightCount() + wrongCount(), 0);
    EXPECT_FALSE(step.explanation);
    ASSERT_EQ(step.shows, Step::Shows::Question);
    EXPECT_EQ(step.question.text.substr(0, 4), u" 1. ");
    // The options and their letters take the logo's place.
    EXPECT_TRUE(step.optionsShown);
}

TEST_F(Cycle, NoSelectionCountsWrongAndExplains)
{
    ASSERT_TRUE(loadPass(3));
    const Question asked = answer(0).question;
    const Text line = quiz().lineText(static_cast<std::size_t>(asked.line));
    const Text subject = LTrimSpaces(GetField(line, 1, u","));
    const Text value = LTrimSpaces(GetField(line, static_cast<std::int16_t>(asked.category + 1), u","));
    // Taken before OK, which asks the next question in a column of its own.
    const Text category = asked.category == 1 ? u"Value" : u"Other";
    const Step step = answer(0);
    EXPECT_EQ(wrongCount(), 1);
    ASSERT_TRUE(step.explanation);
    EXPECT_EQ(*step.explanation, u"The " + category + u" of " + subject + u" is " + value + u".");
    EXPECT_EQ(explanations.size(), 1u);
}

TEST_F(Cycle, RightAnswerExplainsNothing)
{
    ASSERT_TRUE(loadPass(3));
    play(3, 0);
    EXPECT_EQ(rightCount(), 3);
    EXPECT_TRUE(explanations.empty());
}

TEST_F(Cycle, CountsRunOnOverPassesUntilReset)
{
    ASSERT_TRUE(loadPass(4, "DEFAULT=Other\r\n"));
    play(4, 0);
    const Step second = play(4, 0);
    EXPECT_EQ(second.scoreLine, u" Test completed.  Score: 8 right, and 0 wrong.  (100%). Perfect Score");
    // The reload kept the chosen category.
    ASSERT_TRUE(second.reload);
    EXPECT_TRUE(second.reload->loaded);
    EXPECT_EQ(session.category(), 2);

    session.resetScore();
    const Step third = play(1, 3);
    EXPECT_EQ(third.scoreLine, u" Test completed.  Score: 1 right, and 3 wrong.  (25%). Practice more.");

    // After the reloads every line is unasked again: eight questions ask all eight,
    // still in the chosen category.
    const auto asked = linesAskedAgain(8);
    const auto all = DataLines(quiz());
    EXPECT_EQ(std::set<Text>(asked.begin(), asked.end()), std::set<Text>(all.begin(), all.end()));
    EXPECT_EQ(session.category(), 2);
}

TEST_F(Cycle, CategoryChoiceSurvivesTheReload)
{
    ASSERT_TRUE(loadPass(2, "DEFAULT=Value\r\n"));
    session.chooseCategory(u"Other");
    const Step last = play(2, 0);
    ASSERT_TRUE(last.reload);
    EXPECT_TRUE(last.reload->loaded);
    EXPECT_EQ(session.categoryName(), u"Other");
    EXPECT_EQ(session.category(), 2);
    EXPECT_EQ(answer(0).question.category, 2);
}

TEST_F(Cycle, CategoryChangeScoresNothing)
{
    ASSERT_TRUE(loadPass(3));
    answer(0);
    answerRight();
    session.chooseCategory(u"Other");
    const Step step = askAgain();
    EXPECT_EQ(rightCount(), 1);
    EXPECT_EQ(wrongCount(), 0);
    EXPECT_FALSE(step.explanation);
    EXPECT_EQ(session.questionNumber(), 2);
    // A question asked anew, with no option chosen yet.
    ASSERT_EQ(step.shows, Step::Shows::Question);
    EXPECT_EQ(step.question.number, 2);
    EXPECT_EQ(step.question.category, 2);
}

TEST_F(Cycle, CountsNeverWrap)
{
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,A\r\n";
    for (int i = 1; i <= 8; ++i)
        bytes += "s" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    bytes += "\r\nQUESTIONS\r\n1-32767 Q\r\n1-10 Q\r\nSCORES\r\n";
    ASSERT_TRUE(loadFile(files.writeBytes("long.txt", bytes)));
    const Step last = play(32767 + 10, 0);
    EXPECT_EQ(last.scoreLine, u" Test completed.  Score: 32777 right, and 0 wrong.  (100%). Perfect Score");
}

TEST_F(Cycle, BrokenFileNeverAsksWhatItReadBeforeItsFailure)
{
    // The header record and data lines are read, but the file ends before QUESTIONS.
    EXPECT_FALSE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A", "x,1", "y,2", ""}));
    // A new session cannot know what the window shows: its first step puts the
    // introduction up, the next leaves it there, with the logo.
    const Step first = answer(0);
    EXPECT_EQ(first.shows, Step::Shows::Introduction);
    for (const Step& step : {first, askAgain()}) {
        EXPECT_NE(step.shows, Step::Shows::Question);
        EXPECT_NE(step.shows, Step::Shows::Score);
        EXPECT_FALSE(step.optionsShown);
        ASSERT_TRUE(step.reload);
        EXPECT_FALSE(step.reload->loaded);
    }
    EXPECT_EQ(session.correctOption(), 0);
}

TEST_F(Cycle, FileBrokenBetweenPassesIsRetriedOnTheNextStep)
{
    ASSERT_TRUE(loadPass(1));
    const auto path = files.dir() / "pass.txt";
    const auto saved = files.dir() / "saved.txt";
    std::filesystem::copy_file(path, saved);

    answer(0);
    std::filesystem::remove(path);
    const Step end = answerRight();
    EXPECT_EQ(Caption(end).substr(0, 16), u" Test completed.");
    EXPECT_FALSE(session.isLoaded());
    // Still missing: the window stays as it is.
    const Step still = answer(0);
    EXPECT_EQ(still.shows, Step::Shows::Unchanged);
    EXPECT_FALSE(still.optionsShown);

    std::filesystem::rename(saved, path);
    const Step back = answer(0);
    EXPECT_EQ(Caption(back).substr(0, 4), u" 1. ");
    EXPECT_EQ(rightCount(), 1);
}

TEST_F(Cycle, AnEditorSavesOverTheFileMidPassAndTheNextPassAsksFromTheSavedFile)
{
    ASSERT_TRUE(loadPass(2));
    const auto path = files.dir() / "pass.txt";
    EXPECT_EQ(Caption(answer(0)).substr(0, 4), u" 1. ");

    // As editors save: a new file beside the old, renamed over it.
    const auto edited = files.dir() / "pass.txt.new";
    std::ofstream(edited, std::ios::binary)
        << "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nEdited,Value\r\n"
           "a,1\r\nb,2\r\nc,3\r\nd,4\r\n\r\nQUESTIONS\r\n1 Edited [OBJ]?\r\nSCORES\r\n";
    std::filesystem::rename(edited, path);

    // The pass goes on as it was loaded, then the saved file is read.
    EXPECT_EQ(Caption(answerRight()).substr(0, 4), u" 2. ");
    EXPECT_EQ(session.header().title, u"T");
    EXPECT_EQ(Caption(answerRight()).substr(0, 16), u" Test completed.");
    const Step next = answer(0);
    EXPECT_EQ(session.header().title, u"Edited");
    EXPECT_EQ(Caption(next).substr(0, 11), u" 1. Edited ");
}

// A step says what the session is after it, so that whoever shows it asks nothing more.
TEST_F(Cycle, AStepSaysWhatTheSessionIsAfterIt)
{
    ASSERT_TRUE(loadPass(2, "DEFAULT=Other\r\n"));
    Step step = answer(0);
    EXPECT_TRUE(step.loaded);
    EXPECT_EQ(step.category, 2);
    EXPECT_FALSE(step.mistakes);
    answerWrong();
    step = answerRight();
    ASSERT_EQ(step.shows, Step::Shows::Score);
    EXPECT_TRUE(step.mistakes);

    step = session.chooseCategory(1);
    EXPECT_EQ(step.category, 1);
    EXPECT_EQ(session.categoryName(), u"Value");
    step = session.chooseCategory(0);
    EXPECT_EQ(step.category, 0);

    // The end of the pass reads the file again, and finds it gone.
    std::filesystem::remove(*ToPath(files.path("pass.txt")));
    for (int i = 0; i < 4 && !step.reload; ++i)
        step = answerRight();
    ASSERT_TRUE(step.reload);
    EXPECT_FALSE(step.loaded);
    EXPECT_EQ(step.error.failure, LoadFailure::Missing);
}

// Two categories of one name: the one chosen by its item is asked, over the reload too.
TEST_F(Cycle, ACategoryChosenByItsItemKeepsItsColumnBesideOneOfTheSameName)
{
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,Same,Other,Same\r\n";
    for (int i = 1; i <= 8; ++i)
        bytes += "s" + std::to_string(i) + ",a" + std::to_string(i) + ",b" + std::to_string(i) + ",c"
               + std::to_string(i) + "\r\n";
    bytes += "\r\nANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\nQUESTIONS\r\n1-2 What is the [CAT] of [OBJ]?\r\nSCORES\r\n";
    ASSERT_TRUE(loadFile(files.writeBytes("same.txt", bytes)));
    Step step = session.chooseCategory(3);
    EXPECT_EQ(step.category, 3);
    EXPECT_EQ(step.question.category, 3);
    for (int i = 0; i < 4 && !step.reload; ++i)
        step = answerRight();
    ASSERT_TRUE(step.reload);
    EXPECT_EQ(step.category, 3);
    EXPECT_EQ(answer(0).question.category, 3);
}

// A file read again at the end of a pass, written long enough ago that its stamp is
// trusted: the same file goes on asking from its first block, with every line
// unasked again, and a file written since is read anew, also when the edit keeps
// its size and one of its times.
enum class Edit { None, InPlaceOtherTime, InPlaceSameTime, RenamedOverSameTime };

struct StampCase {
    const char* name;
    Edit edit;
};

class ReloadStamp : public Cycle, public testing::WithParamInterface<StampCase> {
protected:
    static std::string Bytes(bool edited)
    {
        std::string bytes = std::string("KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\n") + (edited ? "E" : "T")
                          + ",Value,Other\r\n";
        for (int i = 1; i <= 8; ++i)
            bytes += "s" + std::to_string(i) + ",v" + std::to_string(i) + ",o" + std::to_string(i) + "\r\n";
        return bytes + "\r\nANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\nQUESTIONS\r\n1-8 " + (edited ? "Edit" : "What")
             + " is the [CAT] of [OBJ]?\r\nSCORES\r\n";
    }
};

TEST_P(ReloadStamp, TheSameFileAsksAgainAndAnEditedOneIsReadAnew)
{
    const auto path = files.dir() / "stamp.txt";
    std::ofstream(path, std::ios::binary) << Bytes(false);
    const auto written = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(path, written);
    ASSERT_TRUE(loadFile(path.u16string()));

    Step step = answer(0);
    for (int i = 0; i < 7; ++i)
        step = answerRight();
    switch (GetParam().edit) {
    case Edit::None:
        break;
    case Edit::InPlaceOtherTime:
        std::ofstream(path, std::ios::binary) << Bytes(true);
        std::filesystem::last_write_time(path, written - std::chrono::hours(1));
        break;
    case Edit::InPlaceSameTime:
        std::ofstream(path, std::ios::binary) << Bytes(true);
        std::filesystem::last_write_time(path, written);
        break;
    case Edit::RenamedOverSameTime: {
        const auto edited = files.dir() / "stamp.txt.new";
        std::ofstream(edited, std::ios::binary) << Bytes(true);
        std::filesystem::last_write_time(edited, written);
        std::filesystem::rename(edited, path);
        break;
    }
    }
    const Step end = answerRight();
    ASSERT_TRUE(end.reload);
    EXPECT_TRUE(end.reload->loaded);
    ASSERT_EQ(Caption(end).substr(0, 16), u" Test completed.");

    const bool edited = GetParam().edit != Edit::None;
    std::set<int> lines;
    for (int i = 0; i < 8; ++i) {
        step = i == 0 ? answer(0) : answerRight();
        ASSERT_EQ(Caption(step).substr(0, 8),
                  (i == 0 ? u" 1. " : u" " + DecimalText(i + 1) + u". ") + (edited ? u"Edit" : u"What"))
            << "question " << i + 1;
        lines.insert(step.question.line);
    }
    EXPECT_EQ(session.header().title, edited ? u"E" : u"T");
    EXPECT_EQ(lines.size(), 8u);
    EXPECT_EQ(Caption(answerRight()).substr(0, 16), u" Test completed.");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edits, ReloadStamp, testing::Values(
    StampCase{"Unchanged", Edit::None},
    StampCase{"InPlaceOtherTime", Edit::InPlaceOtherTime},
    StampCase{"InPlaceSameTime", Edit::InPlaceSameTime},
    StampCase{"RenamedOverSameTime", Edit::RenamedOverSameTime}),
    CaseName());
// clang-format on

}  // namespace
}  // namespace kestrelon
