// Every way a file fails to load names its reason and the line to look at.

#include "namedcases.h"
#include "quizfixture.h"

#include <string>

namespace kestrelon {
namespace {

struct ReasonCase {
    const char* name;
    std::string bytes;
    LoadFailure failure;
    std::size_t line;
    const char16_t* text;  // what the box shows
};

class LoadReason : public QuizTest, public testing::WithParamInterface<ReasonCase> {};

TEST_P(LoadReason, NamesTheReasonAndTheLine)
{
    ASSERT_FALSE(loadFile(files.writeBytes("quiz.txt", GetParam().bytes)));
    EXPECT_EQ(session.loadError().failure, GetParam().failure);
    EXPECT_EQ(session.loadError().line, GetParam().line);
    EXPECT_EQ(Show(LoadErrorText(session.loadError())), Show(GetParam().text));
}

const std::string kData = "DATA=OBJECT\r\nT,A\r\nx,1\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(Files, LoadReason, testing::Values(
    ReasonCase{"Empty", "", LoadFailure::Empty, 0, u"the file is empty"},
    ReasonCase{"CommentsOnly", "'a\r\n'b\r\n", LoadFailure::CommentsOnly, 2,
               u"line 2: the file holds only ' comment lines: a quiz file starts with KESTRELON=VER10 after them"},
    ReasonCase{"WrongMagic", "'note\r\nKESTRELON=VER9\r\n", LoadFailure::NoMagic, 2,
               u"line 2: a quiz file starts with KESTRELON=VER10 (after any ' comment lines)"},
    ReasonCase{"EmptyFirstLine", "\r\nKESTRELON=VER10\r\n", LoadFailure::NoMagic, 1,
               u"line 1: a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line is empty"},
    ReasonCase{"BlankBeforeMagic", " KESTRELON=VER10\r\n", LoadFailure::NoMagic, 1,
               u"line 1: a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line starts "
               u"with a blank"},
    ReasonCase{"DataObjectWithTrailingBlank",
               "KESTRELON=VER10\r\nDELIMITER=,\r\n'x\r\n'y\r\n'z\r\nDATA=OBJECT \r\nT,A\r\nx,1\r\n\r\nQUESTIONS\r\n",
               LoadFailure::DataKeyWithBlank, 6,
               u"line 6: `DATA=OBJECT ` has a blank at its end: remove it, or no data lines are read"},
    ReasonCase{"DataObjectWithLeadingBlank", "KESTRELON=VER10\r\nDATA= OBJECT\r\nT,A\r\nQUESTIONS\r\n",
               LoadFailure::DataKeyWithBlank, 2,
               u"line 2: `DATA= OBJECT` has a blank after its =: remove it, or no data lines are read"},
    ReasonCase{"DataRunsToTheEnd", "KESTRELON=VER10\r\n'a\r\n'b\r\n'c\r\n'd\r\n'e\r\n'f\r\n'g\r\nDATA=OBJECT\r\nT,A\r\nx,1\r\ny,2",
               LoadFailure::DataRunsOut, 9,
               u"line 9: the data block runs to the end of the file: end it with an empty line"},
    ReasonCase{"EmptyLineEndsTheFileAfterData", "KESTRELON=VER10\r\nDATA=OBJECT\r\nT,A\r\nx,1\r\n\r\n",
               LoadFailure::NoQuestionsLine, 5,
               u"line 5: the file ends without a QUESTIONS line: end the header with one, above the questions"},
    ReasonCase{"NothingAfterData", "KESTRELON=VER10\r\nDATA=OBJECT\r\n", LoadFailure::NoFieldNames, 2,
               u"line 2: the file ends after DATA=: the next line must hold the quiz title and the category names"},
    ReasonCase{"AnswerBlockRunsOut", "KESTRELON=VER10\r\n" + kData + "ANSWER\r\nCATEGORY 1 x\r\n",
               LoadFailure::AnswerBlockRunsOut, 6,
               u"line 6: the ANSWER block runs to the end of the file: end it with its default explanation line"},
    ReasonCase{"AnswerBlockTakesQuestions", "KESTRELON=VER10\r\n" + kData + "ANSWER\r\nQUESTIONS\r\n1 Q\r\n",
               LoadFailure::QuestionsSwallowed, 7,
               u"line 7: the ANSWER block takes this QUESTIONS line as its default explanation, and no QUESTIONS "
               u"line follows: put the default explanation line above it"},
    ReasonCase{"NoDataBlock", "KESTRELON=VER10\r\nQUESTIONS\r\n", LoadFailure::NoDataLines, 2,
               u"line 2: the quiz has no data lines: put DATA=OBJECT, the title line and the data lines, ended "
               u"by an empty line, above QUESTIONS"},
    ReasonCase{"NoQuestionsLine", "KESTRELON=VER10\r\n" + kData + "1 Q\r\n", LoadFailure::NoQuestionsLine, 6,
               u"line 6: the file ends without a QUESTIONS line: end the header with one, above the questions"}),
    CaseName());

TEST_F(QuizTest, TooManyDataLinesNamesTheFirstLineTooMany)
{
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,A\r\n";
    for (int i = 0; i < 32768; ++i)
        bytes += "x,1\r\n";
    ASSERT_FALSE(loadFile(files.writeBytes("quiz.txt", bytes + "\r\nQUESTIONS\r\n")));
    EXPECT_EQ(session.loadError().failure, LoadFailure::TooManyDataLines);
    EXPECT_EQ(session.loadError().line, 4u + 32768u);
}

TEST_F(QuizTest, MissingFileHasItsReason)
{
    EXPECT_FALSE(loadFile(files.path("missing.txt")));
    EXPECT_EQ(Show(LoadErrorText(session.loadError())), "the file does not exist");
}

TEST_F(QuizTest, SuccessClearsTheReason)
{
    ASSERT_FALSE(load({"KESTRELON=VER10"}));
    ASSERT_TRUE(loadFile(FromUtf8(KESTRELON_TEST_DATA "/elements.txt")));
    EXPECT_FALSE(session.loadError());
}

}  // namespace
}  // namespace kestrelon
