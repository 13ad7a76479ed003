// Every way a file fails to load names its reason and the line to look at.

#include "namedcases.h"
#include "quizfixture.h"
#include "utf8.h"

#include <string>

namespace kestrelon {
namespace {

// Feeds broken quiz files to the loader and checks what the session then reports: a failure kind,
// a line number and the full text for the user. Most cases are rows of one table, each written to
// disk byte for byte and loaded by the same test body. The session keeps its load error after a
// failed load, so each test loads first and reads the error afterwards. Separate tests cover what
// the table does not hold: a file too long to write out by hand, a file that is not there, and an
// error that must vanish once a load succeeds.
struct ReasonCase {
    // Labels the row in the test's name; the test body never reads it. GoogleTest takes only
    // letters, digits and underscores in such names and refuses duplicates, so a new row needs its
    // own plain name.
    const char* name;
    // The whole file, line ends and any byte-order mark included. It is a std::string because some
    // rows hold zero bytes: a plain literal converted without a length would stop at the first
    // one, which is why the UTF-16 rows give the length, as in the four bytes FF FE 00 D8.
    std::string bytes;
    LoadFailure failure;
    std::size_t line;
    const char16_t* text;  // what the box shows
};

// The fixture brings the session and the temporary files, and WithParamInterface adds only the
// parameter. TestWithParam would not do here, since it brings a testing::Test base of its own
// beside the one QuizTest already has.
class LoadReason : public QuizTest, public testing::WithParamInterface<ReasonCase> {};

// Runs once for each row of the table below. A new way to fail needs only a new row, not a new
// test.
TEST_P(LoadReason, NamesTheReasonAndTheLine)
{
    // A load that succeeds stops the test here, because there would be no error left to compare.
    ASSERT_FALSE(loadFile(files.writeBytes("quiz.txt", GetParam().bytes)));
    // The three checks are EXPECTs, so one run shows everything that is off in a row. A wrong kind
    // with the right line, for instance, tells that the reader stopped in the right place but
    // judged it wrongly.
    EXPECT_EQ(session.loadError().failure, GetParam().failure);
    // The number is checked apart from the text, although most texts repeat it: code that uses the
    // line without the message depends on this field.
    EXPECT_EQ(session.loadError().line, GetParam().line);
    // Both sides pass through Show, so they are compared in the same form.
    EXPECT_EQ(Show(LoadErrorText(session.loadError())), Show(GetParam().text));
}

const std::string kData = "DATA=OBJECT\r\nT,A\r\nx,1\r\n\r\n";

// ASCII text as UTF-16 (little-endian) bytes, without a byte-order mark.
std::string Utf16(const std::string& ascii)
{
    // The mark is left to the caller because a row may join several pieces.
    // LoneSurrogateInsideMagic puts FF FE in front once, then "KE", half a pair and the rest; a
    // mark from each call would put further U+FEFF characters into the line.
    std::string bytes;
    // The low byte comes first and the high byte is zero, which holds for ASCII only: K becomes 4B
    // 00. The braces below matter, as they build a string of exactly these two characters and keep
    // the zero, while parentheses would take the character as a count of zeros.
    for (const char c : ascii)
        bytes += std::string{c, '\0'};
    // Twice as long as the input. "KE" gives four bytes but two characters, so the half pair that
    // follows it in LoneSurrogateInsideMagic is expected at column 3: columns count characters,
    // not bytes, and leave out the mark at the start.
    return bytes;
}

// clang-format off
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
    // What stands before the magic is named with its column, also what no text is.
    ReasonCase{"ZeroWidthSpaceBeforeMagic", "\xE2\x80\x8BKESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n1 Q\r\n",
               LoadFailure::NoMagic, 1,
               u"line 1: a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line has a zero-width "
               u"space (U+200B) at column 1: remove it"},
    ReasonCase{"RightToLeftMarkBeforeMagic", "\xE2\x80\x8FKESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n1 Q\r\n",
               LoadFailure::NoMagic, 1,
               u"line 1: a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line has a "
               u"right-to-left mark (U+200F) at column 1: remove it"},
    ReasonCase{"LoneSurrogateBeforeMagic", std::string("\xFF\xFE\x00\xD8", 4) + Utf16("KESTRELON=VER10\r\n" + kData),
               LoadFailure::NoMagic, 1,
               u"line 1: a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line has a character "
               u"that is not text in the file's encoding (half of a UTF-16 pair, or a byte that is not UTF-8), shown as "
               u"\uFFFD, at column 1: remove it"},
    ReasonCase{"LoneSurrogateInsideMagic", std::string("\xFF\xFE", 2) + Utf16("KE") + std::string("\x00\xDC", 2)
               + Utf16("STRELON=VER10\r\n" + kData), LoadFailure::NoMagic, 1,
               u"line 1: a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line has a character "
               u"that is not text in the file's encoding (half of a UTF-16 pair, or a byte that is not UTF-8), shown as "
               u"\uFFFD, at column 3: remove it"},
    ReasonCase{"NoTextAtAll", "\xEF\xBB\xBF\xFF\xFE\xFD\r\n", LoadFailure::NoMagic, 1,
               u"line 1: a quiz file starts with KESTRELON=VER10 (after any ' comment lines)"},
    ReasonCase{"StrayByteBeforeMagic", "\xEF\xBB\xBF\xE9KESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n1 Q\r\n",
               LoadFailure::NoMagic, 1,
               u"line 1: a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line has a character "
               u"that is not text in the file's encoding (half of a UTF-16 pair, or a byte that is not UTF-8), shown as "
               u"\uFFFD, at column 1: remove it"},
    ReasonCase{"DataObjectWithTrailingBlank",
               "KESTRELON=VER10\r\nDELIMITER=,\r\n'x\r\n'y\r\n'z\r\nDATA=OBJECT \r\nT,A\r\nx,1\r\n\r\nQUESTIONS\r\n",
               LoadFailure::DataKeyWithBlank, 6,
               u"line 6: \u201CDATA=OBJECT \u201D has a blank at its end: remove it, or no data lines are read"},
    ReasonCase{"DataObjectWithLeadingBlank", "KESTRELON=VER10\r\nDATA= OBJECT\r\nT,A\r\nQUESTIONS\r\n",
               LoadFailure::DataKeyWithBlank, 2,
               u"line 2: \u201CDATA= OBJECT\u201D has a blank after its =: remove it, or no data lines are read"},
    ReasonCase{"DataRunsToTheEnd", "KESTRELON=VER10\r\n'a\r\n'b\r\n'c\r\n'd\r\n'e\r\n'f\r\n'g\r\nDATA=OBJECT\r\nT,A\r\nx,1\r\ny,2",
               LoadFailure::DataRunsOut, 9,
               u"line 9: the file ends inside the data lines: put an empty line after the last one, then QUESTIONS and "
               u"the questions"},
    ReasonCase{"EmptyLineEndsTheFileAfterData", "KESTRELON=VER10\r\nDATA=OBJECT\r\nT,A\r\nx,1\r\n\r\n",
               LoadFailure::NoQuestionsLine, 5,
               u"line 5: the file has no QUESTIONS line, so the player finds no start of the questions: put QUESTIONS on a "
               u"line of its own above the first question"},
    ReasonCase{"NothingAfterData", "KESTRELON=VER10\r\nDATA=OBJECT\r\n", LoadFailure::NoFieldNames, 2,
               u"line 2: the file ends after DATA=: the next line must hold the quiz title and the category names"},
    ReasonCase{"AnswerBlockRunsOut", "KESTRELON=VER10\r\n" + kData + "ANSWER\r\nCATEGORY 1 x\r\n",
               LoadFailure::AnswerBlockRunsOut, 6,
               u"line 6: the file ends inside the ANSWER block: after its CATEGORY lines, put the line that explains the "
               u"other categories, then QUESTIONS and the questions"},
    ReasonCase{"AnswerBlockTakesQuestions", "KESTRELON=VER10\r\n" + kData + "ANSWER\r\nQUESTIONS\r\n1 Q\r\n",
               LoadFailure::QuestionsSwallowed, 7,
               u"line 7: this QUESTIONS line is read as the explanation that ends the ANSWER block, so the player finds "
               u"no start of the questions: put the line that explains the other categories above it"},
    // A look-alike there is named as well, with both mendings.
    ReasonCase{"AnswerBlockTakesQuestionsInSmallLetters",
               "KESTRELON=VER10\r\n" + kData + "ANSWER\r\nquestions\r\n1 Q\r\n", LoadFailure::QuestionsSwallowed, 7,
               u"line 7: \u201Cquestions\u201D is read as the explanation that ends the ANSWER block, and it is not all in "
               u"capitals, so the player finds no start of the questions: put the line that explains the other "
               u"categories above it, and write QUESTIONS in capitals"},
    ReasonCase{"NoDataBlock", "KESTRELON=VER10\r\nQUESTIONS\r\n", LoadFailure::NoDataLines, 2,
               u"line 2: the quiz has no data lines: put DATA=OBJECT, the title line and the data lines, ended "
               u"by an empty line, above QUESTIONS"},
    ReasonCase{"NoQuestionsLine", "KESTRELON=VER10\r\n" + kData + "1 Q\r\n", LoadFailure::NoQuestionsLine, 6,
               u"line 6: the file has no QUESTIONS line, so the player finds no start of the questions: put QUESTIONS on a "
               u"line of its own above the first question"},
    // A quiz that can never ask a question.
    ReasonCase{"NothingAfterQuestions", "KESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n", LoadFailure::NoQuestion, 6,
               u"line 6: no question line follows QUESTIONS, so the quiz can ask nothing: add question lines after it, "
               u"such as 1-10 What is the [CAT] of [OBJ]?"},
    ReasonCase{"OnlyCategoryLinesAfterQuestions", "KESTRELON=VER10\r\n" + kData + "QUESTIONS\r\nCATEGORY 1 [OBJ]?",
               LoadFailure::NoQuestion, 6, u"line 6: no question line follows QUESTIONS, so the quiz can ask nothing: add "
                                           u"question lines after it, such as 1-10 What is the [CAT] of [OBJ]?"},
    ReasonCase{"EmptyLineRightAfterQuestions", "KESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n\r\n1 Q\r\nSCORES\r\n",
               LoadFailure::QuestionsEndAtOnce, 7,
               u"line 7: this empty line ends the questions before the first one, so the quiz can ask nothing: remove "
               u"it, so that the question lines follow QUESTIONS"},
    // A line that looks like the keyword the reader looked for is named, not the
    // end of the file.
    ReasonCase{"QuestionsInSmallLetters", "KESTRELON=VER10\r\n" + kData + "Questions\r\n1 Q\r\nSCORES\r\n",
               LoadFailure::QuestionsLookAlike, 6,
               u"line 6: \u201CQuestions\u201D looks like QUESTIONS but is not all in capitals, so the player finds no start of the "
               u"questions: write QUESTIONS in capitals"},
    ReasonCase{"QuestionsWithALetterOff", "KESTRELON=VER10\r\n" + kData + "QUESTONS\r\n1 Q\r\nSCORES\r\n",
               LoadFailure::QuestionsLookAlike, 6,
               u"line 6: \u201CQUESTONS\u201D looks like QUESTIONS but has a letter off (\u201CQUESTONS\u201D for QUESTIONS), so the player "
               u"finds no start of the questions: write QUESTIONS"},
    ReasonCase{"QuestionsAfterABlank", "KESTRELON=VER10\r\n" + kData + " QUESTIONS\r\n1 Q\r\nSCORES\r\n",
               LoadFailure::QuestionsLookAlike, 6,
               u"line 6: \u201C QUESTIONS\u201D looks like QUESTIONS but has a blank before it, so the player finds no start of "
               u"the questions: start the line with QUESTIONS"},
    ReasonCase{"QuestionsAfterAByteOrderMark", "\xEF\xBB\xBFKESTRELON=VER10\r\n" + kData
               + "\xEF\xBB\xBFQUESTIONS\r\n1 Q\r\n", LoadFailure::QuestionsLookAlike, 6,
               u"line 6: \u201C\uFEFFQUESTIONS\u201D looks like QUESTIONS but has a byte-order mark (U+FEFF) at column 1, so the "
               u"player finds no start of the questions: remove it"},
    ReasonCase{"DataInSmallLetters", "KESTRELON=VER10\r\nData=Object\r\nT,A\r\nx,1\r\n\r\nQUESTIONS\r\n1 Q\r\n",
               LoadFailure::DataKeyLookAlike, 2,
               u"line 2: \u201CData=Object\u201D looks like DATA=OBJECT but is not all in capitals, so no data lines are read: "
               u"write DATA=OBJECT in capitals"},
    ReasonCase{"ObjectInSmallLetters", "KESTRELON=VER10\r\nDATA=Object\r\nT,A\r\nx,1\r\n\r\nQUESTIONS\r\n1 Q\r\n",
               LoadFailure::DataKeyLookAlike, 2,
               u"line 2: \u201CDATA=Object\u201D looks like DATA=OBJECT but is not all in capitals, so no data lines are read: "
               u"write DATA=OBJECT in capitals"},
    ReasonCase{"DataWithAColon", "KESTRELON=VER10\r\nDATA:OBJECT\r\nT,A\r\nx,1\r\n\r\nQUESTIONS\r\n1 Q\r\n",
               LoadFailure::DataKeyLookAlike, 2,
               u"line 2: \u201CDATA:OBJECT\u201D looks like DATA=OBJECT but has a colon where the = belongs, so no data lines are "
               u"read: write DATA=OBJECT"},
    ReasonCase{"ObjectWithALetterOff", "KESTRELON=VER10\r\nDATA=OBJEKT\r\nT,A\r\nx,1\r\n\r\nQUESTIONS\r\n1 Q\r\n",
               LoadFailure::DataKeyLookAlike, 2,
               u"line 2: \u201CDATA=OBJEKT\u201D looks like DATA=OBJECT but has a letter off (\u201COBJEKT\u201D for OBJECT), so no data "
               u"lines are read: write DATA=OBJECT"},
    ReasonCase{"ObjectAfterANoBreakSpace",
               "KESTRELON=VER10\r\nDATA=\xC2\xA0OBJECT\r\nT,\xC3\xA9\r\nx,1\r\n\r\nQUESTIONS\r\n1 Q\r\n",
               LoadFailure::DataKeyLookAlike, 2,
               u"line 2: \u201CDATA=\u00A0OBJECT\u201D looks like DATA=OBJECT but has a no-break space (U+00A0) at column 6, so no "
               u"data lines are read: remove it"},
    ReasonCase{"MagicWithTheLetterO", "KESTRELON=VER1O\r\n" + kData + "QUESTIONS\r\n1 Q\r\n", LoadFailure::NoMagic, 1,
               u"line 1: a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line has the letter O "
               u"where the digit 0 belongs (column 15): write KESTRELON=VER10"},
    ReasonCase{"MagicInSmallLetters", "'note\r\nKestrelon=Ver10\r\n" + kData + "QUESTIONS\r\n1 Q\r\n",
               LoadFailure::NoMagic, 2,
               u"line 2: a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line is not all in "
               u"capitals: write KESTRELON=VER10 in capitals"},
    ReasonCase{"MagicWithAColon", "KESTRELON:VER10\r\n" + kData + "QUESTIONS\r\n1 Q\r\n", LoadFailure::NoMagic, 1,
               u"line 1: a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line has a colon "
               u"where the = belongs: write KESTRELON=VER10"},
    ReasonCase{"MagicAfterASecondMark", "\xEF\xBB\xBF\xEF\xBB\xBFKESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n1 Q\r\n",
               LoadFailure::NoMagic, 1,
               u"line 1: a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line has a byte-order "
               u"mark (U+FEFF) at column 1: remove it"}),
    CaseName());
// clang-format on

TEST_F(QuizTest, TooManyDataLinesNamesTheFirstLineTooMany)
{
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,A\r\n";
    // Exactly one line more than is accepted, so that the last one written is the first too many.
    // The lines can all be the same, since only their number matters here.
    for (int i = 0; i < 32768; ++i)
        bytes += "x,1\r\n";
    // The empty line and QUESTIONS close the data properly, so the failure cannot be put down to
    // data that runs to the end of the file. No question follows, yet the reason expected is the
    // number of data lines and not the lack of a question.
    ASSERT_FALSE(loadFile(files.writeBytes("quiz.txt", bytes + "\r\nQUESTIONS\r\n")));
    EXPECT_EQ(session.loadError().failure, LoadFailure::TooManyDataLines);
    EXPECT_EQ(session.loadError().line, 4u + 32768u);
}

// A file that cannot be found must leave a reason as well, just as one with bad content does.
TEST_F(QuizTest, MissingFileHasItsReason)
{
    // The path lies in the test's own folder, and nothing in this test writes a file of that name.
    EXPECT_FALSE(loadFile(files.path("missing.txt")));
    // There is no line to look at, so the message stands without a "line N:" in front.
    EXPECT_EQ(Show(LoadErrorText(session.loadError())), "the file does not exist");
}

// The order of the two loads is the point: the failure first leaves an error behind, and the
// success must remove it. With the good file alone, the last check would also pass if loading
// never touched the error.
TEST_F(QuizTest, SuccessClearsTheReason)
{
    // The magic alone is no complete quiz, so this load fails. It has to be an ASSERT, as without
    // a failure there is nothing to clear.
    ASSERT_FALSE(load({"KESTRELON=VER10"}));
    // KESTRELON_TEST_DATA has to be defined as a string literal, because the compiler joins it
    // with the file name. The result is taken as UTF-8 and converted to the program's own text.
    ASSERT_TRUE(loadFile(FromUtf8(KESTRELON_TEST_DATA "/elements.txt")));
    // The error counts as false when there is none, so callers can test it directly before asking
    // for its kind or line.
    EXPECT_FALSE(session.loadError());
}

}  // namespace
}  // namespace kestrelon
