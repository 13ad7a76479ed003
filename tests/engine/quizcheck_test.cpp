// The checker's warnings, each shown on a small file that loads but plays wrongly,
// and its errors, which are the loader's own reasons: one finding for one cause,
// and findings of one kind capped.

#include "layout.h"
#include "namedcases.h"
#include "quizcheck.h"
#include "quizfiles.h"
#include "session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestrelon {
namespace {

struct WarningCase {
    const char* name;
    std::string bytes;
    std::size_t line;
    Check check;
    // Found anywhere in the text, so wording around it may change without touching the case.
    const char16_t* says;  // a part of the warning's text
};

class CheckWarning : public testing::TestWithParam<WarningCase> {
protected:
    QuizFiles files;
};

// A clean quiz: KEY lines, data of four values, ANSWER block, questions, SCORES.
const std::string kHead = "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,Colour\r\n";
// Four lines with four different values, enough to fill the four options, so that no warning about
// few values arises. The empty line at the end closes the data; cases that need other data lines
// leave this piece out, and one test cuts off its last two characters to go on with more lines.
const std::string kData = "a,red\r\nb,green\r\nc,blue\r\nd,white\r\n\r\n";
// All three placeholders stand in the explanation, and ANSWER follows the data, where it has to
// be: a case that puts this piece above DATA=OBJECT draws a warning about its place.
const std::string kAnswer = "ANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\n";
const std::string kTail = "QUESTIONS\r\n1 What is the [CAT] of [OBJ]?\r\nSCORES\r\n";

// How much text the window shows, as kestrelon-check is told it.
constexpr TextRoom kRoom = layout::textRoom();

// The ground for the cases below: the shared pieces give no finding by themselves, so a warning in
// a case comes from what the case changed.
TEST(Check, CleanQuizHasNoFindings)
{
    QuizFiles files;
    const auto result = CheckQuiz(files.writeBytes("q.txt", kHead + kData + kAnswer + kTail), kRoom);
    EXPECT_TRUE(result.loaded);
    for (const auto& finding : result.findings)
        ADD_FAILURE() << finding.line << ": " << Show(finding.text);
}

// A language the program has texts in, as a quiz may name it: nothing to say.
class KnownLanguage : public testing::TestWithParam<const char*> {};

// Runs over plain codes and over codes with a region, joined by an underscore or a hyphen and with
// the region in capitals or small letters: all must be taken as known, although a finding exists
// for a code without texts.
TEST_P(KnownLanguage, HasNoFinding)
{
    QuizFiles files;
    const auto result = CheckQuiz(files.writeBytes("q.txt", "KESTRELON=VER10\r\nLANGUAGE=" + std::string(GetParam())
                                                                + "\r\n" + kHead.substr(17) + kData + kAnswer + kTail),
                                  kRoom);
    EXPECT_TRUE(result.loaded);
    for (const auto& finding : result.findings)
        ADD_FAILURE() << finding.line << ": " << Show(finding.text);
}

INSTANTIATE_TEST_SUITE_P(Codes, KnownLanguage, testing::Values("fr", "pt_BR", "pt-br", "de_AT", "ar"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // A test name may not hold a hyphen. Taking out both joiners turns
                             // pt_BR into ptBR and pt-br into ptbr, which still differ in their
                             // capitals, as names within a suite must.
                             std::erase_if(name, [](char c) { return c == '_' || c == '-'; });
                             return name;
                         });

// The expected warning has to be there, but others may stand beside it, since one slip can lead to
// several. That a cause hides what follows from it is checked by the RootCause suite.
TEST_P(CheckWarning, FindsItAtItsLine)
{
    const auto result = CheckQuiz(files.writeBytes("q.txt", GetParam().bytes), kRoom);
    // A file that does not load would have errors among its findings, so this comes before the
    // loop that takes each one for a warning.
    ASSERT_TRUE(result.loaded);
    bool found = false;
    for (const auto& finding : result.findings) {
        EXPECT_EQ(finding.kind, Finding::Kind::Warning);
        // Line, check and text must fit in one and the same finding; a right text on a wrong line
        // does not do. The flag stays true once set, whatever findings come after it.
        found = found
             || (finding.line == GetParam().line && finding.check == GetParam().check
                 && finding.text.find(GetParam().says) != Text::npos);
    }
    std::string all;
    for (const auto& finding : result.findings)
        all += std::to_string(finding.line) + ": " + Show(finding.text) + "\n";
    EXPECT_TRUE(found) << all;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, CheckWarning, testing::Values(
    WarningCase{"DelimiterWithTrailingBlank",
                "KESTRELON=VER10\r\nDELIMITER=; \r\nDATA=OBJECT\r\nT;Colour\r\na;red\r\nb;green\r\nc;blue\r\nd;white\r\n\r\n"
                    + kAnswer + kTail, 2, Check::DelimiterNotFound, u"has a blank in its delimiter"},
    WarningCase{"BlankLineInsideData", kHead + "a,red\r\nb,green\r\n\r\nc,blue\r\nd,white\r\n\r\n" + kAnswer + kTail,
                7, Check::BlankInsideData, u"lines 8 to 9 after it look like data lines"},
    WarningCase{"DefaultInOtherCase", "KESTRELON=VER10\r\nDEFAULT=colour\r\n" + kHead.substr(17) + kData + kAnswer + kTail,
                2, Check::DefaultNoMatch, u"names no category (they are: Colour)"},
    WarningCase{"DefaultWithTrailingBlank", "KESTRELON=VER10\r\nDEFAULT=Colour \r\n" + kHead.substr(17) + kData + kAnswer + kTail,
                2, Check::DefaultBlank, u"has a blank around its name"},
    WarningCase{"TooFewFields", kHead + "a,red\r\nb\r\nc,blue\r\nd,white\r\ne,black\r\n\r\n" + kAnswer + kTail, 6, Check::FewerValues,
                u"this data line has 0 values after its subject, the title line names 1 category"},
    WarningCase{"AnswerBlockMissing", kHead + kData + kTail, 10, Check::NoAnswerBlock, u"no ANSWER block"},
    WarningCase{"AnswerBlockBeforeData", "KESTRELON=VER10\r\nDELIMITER=,\r\n" + kAnswer + "DATA=OBJECT\r\nT,Colour\r\n"
                + kData + kTail, 3, Check::AnswerBeforeData,
                u"the ANSWER block (lines 3 to 4) stands above DATA=OBJECT and the data lines, whose categories it explains: move it "
                u"below line 11, the empty line that ends the data"},
    WarningCase{"AnswerBlockAfterQuestions", kHead + kData + "QUESTIONS\r\nANSWER\r\n1 Q [OBJ]?\r\nSCORES\r\n", 11, Check::AnswerInQuestions,
                u"ANSWER below QUESTIONS"},
    WarningCase{"ApostropheAmongQuestions", kHead + kData + kAnswer + "QUESTIONS\r\n' note\r\n1 Q [OBJ]?\r\nSCORES\r\n",
                13, Check::CommentInQuestions, u"a ' note among the questions"},
    WarningCase{"ApostropheInData", kHead + "' note\r\n" + kData + kAnswer + kTail, 5, Check::CommentInData, u"a ' line inside the data"},
    WarningCase{"UnknownPlaceholder", kHead + kData + kAnswer + "QUESTIONS\r\n1 Name [OJB].\r\nSCORES\r\n", 13, Check::PlaceholderUnknown,
                u"unknown placeholder [OJB]"},
    WarningCase{"FewValues", kHead + "a,red\r\nb,red\r\nc,blue\r\nd,blue\r\n\r\n" + kAnswer + kTail, 4, Check::FewDistinctValues,
                u"has only 2 different values"},
    WarningCase{"CategoryNumberUnreadable", kHead + kData + kAnswer + "QUESTIONS\r\nCATEGORY x Q\r\n1 Q\r\nSCORES\r\n",
                13, Check::CategoryUnreadable, u"cannot be read"},
    WarningCase{"CategoryNumberOutOfRange", kHead + kData + kAnswer + "QUESTIONS\r\nCATEGORY 30 Q\r\n1 Q\r\nSCORES\r\n",
                13, Check::CategoryOutOfRange, u"out of range"},
    WarningCase{"CategoryAboveTheNamedOnes", kHead + kData + kAnswer + "QUESTIONS\r\nCATEGORY 2 Q\r\n1 Q\r\nSCORES\r\n",
                13, Check::CategoryUnnamed, u"category 2 has no name"},
    WarningCase{"QuestionNumberUnreadable", kHead + kData + kAnswer + "QUESTIONS\r\nx Q [OBJ]?\r\nSCORES\r\n", 13, Check::QuestionNumberUnreadable,
                u"the question number \u201Cx\u201D cannot be read"},
    WarningCase{"EmptyLineBeforeMoreQuestions", kHead + kData + kAnswer + "QUESTIONS\r\n1 Q\r\n\r\n2 Q\r\nSCORES\r\n", 14, Check::EmptyLineInQuestions,
                u"the questions end at this empty line"},
    WarningCase{"NoScoresLine", kHead + kData + kAnswer + "QUESTIONS\r\n1 Q [OBJ]?\r\n", 13, Check::NoScores, u"without a SCORES line"},
    WarningCase{"BlanksAroundEquals", "KESTRELON=VER10\r\nDEFAULT = all\r\n" + kHead.substr(17) + kData + kAnswer + kTail,
                2, Check::KeyLookAlike, u"is ignored: it looks like DEFAULT= but has a blank around its ="},
    WarningCase{"AnswerWithTrailingBlank", kHead + kData + "ANSWER \r\nThe [OBJ].\r\n" + kTail, 10, Check::KeyLookAlike, u"is ignored: it looks like ANSWER but has a blank at its end"},
    WarningCase{"NoDelimiter", "KESTRELON=VER10\r\nDATA=OBJECT\r\nT,Colour\r\n" + kData + kAnswer + kTail, 2, Check::NoDelimiterLine,
                u"no DELIMITER= line"},
    WarningCase{"OptionTooLong", kHead + "a,red\r\nb,green\r\nc,blue\r\nd,a white of a kind that no option can show whole\r\n\r\n"
                + kAnswer + kTail, 8, Check::OptionTooLong, u"is likely cut off in its option"},
    WarningCase{"QuestionTooLong", kHead + kData + kAnswer
                + "QUESTIONS\r\n1 Which of these is the one and only true [CAT] of the thing that people call [OBJ] here?\r\nSCORES\r\n",
                13, Check::QuestionTooLong, u"the question may be cut off"},
    // Lines that look like a key, and keys that mean nothing.
    WarningCase{"KeyInSmallLetters", "KESTRELON=VER10\r\nDelimiter=;\r\n" + kHead.substr(17) + kData + kAnswer + kTail, 2,
                Check::KeyLookAlike, u"it looks like DELIMITER= but is not all in capitals; write DELIMITER= in capitals"},
    WarningCase{"KeyWithAColon", "KESTRELON=VER10\r\nDEFAULT:Colour\r\n" + kHead.substr(17) + kData + kAnswer + kTail, 2,
                Check::KeyLookAlike, u"has a colon where the = belongs; write DEFAULT="},
    WarningCase{"KeyWithALetterOff", "KESTRELON=VER10\r\nDELIMETER=;\r\n" + kHead.substr(17) + kData + kAnswer + kTail, 2,
                Check::KeyLookAlike, u"has a letter off (\u201CDELIMETER\u201D for DELIMITER); write DELIMITER="},
    // Direction marks show nothing, like a zero-width space, and are named alike;
    // a finding writes them by their code.
    WarningCase{"KeyBehindARightToLeftMark", "KESTRELON=VER10\r\n\xE2\x80\x8F" "DEFAULT=Colour\r\n" + kHead.substr(17) + kData
                + kAnswer + kTail, 2, Check::KeyLookAlike,
                u"\u201C<U+200F>DEFAULT=Colour\u201D is ignored: it looks like DEFAULT= but has a right-to-left mark "
                u"(U+200F) at column 1; remove it"},
    WarningCase{"KeyWithAnOverrideInside", "KESTRELON=VER10\r\nDEFAULT\xE2\x80\xAE=Colour\r\n" + kHead.substr(17) + kData
                + kAnswer + kTail, 2, Check::KeyLookAlike,
                u"has a right-to-left override (U+202E) at column 8; remove it"},
    WarningCase{"ValuesDifferByALeftToRightMark", kHead + "a,Euro\r\nb,Euro\xE2\x80\x8E\r\nc,blue\r\nd,white\r\n\r\n"
                + kAnswer + kTail, 6, Check::BlankEndsDiffer,
                u"\u201CEuro<U+200E>\u201D looks the same as \u201CEuro\u201D on line 5 in category \u201CColour\u201D, but column 7 holds a "
                u"left-to-right mark (U+200E)"},
    WarningCase{"ValuesDifferByAnIsolate", kHead + "a,\xE2\x81\xA7" "Euro\xE2\x81\xA9\r\nb,Euro\r\nc,blue\r\nd,white\r\n\r\n"
                + kAnswer + kTail, 6, Check::BlankEndsDiffer,
                u"\u201CEuro\u201D looks the same as \u201C<U+2067>Euro<U+2069>\u201D on line 5 in category \u201CColour\u201D, but line 5's holds a "
                u"right-to-left isolate (U+2067)"},
    WarningCase{"SubjectsDifferByAnArabicLetterMark", kHead + "a,red\r\nb,green\r\n\xD8\x9C" "a,blue\r\nd,white\r\n\r\n"
                + kAnswer + kTail, 7, Check::SameSubject, u"the subject \u201C<U+061C>a\u201D is also on line 5"},
    WarningCase{"RangeWithAnEmbedding", kHead + kData + kAnswer + "QUESTIONS\r\n1\xE2\x80\xAA-4 What is [OBJ]?\r\nSCORES\r\n",
                13, Check::QuestionNumberUnreadable,
                u"the question number \u201C1<U+202A>-4\u201D cannot be read (column 2 holds a left-to-right embedding (U+202A))"},
    WarningCase{"KeyWithANoBreakSpace", "KESTRELON=VER10\r\nDEFAULT\xC2\xA0=Colour\r\n" + kHead.substr(17) + kData + kAnswer + kTail,
                2, Check::KeyLookAlike, u"has a no-break space (U+00A0) at column 8; remove it"},
    WarningCase{"AnswerInSmallLetters", kHead + kData + "Answer\r\nThe [CAT] of [OBJ] is [ANS].\r\n" + kTail, 10,
                Check::KeyLookAlike, u"it looks like ANSWER but is not all in capitals"},
    WarningCase{"QuestionsLookAlikeAboveTheRealOne", kHead + kData + kAnswer + "Questions:\r\n" + kTail, 12,
                Check::KeyLookAlike, u"it looks like QUESTIONS but is not all in capitals"},
    WarningCase{"UnknownKey", "KESTRELON=VER10\r\nTITLE=Colours\r\n" + kHead.substr(17) + kData + kAnswer + kTail, 2,
                Check::UnknownKey, u"the player knows no line that starts with TITLE="},
    WarningCase{"NoneOfAboveYes", "KESTRELON=VER10\r\nNONEOFABOVE=yes\r\n" + kHead.substr(17) + kData + kAnswer + kTail, 2,
                Check::NoneOfAboveMeaningless, u"leaves None of the above off: only a capital Y right after the ="},
    WarningCase{"NoneOfAboveAfterABlank", "KESTRELON=VER10\r\nNONEOFABOVE= Y\r\n" + kHead.substr(17) + kData + kAnswer + kTail,
                2, Check::NoneOfAboveMeaningless, u"leaves None of the above off (a blank stands after the =)"},
    WarningCase{"NoneOfAboveMeaningNothing", "KESTRELON=VER10\r\nNONEOFABOVE=maybe\r\n" + kHead.substr(17) + kData + kAnswer
                + kTail, 2, Check::NoneOfAboveMeaningless, u"means nothing, and None of the above stays off"},
    // The delimiter.
    WarningCase{"DelimiterEmpty", "KESTRELON=VER10\r\nDELIMITER=\r\nDATA=OBJECT\r\nT,Colour\r\n" + kData + kAnswer + kTail, 2,
                Check::DelimiterEmpty, u"names no delimiter: every field is then empty"},
    WarningCase{"DelimiterInNoDataLine", "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT;Colour\r\na;red\r\nb;green\r\n"
                "c;blue\r\nd;white\r\n\r\n" + kAnswer + kTail, 2, Check::DelimiterNotFound,
                u"no data line holds its delimiter \u201C,\u201D, so the lines are not cut into values, and every answer shows empty; "
                u"most data lines hold \u201C;\u201D (4 of 4): write DELIMITER=;"},
    WarningCase{"DelimiterInCurlyQuotes", "KESTRELON=VER10\r\nDELIMITER=\xE2\x80\x9C,\xE2\x80\x9D\r\nDATA=OBJECT\r\nT,Colour\r\n"
                + kData + kAnswer + kTail, 2, Check::DelimiterNotFound,
                u"(column 11 holds a curly quote \u201C (U+201C), where \" belongs); most data lines hold \u201C,\u201D"},
    // The data.
    WarningCase{"SecondDataTable", kHead + kData + "DATA=OBJECT\r\nT,Colour\r\ne,1\r\nf,2\r\ng,3\r\nh,4\r\n\r\n" + kAnswer + kTail,
                10, Check::SecondDataTable, u"replaces the one on line 3: its 4 data lines are never asked"},
    WarningCase{"DataValueInSmallLetters", "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=Object\r\nU,V\r\n" + kHead.substr(29)
                + kData + kAnswer + kTail, 3, Check::DataNotObject,
                u"is not DATA=OBJECT: it is not all in capitals, so the data lines below it are not read"},
    WarningCase{"DataOfAnotherName", "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=Rivers\r\nU,V\r\n" + kHead.substr(29) + kData
                + kAnswer + kTail, 3, Check::DataNotObject, u"the line after it is taken as a title line"},
    WarningCase{"ValuesDifferByABlankAtTheEnd", kHead + "a,Euro \r\nb,Euro\r\nc,blue\r\nd,white\r\n\r\n" + kAnswer + kTail,
                6, Check::BlankEndsDiffer,
                u"\u201CEuro\u201D looks the same as \u201CEuro \u201D on line 5 in category \u201CColour\u201D, but line 5's has a blank at its end"},
    WarningCase{"ValuesDifferByANoBreakSpace", kHead + "a,Euro\r\nb,Euro\xC2\xA0\r\nc,blue\r\nd,white\r\n\r\n" + kAnswer
                + kTail, 6, Check::BlankEndsDiffer, u"column 7 holds a no-break space (U+00A0), where a blank belongs"},
    WarningCase{"SameSubjectWithAnotherValue", kHead + "a,red\r\nb,green\r\na,blue\r\nd,white\r\n\r\n" + kAnswer + kTail,
                7, Check::SameSubject, u"the subject \u201Ca\u201D is also on line 5, with another Colour (\u201Cred\u201D there, \u201Cblue\u201D here)"},
    WarningCase{"SameLineTwice", kHead + "a,red\r\nb,green\r\na,red\r\nd,white\r\ne,blue\r\n\r\n" + kAnswer + kTail, 7,
                Check::SameSubject, u"with the same values: it is asked twice in a pass"},
    WarningCase{"AFieldTooMany", kHead + "a,red,round\r\nb,green\r\nc,blue\r\nd,white\r\n\r\n" + kAnswer + kTail, 5,
                Check::MoreValues, u"this data line has 2 values after its subject, the title line names 1 category: \u201Cround\u201D"},
    WarningCase{"DelimiterInsideAValue", "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,City,Country\r\n"
                "Austin,Paris, Texas,USA\r\nb,Rome,Italy\r\nc,Oslo,Norway\r\nd,Bern,Switzerland\r\n\r\n" + kAnswer + kTail,
                5, Check::MoreValues, u"\u201CUSA\u201D is never asked, and if a value holds the delimiter \u201C,\u201D itself, it is cut in two"},
    WarningCase{"QuotedField", kHead + "a,\"Dutch\r\nb,green\r\nc,blue\r\nd,white\r\n\r\n" + kAnswer + kTail, 5,
                Check::QuotedField, u"\u201C\"Dutch\u201D is shown with its quote marks"},
    WarningCase{"LinePastedIntoUtf8", kHead + "a,r\xC3\xA9" "d\r\nb,gr\xC3\xBCn\r\nc,bl\xC3\xA9u\r\nd,wh\xC3\xAEte\r\ne,caf\xE9\r\n\r\n"
                + kAnswer + kTail, 9, Check::StrayBytes, u"holds 1 byte that is not UTF-8, shown as \uFFFD (from column 6)"},
    // Explanations and questions.
    WarningCase{"ExplanationLooksLikeACategoryLine", kHead + kData + "ANSWER\r\nCategory 1 The [CAT] of [OBJ] is [ANS].\r\n"
                + kTail, 11, Check::AnswerDefaultLookAlike,
                u"is not read as a CATEGORY line: it is not all in capitals, so it ends the ANSWER block"},
    WarningCase{"CategoryLineOutsideABlock", kHead + kData + "CATEGORY 1 The [OBJ].\r\n" + kAnswer + kTail, 10,
                Check::CategoryOutsideBlock, u"is ignored: a CATEGORY line belongs right below ANSWER"},
    WarningCase{"QuestionLooksLikeACategoryLine", kHead + kData + kAnswer
                + "QUESTIONS\r\nCategory 1 Which [CAT] has [OBJ]?\r\n1 What is [OBJ]?\r\nSCORES\r\n", 13, Check::QuestionLookAlike,
                u"is read as a question line, not as a CATEGORY line: it is not all in capitals; write CATEGORY in capitals"},
    WarningCase{"CategoryWithoutItsBlank", kHead + kData + kAnswer + "QUESTIONS\r\nCATEGORY1 Which [OBJ]?\r\n1 Q [OBJ]?\r\nSCORES\r\n",
                13, Check::QuestionLookAlike, u"has no blank after CATEGORY; write CATEGORY, a blank and the number"},
    WarningCase{"QuestionLooksLikeScores", kHead + kData + kAnswer + "QUESTIONS\r\n1 Q [OBJ]?\r\nScores\r\n", 14,
                Check::QuestionLookAlike, u"is read as a question line, not as SCORES: it is not all in capitals, so the score"},
    WarningCase{"PlaceholderInSmallLetters", kHead + kData + kAnswer + "QUESTIONS\r\n1 What is the [cat] of [OBJ]?\r\nSCORES\r\n",
                13, Check::PlaceholderCase, u"\u201C[cat]\u201D is shown as written: a placeholder is written in capitals"},
    WarningCase{"PlaceholderWithBlanks", kHead + kData + kAnswer + "QUESTIONS\r\n1 What is [ OBJ ]?\r\nSCORES\r\n", 13,
                Check::PlaceholderCase, u"write [OBJ]"},
    WarningCase{"PlaceholderInCurlyBrackets", kHead + kData + kAnswer + "QUESTIONS\r\n1 What is {OBJ}?\r\nSCORES\r\n", 13,
                Check::PlaceholderBrackets, u"\u201C{OBJ}\u201D is shown as written: a placeholder stands in square brackets"},
    WarningCase{"PlaceholderInRoundBracketsInAnExplanation", kHead + kData + "ANSWER\r\nThe (CAT) of [OBJ] is [ANS].\r\n"
                + kTail, 11, Check::PlaceholderBrackets, u"write [CAT]"},
    WarningCase{"AnswerInTheQuestion", kHead + kData + kAnswer + "QUESTIONS\r\n1 Which has [ANS] as its [CAT]?\r\nSCORES\r\n", 13,
                Check::AnswerInQuestion, u"the question holds [ANS], the right answer, and so gives it away"},
    WarningCase{"RangeWithBlanks", kHead + kData + kAnswer + "QUESTIONS\r\n1 - 4 What is [OBJ]?\r\nSCORES\r\n", 13,
                Check::RangeWithBlanks, u"\u201C1 - 4\u201D is read as question 1 alone, with \u201C- 4\u201D the start of its text"},
    WarningCase{"RangeWithABlankAfterItsDash", kHead + kData + kAnswer + "QUESTIONS\r\n1- 4 What is [OBJ]?\r\nSCORES\r\n", 13,
                Check::RangeWithBlanks, u"\u201C1- 4\u201D has a blank after its dash"},
    WarningCase{"RangeReversed", kHead + kData + kAnswer + "QUESTIONS\r\n4-1 What is [OBJ]?\r\nSCORES\r\n", 13,
                Check::RangeReversed, u"the range 4-1 ends below its start, so it asks one question, number 4: write 1-4"},
    WarningCase{"RangePastTheData", kHead + kData + kAnswer + "QUESTIONS\r\n1-9 What is [OBJ]?\r\nSCORES\r\n", 13,
                Check::RangePastData, u"a pass asks 9 questions, more than the 4 data lines"},
    WarningCase{"RangeWithAnEnDash", kHead + kData + kAnswer + "QUESTIONS\r\n1\xE2\x80\x93" "4 What is [OBJ]?\r\nSCORES\r\n", 13,
                Check::QuestionNumberUnreadable, u"(column 2 holds an en dash \u2013 (U+2013), where - belongs)"},
    WarningCase{"NumberAndTextJoinedByATab", kHead + kData + kAnswer + "QUESTIONS\r\n1\tWhat is [OBJ]?\r\nSCORES\r\n", 13,
                Check::QuestionNumberUnreadable, u"(column 2 holds a tab, where a blank belongs)"},
    WarningCase{"ScoresRightAfterQuestions", kHead + kData + kAnswer + "QUESTIONS\r\nSCORES\r\n", 13, Check::ScoresFirst,
                u"the quiz asks no question and shows a perfect score at once"},
    WarningCase{"LanguageWithoutTexts", "KESTRELON=VER10\r\nLANGUAGE=tlh\r\n" + kHead.substr(17) + kData + kAnswer + kTail,
                2, Check::LanguageUnknown, u"names a language the player has no texts in"},
    WarningCase{"LanguageEmpty", "KESTRELON=VER10\r\nLANGUAGE=\r\n" + kHead.substr(17) + kData + kAnswer + kTail,
                2, Check::LanguageUnknown, u"names no language"},
    // A line pasted from a spreadsheet: its values are there, cut by tabs.
    WarningCase{"TabWhereTheDelimiterBelongs", kHead + "a,red\r\nb\tgreen\r\nc,blue\r\nd,white\r\n\r\n" + kAnswer + kTail, 6,
                Check::FewerValues, u"holds a tab where the delimiter \u201C,\u201D belongs"},
    WarningCase{"DefaultWithANoBreakSpace", "KESTRELON=VER10\r\nDEFAULT=Colour\xC2\xA0\r\n" + kHead.substr(17) + kData + kAnswer
                + kTail, 2, Check::DefaultNoMatch, u"names no category (they are: Colour); column 15 holds a no-break space"}),
    CaseName());
// clang-format on

// One cause, one finding: a delimiter that no data line holds leaves every line
// unsplit, the header without categories and each value empty, and the checker says
// that once instead of what follows from it on every line.
struct RootCauseCase {
    const char* name;
    std::string bytes;
    std::size_t line;
    Check check;
};

class RootCause : public testing::TestWithParam<RootCauseCase> {
protected:
    QuizFiles files;
};

TEST_P(RootCause, IsTheOnlyFinding)
{
    const auto result = CheckQuiz(files.writeBytes("q.txt", GetParam().bytes), kRoom);
    ASSERT_TRUE(result.loaded);
    // Exactly one, which also makes findings[0] below valid. The list behind it is put together by
    // a function called on the spot, and only when the assertion fails, because what is streamed
    // into an assertion is not evaluated otherwise.
    ASSERT_EQ(result.findings.size(), 1u) << [&] {
        std::string all;
        for (const auto& finding : result.findings)
            all += std::to_string(finding.line) + ": " + Show(finding.text) + "\n";
        return all;
    }();
    // With the delimiter off, the title line names no categories, so DEFAULT=Colour, CATEGORY 2
    // and the short line b;red would each look wrong; none of these may take the place of the
    // cause.
    EXPECT_EQ(result.findings[0].line, GetParam().line);
    EXPECT_EQ(result.findings[0].check, GetParam().check);
}

// CATEGORY lines, a DEFAULT= name, short and long data lines, values that repeat:
// all would be findings of their own with the right delimiter.
const std::string kCascade =
    "DEFAULT=Colour\r\nDATA=OBJECT\r\nT;Colour;Shape\r\na;red;round\r\nb;red\r\nc;blue;long;x\r\n"
    "d;red;round\r\n\r\nANSWER\r\nCATEGORY 2 The shape of [OBJ] is [ANS].\r\nThe [CAT] of [OBJ] is "
    "[ANS].\r\nQUESTIONS\r\nCATEGORY 2 Which shape has [OBJ]?\r\n1-4 What is the [CAT] of "
    "[OBJ]?\r\nSCORES\r\n";

// The shared text is cut by semicolons: a comma, a semicolon with a blank behind it, an empty
// delimiter and no DELIMITER= line are four ways to miss it. Its line c;blue;long;x has a value
// too many and b;red one too few, so the findings kept back are there to be made.
INSTANTIATE_TEST_SUITE_P(
    Files, RootCause,
    testing::Values(RootCauseCase{"DelimiterInNoDataLine", "KESTRELON=VER10\r\nDELIMITER=,\r\n" + kCascade, 2,
                                  Check::DelimiterNotFound},
                    RootCauseCase{"DelimiterWithABlank", "KESTRELON=VER10\r\nDELIMITER=; \r\n" + kCascade, 2,
                                  Check::DelimiterNotFound},
                    RootCauseCase{"EmptyDelimiter", "KESTRELON=VER10\r\nDELIMITER=\r\n" + kCascade, 2,
                                  Check::DelimiterEmpty},
                    RootCauseCase{"NoDelimiterLine", "KESTRELON=VER10\r\n" + kCascade, 3, Check::NoDelimiterLine}),
    CaseName());

// A file the player rejects is checked on past its first mistake, as a compiler
// goes on, so that every mistake shows at once and not one a save.
struct ReadOnCase {
    const char* name;
    std::string bytes;
    std::vector<std::pair<std::size_t, Check>> findings;  // each line with its check, in order
};

class ReadOn : public testing::TestWithParam<ReadOnCase> {
protected:
    QuizFiles files;
};

TEST_P(ReadOn, FindsEveryMistake)
{
    const auto result = CheckQuiz(files.writeBytes("q.txt", GetParam().bytes), kRoom);
    EXPECT_FALSE(result.loaded);
    std::vector<std::pair<std::size_t, Check>> found;
    std::string all;
    for (const auto& finding : result.findings) {
        found.emplace_back(finding.line, finding.check);
        // LoadError is the one check that gives errors, and it gives nothing else. A misspelt key
        // or an unknown placeholder stays a warning, even in a file that is rejected for another
        // reason.
        EXPECT_EQ(finding.kind == Finding::Kind::Error, finding.check == Check::LoadError);
        all += std::to_string(finding.line) + ": " + Show(finding.text) + "\n";
    }
    EXPECT_EQ(found, GetParam().findings) << all;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, ReadOn, testing::Values(
    // The wrong delimiter is found in the data lines of a DATA=OBJECT with a blank,
    // read as the table it was meant as, and in a file whose QUESTIONS is misspelled.
    ReadOnCase{"WrongDelimiterMisspeltQuestionsAndATrailingBlank",
               "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT \r\nT;Colour\r\na;red\r\nb;green\r\nc;blue\r\nd;white\r\n\r\n"
                   + kAnswer + "QUESTINOS\r\n1 What is the [CAT] of [OBJ]?\r\nSCORES\r\n",
               {{2, Check::DelimiterNotFound}, {3, Check::LoadError}, {12, Check::LoadError}}},
    ReadOnCase{"QuestionsInSmallLettersThenAnUnknownPlaceholder",
               kHead + kData + kAnswer + "Questions\r\n1 What is the [CAT] of [OJB]?\r\nSCORES\r\n",
               {{12, Check::LoadError}, {13, Check::PlaceholderUnknown}}},
    ReadOnCase{"AnswerBlockTakesQuestionsThenAnUnknownPlaceholder",
               kHead + kData + "ANSWER\r\nQUESTIONS\r\n1 What is the [CAT] of [OJB]?\r\nSCORES\r\n",
               {{11, Check::LoadError}, {12, Check::PlaceholderUnknown}}},
    // The blocks after the empty line are the ones the author meant.
    ReadOnCase{"EmptyLineRightAfterQuestionsThenAnUnknownPlaceholder",
               kHead + kData + kAnswer + "QUESTIONS\r\n\r\n1 What is the [CAT] of [OJB]?\r\nSCORES\r\n",
               {{13, Check::LoadError}, {14, Check::PlaceholderUnknown}}},
    ReadOnCase{"DataToTheEndWithASubjectTwice", kHead + "a,red\r\nb,green\r\na,blue\r\nc,white\r\nd,black\r\n",
               {{3, Check::LoadError}, {7, Check::SameSubject}}},
    // The empty line was meant above ANSWER: the explanations and the questions are
    // checked, and the lines after the data are no data lines with values missing.
    ReadOnCase{"DataToTheEndOverAnswerAndQuestions",
               kHead + "a,red\r\nb,green\r\nc,blue\r\nd,white\r\n" + kAnswer
                   + "QUESTIONS\r\n1 What is the [CAT] of [OJB]?\r\nSCORES\r\n",
               {{3, Check::LoadError}, {12, Check::PlaceholderUnknown}}},
    ReadOnCase{"MagicLineWithALetterOffThenAKeyInSmallLetters",
               "KESTRELON=VER1O\r\nDefault=Colour\r\n" + kHead.substr(17) + kData + kAnswer + kTail,
               {{1, Check::LoadError}, {2, Check::KeyLookAlike}}},
    // No magic line at all: likely no quiz, and nothing more is said.
    ReadOnCase{"NoMagicLine", "Dear parents,\r\nDELIMITER=;\r\nthe trip is on Monday.\r\n", {{1, Check::LoadError}}}),
    CaseName());
// clang-format on

TEST(Check, FindingsOfAKindStopAtTheirCapAndCountTheRest)
{
    QuizFiles files;
    std::string data;
    // 25 lines of a kind, 15 over the cap of ten. Each has a subject and the value x like any data
    // line; what the checker warns about is the ' in front.
    for (int i = 0; i < 25; ++i)
        data += "'note " + std::to_string(i) + ",x\r\n";
    const auto result = CheckQuiz(files.writeBytes("q.txt", kHead + kData.substr(0, kData.size() - 2) + data + "\r\n"
                                                                + kAnswer + "QUESTIONS\r\n1 Q [OBJ]?\r\nSCORES\r\n"),
                                  kRoom);
    std::size_t shown = 0;
    std::vector<Finding> more;
    for (const auto& finding : result.findings) {
        shown += finding.check == Check::CommentInData;
        if (finding.check == Check::More)
            more.push_back(finding);
    }
    EXPECT_EQ(shown, kMaxFindingsOfAKind);
    ASSERT_EQ(more.size(), 1u);
    // The first comment line is line 9; the eleventh, the first not shown, line 19.
    EXPECT_EQ(more[0].line, 19u);
    EXPECT_EQ(Show(more[0].text),
              "15 more warnings like the one on line 9, from this line on, are not shown: the checker "
              "shows the first 10 of a kind");
}

TEST(Check, StrayLinesPastThoseTheReaderKeepsAreCounted)
{
    QuizFiles files;
    // The string is broken off after its second hex escape because such an escape takes in every
    // hex digit that follows: with the d joined on, it would be read as part of the number. The
    // four lines are valid UTF-8 and hold four different values.
    std::string data = "a,r\xC3\xA9"
                       "d\r\nb,gr\xC3\xBCn\r\nc,bl\xC3\xA9u\r\nd,wh\xC3\xAEte\r\n";
    // Each line has four two-byte characters that are valid UTF-8 and then one byte that is not,
    // because no byte follows that could complete it. With so many valid ones the file must still
    // be taken as UTF-8.
    for (int i = 0; i < 2000; ++i)
        data += "x" + std::to_string(i) + ",\xCF\x80\xCF\x80\xCF\x80\xCF\x80 \xE9\r\n";
    const auto result = CheckQuiz(files.writeBytes("q.txt", kHead + data + "\r\n" + kAnswer + kTail), kRoom);
    ASSERT_TRUE(result.loaded);
    // Has to hold for the count below: read as Windows-1252, each of these bytes would stand for a
    // character and there would be none out of place.
    EXPECT_EQ(result.encoding, u"UTF-8");
    std::size_t shown = 0;
    Text more;
    for (const auto& finding : result.findings) {
        shown += finding.check == Check::StrayBytes;
        if (finding.check == Check::More)
            more = finding.text;
    }
    EXPECT_EQ(shown, kMaxFindingsOfAKind);
    EXPECT_TRUE(more.starts_with(u"1990 more warnings like the one on line 9,")) << Show(more);
}

// The largest quiz, every data line wrong in three ways: the findings stay a few
// lines, whatever the file's size.
TEST(Check, TheLargestQuizKeepsItsFindingsFew)
{
    QuizFiles files;
    std::string bytes = kHead;
    // Each line is wrong in three ways: a quote mark opens the value, the 60 letters are more than
    // an option shows, and extra is a second value where the title line names one category.
    for (int i = 0; i < 32767; ++i)
        bytes += "s" + std::to_string(i) + ",\"" + std::string(60, 'v') + ",extra\r\n";
    bytes += "\r\n" + kAnswer + "QUESTIONS\r\n";
    // The thousand questions add a fourth kind, a placeholder in small letters. They are single
    // questions, far fewer than the data lines, so a pass does not ask more than the data holds.
    for (int i = 0; i < 1000; ++i)
        bytes += std::to_string(i + 1) + " Which [cat] has [OBJ]?\r\n";
    const auto result = CheckQuiz(files.writeBytes("q.txt", bytes + "SCORES\r\n"), kRoom);
    ASSERT_TRUE(result.loaded);
    // Counts the findings by check. The summaries share the check More, so they are counted
    // together and do not add to the kind they speak of.
    std::map<Check, std::size_t> kinds;
    for (const auto& finding : result.findings)
        ++kinds[finding.check];
    // These four are known to go over their cap, with 32767 lines for three of them and 1000 for
    // the last, so each must show exactly ten.
    for (const Check check : {Check::MoreValues, Check::QuotedField, Check::OptionTooLong, Check::PlaceholderCase})
        EXPECT_EQ(kinds[check], kMaxFindingsOfAKind) << static_cast<int>(check);
    // Room for eight kinds, each with its ten findings and one summary: 8 times 11 is 88. The four
    // kinds above use 44 of them, and the rest leaves room for other findings the same data may
    // give, such as a column with too few values.
    EXPECT_LE(result.findings.size(), 8 * (kMaxFindingsOfAKind + 1));
}

// How the file was read, named as an author knows it; plain ASCII reads alike in all.
struct EncodingNameCase {
    const char* name;
    std::string bytes;
    const char16_t* encoding;
};

class EncodingName : public testing::TestWithParam<EncodingNameCase> {
protected:
    QuizFiles files;
};

// The cases are the shared quiz as it stands or with one accent in it, so the names differ only by
// the bytes. The plain text is named ASCII, but behind a UTF-8 mark it is UTF-8. A lone E9 makes
// Windows-1252, while the pair C3 A9 for the same letter makes UTF-8.
TEST_P(EncodingName, SaysHowTheFileWasRead)
{
    const auto result = CheckQuiz(files.writeBytes("q.txt", GetParam().bytes), kRoom);
    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(result.encoding, GetParam().encoding);
}

// The clean quiz in UTF-16, as Notepad's "Unicode" saves it: each byte of it a unit.
std::string Utf16(const std::string& ascii, bool bigEndian)
{
    // The byte order mark, U+FEFF, written in the order of the bytes that follow: FE FF where the
    // high byte comes first, FF FE where the low one does.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Holds for ASCII only, where the high byte of each unit is zero: K, 4B, becomes 00 4B or 4B
    // 00. The strings are built from a list of two characters, because a literal would end at its
    // zero byte.
    for (const char c : ascii)
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
}

// The whole quiz in 14 lines and in ASCII, which the UTF-16 helper above relies on.
const std::string kClean = kHead + kData + kAnswer + kTail;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, EncodingName, testing::Values(
    EncodingNameCase{"PlainAscii", kClean, u"ASCII"},
    EncodingNameCase{"Windows1252", kHead + "a,r\xE9" "d\r\nb,green\r\nc,blue\r\nd,white\r\n\r\n" + kAnswer + kTail,
                     u"Windows-1252"},
    EncodingNameCase{"Utf8", kHead + "a,r\xC3\xA9" "d\r\nb,green\r\nc,blue\r\nd,white\r\n\r\n" + kAnswer + kTail, u"UTF-8"},
    EncodingNameCase{"AsciiWithAUtf8Mark", "\xEF\xBB\xBF" + kClean, u"UTF-8"},
    EncodingNameCase{"Utf16LittleEndian", Utf16(kClean, false), u"UTF-16 (little-endian)"},
    EncodingNameCase{"Utf16BigEndian", Utf16(kClean, true), u"UTF-16 (big-endian)"}),
    CaseName());
// clang-format on

// What a preview shows: the title, the categories and their different values, and
// the first data lines cut as the player cuts them.
TEST(Check, PreviewShowsWhatThePlayerReads)
{
    QuizFiles files;
    // The title line and one value have blanks at the start or after a delimiter, so the preview
    // shows whether they are dropped as in play. Two data lines share North Sea, so the number of
    // values and that of different values are not the same.
    const auto result = CheckQuiz(
        files.writeBytes("q.txt",
                         "KESTRELON=VER10\r\nDELIMITER=;\r\nDATA=OBJECT\r\n Rivers;Length; Sea\r\n"
                         "Rhine; 1233 km;North Sea\r\nDanube;2850 km;Black Sea\r\nElbe;1094 km;North Sea\r\n\r\n"
                             + kAnswer + kTail),
        kRoom);
    ASSERT_TRUE(result.loaded);
    EXPECT_EQ(result.title, u"Rivers");
    ASSERT_EQ(result.categories.size(), 2u);
    EXPECT_EQ(result.categories[0].name, u"Length");
    EXPECT_EQ(result.categories[0].distinctValues, 3u);
    EXPECT_EQ(result.categories[1].name, u"Sea");
    EXPECT_EQ(result.categories[1].distinctValues, 2u);
    EXPECT_EQ(result.dataLineCount, 3u);
    // Lines count from 1: the magic line, DELIMITER=, DATA=OBJECT and the title line come before
    // it.
    EXPECT_EQ(result.firstDataLine, 5u);
    ASSERT_EQ(result.firstDataLines.size(), 3u);
    // 1233 km has lost the blank that stands before it in the file, while the blank inside it
    // stays.
    EXPECT_EQ(result.firstDataLines[0], (std::vector<Text>{u"Rhine", u"1233 km", u"North Sea"}));
}

// The checker's errors are the loader's: every fixture loads exactly when the
// checker finds no error, and the loader's reason and line are among its errors.
TEST(Check, AgreesWithTheLoaderOnEveryFixture)
{
    int files = 0;
    // The walk goes into the folders below as well, so a new fixture is covered as soon as it lies
    // in the tree.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KESTRELON_TEST_DATA)) {
        if (entry.path().extension() != ".txt")
            continue;
        ++files;
        const Text path = entry.path().u16string();
        // A fresh source and session for each file, so that loadError belongs to this file alone.
        // The seed is fixed to keep runs alike.
        RandomSource random(1);
        QuizSession quiz(random);
        const bool loaded = quiz.load(path).loaded;
        const auto result = CheckQuiz(path, kRoom);
        // Holds for both outcomes: a file refused by one and taken by the other fails here, and
        // the path in the message names it.
        EXPECT_EQ(result.loaded, loaded) << entry.path();
        // Reading on, the checker may find more errors than the loader's one.
        std::size_t errors = 0;
        // Turns true when a finding carries the loader's own error, line and wording both, so the
        // checker has to give the reason in the very words that ReasonText gives.
        bool loaders = false;
        for (const auto& finding : result.findings) {
            if (finding.kind != Finding::Kind::Error)
                continue;
            ++errors;
            loaders = loaders
                   || (finding.line == quiz.loadError().line && finding.text == ReasonText(quiz.loadError()));
        }
        // Ties the findings to the result: no error in a file that loads and at least one in a
        // file that does not.
        EXPECT_EQ(errors == 0, loaded) << entry.path();
        // Without it a checker could refuse the file for some other reason than the player does
        // and still pass the line above.
        EXPECT_EQ(loaders, !loaded) << entry.path();
    }
    // A folder without quizzes would run the loop to its end, and the test would pass without
    // having compared anything.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace kestrelon
