// The checker's warnings, each shown on a small file that loads but plays wrongly,
// and its errors, which are the loader's own reasons.

#include "layout.h"
#include "namedcases.h"
#include "quizcheck.h"
#include "quizfiles.h"
#include "session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kestrelon {
namespace {

struct WarningCase {
    const char* name;
    std::string bytes;
    std::size_t line;
    const char16_t* says;  // a part of the warning's text
};

class CheckWarning : public testing::TestWithParam<WarningCase> {
protected:
    QuizFiles files;
};

// A clean quiz: KEY lines, data of four values, ANSWER block, questions, SCORES.
const std::string kHead = "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,Colour\r\n";
const std::string kData = "a,red\r\nb,green\r\nc,blue\r\nd,white\r\n\r\n";
const std::string kAnswer = "ANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\n";
const std::string kTail = "QUESTIONS\r\n1 What is the [CAT] of [OBJ]?\r\nSCORES\r\n";

// How much text the window shows, as kestrelon-check is told it.
constexpr TextRoom kRoom = layout::textRoom();

TEST(Check, CleanQuizHasNoFindings)
{
    QuizFiles files;
    const auto result = CheckQuiz(files.writeBytes("q.txt", kHead + kData + kAnswer + kTail), kRoom);
    EXPECT_TRUE(result.loaded);
    for (const auto& finding : result.findings)
        ADD_FAILURE() << finding.line << ": " << Show(finding.text);
}

TEST_P(CheckWarning, FindsItAtItsLine)
{
    const auto result = CheckQuiz(files.writeBytes("q.txt", GetParam().bytes), kRoom);
    ASSERT_TRUE(result.loaded);
    bool found = false;
    for (const auto& finding : result.findings) {
        EXPECT_EQ(finding.kind, Finding::Kind::Warning);
        found = found || (finding.line == GetParam().line && finding.text.find(GetParam().says) != Text::npos);
    }
    std::string all;
    for (const auto& finding : result.findings)
        all += std::to_string(finding.line) + ": " + Show(finding.text) + "\n";
    EXPECT_TRUE(found) << all;
}

INSTANTIATE_TEST_SUITE_P(Files, CheckWarning, testing::Values(
    WarningCase{"DelimiterWithTrailingBlank",
                "KESTRELON=VER10\r\nDELIMITER=; \r\nDATA=OBJECT\r\nT;Colour\r\na;red\r\nb;green\r\nc;blue\r\nd;white\r\n\r\n"
                    + kAnswer + kTail, 2, u"has a blank in its delimiter"},
    WarningCase{"BlankLineInsideData", kHead + "a,red\r\nb,green\r\n\r\nc,blue\r\nd,white\r\n\r\n" + kAnswer + kTail,
                7, u"lines 8 to 9 after it look like data lines"},
    WarningCase{"DefaultInOtherCase", "KESTRELON=VER10\r\nDEFAULT=colour\r\n" + kHead.substr(17) + kData + kAnswer + kTail,
                2, u"names no category (they are: Colour)"},
    WarningCase{"DefaultWithTrailingBlank", "KESTRELON=VER10\r\nDEFAULT=Colour \r\n" + kHead.substr(17) + kData + kAnswer + kTail,
                2, u"has a blank around its name"},
    WarningCase{"TooFewFields", kHead + "a,red\r\nb\r\nc,blue\r\nd,white\r\ne,black\r\n\r\n" + kAnswer + kTail, 6,
                u"this data line has 0 values after its subject, the header names 1 category"},
    WarningCase{"AnswerBlockMissing", kHead + kData + kTail, 10, u"no ANSWER block"},
    WarningCase{"AnswerBlockBeforeData", "KESTRELON=VER10\r\nDELIMITER=,\r\n" + kAnswer + "DATA=OBJECT\r\nT,Colour\r\n"
                + kData + kTail, 3, u"comes before the data block"},
    WarningCase{"AnswerBlockAfterQuestions", kHead + kData + "QUESTIONS\r\nANSWER\r\n1 Q [OBJ]?\r\nSCORES\r\n", 11,
                u"ANSWER below QUESTIONS"},
    WarningCase{"ApostropheAmongQuestions", kHead + kData + kAnswer + "QUESTIONS\r\n' note\r\n1 Q [OBJ]?\r\nSCORES\r\n",
                13, u"a ' note among the questions"},
    WarningCase{"ApostropheInData", kHead + "' note\r\n" + kData + kAnswer + kTail, 5, u"a ' line inside the data"},
    WarningCase{"UnknownPlaceholder", kHead + kData + kAnswer + "QUESTIONS\r\n1 Name [OJB].\r\nSCORES\r\n", 13,
                u"unknown placeholder [OJB]"},
    WarningCase{"FewValues", kHead + "a,red\r\nb,red\r\nc,blue\r\nd,blue\r\n\r\n" + kAnswer + kTail, 4,
                u"has only 2 different values"},
    WarningCase{"CategoryNumberUnreadable", kHead + kData + kAnswer + "QUESTIONS\r\nCATEGORY x Q\r\n1 Q\r\nSCORES\r\n",
                13, u"cannot be read"},
    WarningCase{"CategoryNumberOutOfRange", kHead + kData + kAnswer + "QUESTIONS\r\nCATEGORY 30 Q\r\n1 Q\r\nSCORES\r\n",
                13, u"out of range"},
    WarningCase{"CategoryAboveTheNamedOnes", kHead + kData + kAnswer + "QUESTIONS\r\nCATEGORY 2 Q\r\n1 Q\r\nSCORES\r\n",
                13, u"category 2 has no name"},
    WarningCase{"QuestionNumberUnreadable", kHead + kData + kAnswer + "QUESTIONS\r\nx Q [OBJ]?\r\nSCORES\r\n", 13,
                u"the question number `x` cannot be read"},
    WarningCase{"EmptyLineBeforeMoreQuestions", kHead + kData + kAnswer + "QUESTIONS\r\n1 Q\r\n\r\n2 Q\r\nSCORES\r\n", 14,
                u"the questions end at this empty line"},
    WarningCase{"NoScoresLine", kHead + kData + kAnswer + "QUESTIONS\r\n1 Q [OBJ]?\r\n", 13, u"without a SCORES line"},
    WarningCase{"BlanksAroundEquals", "KESTRELON=VER10\r\nDEFAULT = all\r\n" + kHead.substr(17) + kData + kAnswer + kTail,
                2, u"is not read as a key"},
    WarningCase{"AnswerWithTrailingBlank", kHead + kData + "ANSWER \r\nThe [OBJ].\r\n" + kTail, 10, u"is not read as a key"},
    WarningCase{"NoDelimiter", "KESTRELON=VER10\r\nDATA=OBJECT\r\nT,Colour\r\n" + kData + kAnswer + kTail, 2,
                u"no DELIMITER= line"},
    WarningCase{"OptionTooLong", kHead + "a,red\r\nb,green\r\nc,blue\r\nd,a white of a kind that no option can show whole\r\n\r\n"
                + kAnswer + kTail, 8, u"is likely cut off in its option"},
    WarningCase{"QuestionTooLong", kHead + kData + kAnswer
                + "QUESTIONS\r\n1 Which of these is the one and only true [CAT] of the thing that people call [OBJ] here?\r\nSCORES\r\n",
                13, u"the question may be cut off"}),
    CaseName());

// The checker's errors are the loader's: every fixture loads exactly when the
// checker finds no error, with the loader's reason and line.
TEST(Check, AgreesWithTheLoaderOnEveryFixture)
{
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KESTRELON_TEST_DATA)) {
        if (entry.path().extension() != ".txt")
            continue;
        ++files;
        const Text path = entry.path().u16string();
        RandomSource random(1);
        QuizSession quiz(random);
        const bool loaded = quiz.load(path).loaded;
        const auto result = CheckQuiz(path, kRoom);
        EXPECT_EQ(result.loaded, loaded) << entry.path();
        std::size_t errors = 0;
        for (const auto& finding : result.findings) {
            if (finding.kind != Finding::Kind::Error)
                continue;
            ++errors;
            EXPECT_EQ(finding.line, quiz.loadError().line) << entry.path();
            EXPECT_EQ(finding.text, ReasonText(quiz.loadError())) << entry.path();
        }
        EXPECT_EQ(errors, loaded ? 0u : 1u) << entry.path();
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace kestrelon
