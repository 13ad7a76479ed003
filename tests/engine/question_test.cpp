/*
 * Plays small quizzes press by press and compares the captions, options, counts and score lines
 * that come back. Some tests go below the session: they read blocks straight from the question
 * section or call the placeholder filling alone. The rest load a file, often the ten-line quiz
 * that the Questions fixture builds around a given section. A press scores the question on screen
 * and then moves on, so the first press of a test scores nothing and the counts run one press
 * behind the captions. Data lines come in random order, so tests compare sets or caption starts.
 */
#include "fields.h"
#include "grammar.h"
#include "namedcases.h"
#include "placeholders.h"
#include "quizfixture.h"
#include "translate.h"
#include "utf8.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace kestrelon {
namespace {

struct QuestionLineCase {
    const char* name;
    const char16_t* line;
    // A number standing alone sets both ends, and when it cannot be read both ends are 4, the
    // start of the block before, not 4 and 6. In a range each end falls back by itself: 3-x gives
    // 3 and 6, x-9 gives 4 and 9. The finish may lie below the start, as in 5-3.
    int start, finish;  // the block's numbers, after a block numbered 4-6
    const char16_t* text;
};

class QuestionLine : public testing::TestWithParam<QuestionLineCase> {
protected:
    QuizFiles files;
};

// The line read as the second block of a question section: what it asks, and its
// numbers, which keep those of the block before where they cannot be read.
TEST_P(QuestionLine, ReadsNumbersAndText)
{
    const auto& c = GetParam();
    EXPECT_EQ(grammar::ParseQuestionLine(c.line).text, TextView(c.text));
    const QuizReading reading = ReadQuiz(files.write("quiz.txt",
                                                     {"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A", "x,1", "",
                                                      "QUESTIONS", "4-6 Before", ToUtf8(c.line), "SCORES"}));
    ASSERT_TRUE(reading.quiz);
    QuestionSection& section = reading.quiz->questions();
    // The first call reads the block 4-6, the second the case's line. Both must be blocks, or the
    // numbers compared below would belong to another line.
    ASSERT_EQ(section.readBlock(), QuestionSection::BlockEnd::Block);
    ASSERT_EQ(section.readBlock(), QuestionSection::BlockEnd::Block);
    EXPECT_EQ(section.rangeStart(), c.start);
    EXPECT_EQ(section.rangeFinish(), c.finish);
    EXPECT_EQ(section.questionTemplate(1), Text(c.text));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, QuestionLine, testing::Values(
    QuestionLineCase{"Range", u"12-14 Name the [CAT] of [OBJ].", 12, 14, u"Name the [CAT] of [OBJ]."},
    QuestionLineCase{"FallingRange", u"5-3 Text", 5, 3, u"Text"},
    QuestionLineCase{"Single", u"7 A well-known [OBJ]", 7, 7, u"A well-known [OBJ]"},
    QuestionLineCase{"DashAfterBlank", u"5 A hyphen-ated word", 5, 5, u"A hyphen-ated word"},
    QuestionLineCase{"NoBlankKeepsFirstNumber", u"Hello", 4, 4, u"Hello"},
    QuestionLineCase{"WordBeforeBlankKeepsFirstNumber", u"abc def", 4, 4, u"def"},
    QuestionLineCase{"UnreadableFinish", u"3-x text", 3, 6, u"text"},
    QuestionLineCase{"UnreadableStart", u"x-9 text", 4, 9, u"text"},
    QuestionLineCase{"LeadingBlank", u" text", 4, 4, u"text"},
    QuestionLineCase{"DashFirstIsASign", u"-5 text", -5, -5, u"text"},
    QuestionLineCase{"Zero", u"0 text", 0, 0, u"text"},
    QuestionLineCase{"FractionRoundsHalfToEven", u"2.5 text", 2, 2, u"text"},
    QuestionLineCase{"TooLargeKeepsFirstNumber", u"40000 text", 4, 4, u"text"}),
    CaseName());
// clang-format on

class Questions : public QuizTest {
protected:
    // Builds a quiz of ten data lines and three categories around the given section and loads it.
    // A header passed by a test replaces DEFAULT=A instead of adding to it, so a test that still
    // wants a default has to name it.
    bool loadSection(std::vector<std::string> section, std::string header = "DEFAULT=A\r\n")
    {
        // The header goes in right before DATA=OBJECT, so a header that is not empty must bring
        // its own line break, or it would run into that line.
        std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\n" + header + "DATA=OBJECT\r\nT,A,B,C\r\n";
        for (int i = 1; i <= 10; ++i) {
            const auto n = std::to_string(i);
            // Every field carries the number of its line, as in s7,a7,b7,c7, so a test can work
            // out the right value from the subject it was shown.
            bytes += "s" + n + ",a" + n + ",b" + n + ",c" + n + "\r\n";
        }
        bytes += "\r\nANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\nQUESTIONS\r\n";
        for (const auto& line : section)
            bytes += line + "\r\n";
        return loadFile(files.writeBytes("quiz.txt", bytes));
    }

    // Presses OK with the right option selected and returns what the question
    // label then shows.
    Text next() { return Caption(answerRight()); }

    static Text Subject(const Text& line) { return LTrimSpaces(GetField(line, 1, u",")); }
};

TEST_F(Questions, RangeAsksEachNumberWithAFreshLine)
{
    ASSERT_TRUE(loadSection({"1-3 Q [OBJ]", "9 R [OBJ]", "SCORES"}));
    std::set<Text> subjects;
    for (const char* number : {" 1. Q ", " 2. Q ", " 3. Q ", " 9. R "}) {
        const Text question = next();
        // The caption is a blank, the number, a dot, a blank and the filled template. With Q [OBJ]
        // and a number of one digit that makes six characters before the subject, which is why the
        // subject is cut from position 6 on.
        EXPECT_EQ(question.substr(0, 6), FromAscii(number));
        subjects.insert(question.substr(6));
    }
    EXPECT_EQ(subjects.size(), 4u);
    // Six lines are left unasked: asking question 9 again six times takes each of
    // them once.
    for (const Text& line : linesAskedAgain(6))
        subjects.insert(Subject(line));
    EXPECT_EQ(subjects.size(), 10u);
    // This press scores question 9. The first press had nothing to score and asking again counts
    // nothing, so five presses give 4 right.
    EXPECT_EQ(next(), u" Test completed.  Score: 4 right, and 0 wrong.  (100%). Perfect Score");
}

TEST_F(Questions, NumbersAsShown)
{
    // 5-3 asks question 5 alone, because its finish lies below its start, and the next press goes
    // on to 12. Captions put a blank before a number from 0 up, while a minus sign takes that
    // place for -2.
    ASSERT_TRUE(loadSection({"5-3 Falling", "12 Twelve", "0 Zero", "-2 Negative", "SCORES"}));
    for (const char* caption : {" 5. Falling", " 12. Twelve", " 0. Zero", "-2. Negative"})
        EXPECT_EQ(next(), FromAscii(caption));
}

TEST_F(Questions, CategoryChangeAsksTheSameNumberAgainButNotQuestionZero)
{
    ASSERT_TRUE(loadSection({"1-2 [CAT] of [OBJ]", "0 Zero [CAT]", "7 Seven [CAT]", "SCORES"}));
    EXPECT_EQ(next().substr(0, 6), u" 1. A ");
    session.chooseCategory(u"C");
    EXPECT_EQ(Caption(askAgain()).substr(0, 6), u" 1. C ");
    EXPECT_EQ(rightCount(), 0);
    next();
    EXPECT_EQ(next(), u" 0. Zero C");
    // On question 0 asking again does not repeat the number but moves on to the next block, here
    // 7.
    EXPECT_EQ(Caption(askAgain()), u" 7. Seven C");
}

TEST_F(Questions, CategoryLinesApplyToTheirBlockOnly)
{
    // The second line has two blanks and no blank after its digit. It still numbers category 3,
    // since the number is read from the two characters after CATEGORY and its blank, here a blank
    // and a 3.
    ASSERT_TRUE(loadSection({"CATEGORY 1 First [OBJ]", "CATEGORY  3Third [OBJ]", "1 Plain [CAT]", "2 Next [CAT]",
                             "SCORES"}));
    const std::vector<std::pair<const char16_t*, const char16_t*>> expected{
        {u"A", u" 1. First "}, {u"B", u" 1. Plain B"}, {u"C", u" 1. Third "}};
    for (const auto& [category, start] : expected) {
        session.chooseCategory(category);
        EXPECT_EQ(Caption(askAgain()).substr(0, Text(start).size()), Text(start)) << Show(category);
    }
    // C is still chosen from the last round of the loop. The second block has no CATEGORY line, so
    // C takes its question line: the template Third ended with the first block.
    EXPECT_EQ(next(), u" 2. Next C");
}

TEST_F(Questions, CategoryLineNumbersOutOfRangeArePassedOver)
{
    // 99 lies past the categories and 0x is no number; neither line ends the block or fails the
    // load. 01 is category 1, the default A, so its text wins over the question line's Plain.
    ASSERT_TRUE(loadSection({"CATEGORY 99 Wrong", "CATEGORY 0x Wrong", "CATEGORY 01 Right", "1 Plain", "SCORES"}));
    EXPECT_EQ(next(), u" 1. Right");
}

// One spelling of a CATEGORY line. The template tells three outcomes apart: the line's own text
// where it was read, Overwritten where it was passed over, and Question where it was read but
// brought no text, which leaves the category to the question line.
struct CategoryLineCase {
    const char* name;
    const char* line;      // as the UTF-8 file holds it
    const char16_t* text;  // the template of category 1 in the block
};

class CategoryLine : public testing::TestWithParam<CategoryLineCase> {
protected:
    QuizFiles files;
};

// A CATEGORY line of the question section, among others for another category, with
// its number written in every way the format reads one, or in none.
TEST_P(CategoryLine, SetsTheTemplateOfTheCategoryItNumbers)
{
    const QuizReading reading = ReadQuiz(files.write("quiz.txt", {"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT",
                                                                  "T,A,B", "x,1,2", "", "QUESTIONS", "CATEGORY 2 Other",
                                                                  "CATEGORY 1 Overwritten", GetParam().line,
                                                                  "CATEGORY 2 Other again", "1 Question", "SCORES"}));
    ASSERT_TRUE(reading.quiz);
    QuestionSection& section = reading.quiz->questions();
    ASSERT_EQ(section.readBlock(), QuestionSection::BlockEnd::Block);
    EXPECT_EQ(section.questionTemplate(1), Text(GetParam().text));
    EXPECT_EQ(section.questionTemplate(2), u"Other again");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Spellings, CategoryLine, testing::Values(
    CategoryLineCase{"DigitAndBlank", "CATEGORY 1 Plain [OBJ]", u"Plain [OBJ]"},
    CategoryLineCase{"BlanksBeforeTheText", "CATEGORY 1    Blanks", u"Blanks"},
    CategoryLineCase{"BlankBeforeTheDigit", "CATEGORY  1Tight", u"Tight"},
    CategoryLineCase{"LeadingZero", "CATEGORY 01Zero", u"Zero"},
    CategoryLineCase{"TabAfterTheDigit", "CATEGORY 1\tTab", u"Overwritten"},
    CategoryLineCase{"NoText", "CATEGORY 1", u"Question"},
    CategoryLineCase{"NoNumber", "CATEGORY x1 Lost", u"Overwritten"},
    CategoryLineCase{"AccentAfterTheDigit", "CATEGORY 1\xC3\xA9 Lost", u"Overwritten"},
    CategoryLineCase{"AccentsInTheText", "CATEGORY 1 \xC3\xBCn\xC3\xAF \xE2\x9C\x93", u"\u00FCn\u00EF \u2713"},
    CategoryLineCase{"BeyondTheBasicPlane", "CATEGORY 1 \xF0\x9F\x98\x80 wide", u"\U0001F600 wide"}),
    CaseName());
// clang-format on

struct LongBlockCase {
    const char* name;
    int lines;         // CATEGORY lines for categories 1 and 2 in turn, before the last of each
    bool decodedLine;  // one among them whose number is not one byte a character
    bool toTheEnd;     // the block runs to the end of the file, without its question line
};

// Takes the parameter through WithParamInterface, because Questions already brings the
// testing::Test base and TestWithParam would bring it a second time.
class LongBlock : public Questions, public testing::WithParamInterface<LongBlockCase> {};

// A block of CATEGORY lines, short or long enough to be stepped over once it was read
// at load: each category takes the template of its last line, on every pass, and the
// lines of the block after it count on from where it ended.
TEST_P(LongBlock, SetsWhatItsLastLinesSayOnEveryPass)
{
    const auto& c = GetParam();
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\nDEFAULT=A\r\nDATA=OBJECT\r\nT,A,B\r\n";
    for (int i = 1; i <= 10; ++i)
        bytes += "s" + std::to_string(i) + ",a" + std::to_string(i) + ",b" + std::to_string(i) + "\r\n";
    bytes += "\r\nQUESTIONS\r\n1 First [OBJ]\r\n";
    for (int i = 0; i < c.lines; ++i) {
        bytes += "CATEGORY " + std::to_string(i % 2 + 1) + " Early " + std::to_string(i) + "\r\n";
        // Puts one line in the middle of the block, after Early 1500 of 3000 lines, with a
        // two-byte character right behind the digit. Its number cannot be read, so it has to leave
        // both templates as they are.
        if (c.decodedLine && i == c.lines / 2)
            bytes += "CATEGORY 1\xC3\xA9 not a number\r\n";
    }
    bytes += "CATEGORY 1 Last \xC3\xBC [OBJ]\r\nCATEGORY 3 Out of the quiz\r\nCATEGORY 2  Last of B [OBJ]\r\n";
    if (c.toTheEnd)
        bytes += "CATEGORY 1 At the end [OBJ]\r\n";
    else
        bytes += "2 Second [OBJ]\r\nCATEGORY 1 Third [OBJ]\r\n3 Plain [OBJ]\r\nSCORES\r\n";
    const auto path = files.dir() / "long.txt";
    // Binary mode keeps the line ends as written. The stream is a temporary and closes at the end
    // of this statement, before the file's time is set below; a later flush could set the time
    // back to now.
    std::ofstream(path, std::ios::binary) << bytes;
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_TRUE(loadFile(path.u16string()));

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The first pass starts with no question to answer, so no option is picked. The second
        // starts from the score line, or from the reload where the block runs to the end.
        const Text first = pass == 0 ? Caption(answer(0)) : next();
        ASSERT_EQ(first.substr(0, 10), u" 1. First ");
        if (c.toTheEnd) {
            // The section ends in the block: the pass ends without a score line.
            const Step end = answerRight();
            ASSERT_TRUE(end.reload);
            EXPECT_TRUE(end.reload->loaded);
            continue;
        }
        EXPECT_EQ(next().substr(0, 11), u" 2. Last \u00FC ");
        session.chooseCategory(u"B");
        EXPECT_EQ(Caption(askAgain()).substr(0, 14), u" 2. Last of B ");
        session.chooseCategory(u"A");
        EXPECT_EQ(next().substr(0, 10), u" 3. Third ");
        EXPECT_EQ(next().substr(0, 16), u" Test completed.");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Blocks, LongBlock, testing::Values(
    LongBlockCase{"Short", 10, false, false},
    LongBlockCase{"Long", 3000, false, false},
    LongBlockCase{"LongWithADecodedLine", 3000, true, false},
    LongBlockCase{"LongToTheEnd", 3000, false, true}),
    CaseName());
// clang-format on

struct EndCase {
    const char* name;
    std::vector<std::string> section;
};

class SectionEnd : public Questions, public testing::WithParamInterface<EndCase> {};

// After one question, the section ends without a score line: the question stays on
// screen, the file is loaded again, and the next OK starts the pass over without
// counting the last answer twice.
TEST_P(SectionEnd, ReloadsWithoutScoringTwice)
{
    ASSERT_TRUE(loadSection(GetParam().section));
    const Text question = next();
    EXPECT_EQ(question.substr(0, 4), u" 1. ");
    const Step end = answerRight();
    EXPECT_EQ(end.shows, Step::Shows::Unchanged);
    EXPECT_TRUE(end.optionsShown);
    ASSERT_TRUE(end.reload);
    EXPECT_TRUE(end.reload->loaded);
    EXPECT_EQ(rightCount(), 1);
    // No option is picked here. Had this press been scored, either the right count would go to 2
    // or the wrong count to 1.
    const Step again = answer(0);
    EXPECT_EQ(rightCount(), 1);
    EXPECT_EQ(wrongCount(), 0);
    EXPECT_EQ(Caption(again).substr(0, 4), u" 1. ");
    EXPECT_NE(Caption(again), question);
    // The reload made every line unasked again: ten questions ask all ten.
    std::set<Text> asked{quiz().lineText(static_cast<std::size_t>(again.question.line))};
    // Nine more after the one on screen make ten. Were the subject from before the reload still
    // marked as asked, the pool would refill early and a line could come twice.
    for (const Text& line : linesAskedAgain(9))
        asked.insert(line);
    EXPECT_EQ(asked.size(), 10u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ends, SectionEnd, testing::Values(
    EndCase{"EndOfFile", {"1 Only [OBJ]"}},
    EndCase{"EmptyLine", {"1 Only [OBJ]", "", "2 Never"}},
    EndCase{"CategoryLinesRunToTheEnd", {"1 Only [OBJ]", "CATEGORY 1 Dangling"}}),
    CaseName());
// clang-format on

TEST_F(Questions, BlankLineAtBlockStartIsAQuestionLine)
{
    // Three blanks are not an empty line, so the section goes on. Nothing stands before the first
    // blank, so the number stays 1, and the two blanks after it are the text: the caption ends in
    // three blanks, one of them its own.
    ASSERT_TRUE(loadSection({"1 One", "   ", "SCORES"}));
    next();
    EXPECT_EQ(next(), u" 1.   ");
}

TEST_F(Questions, ScoresFirstShowsAPerfectEmptyPass)
{
    ASSERT_TRUE(loadSection({"SCORES"}));
    const Step step = answer(0);
    EXPECT_EQ(step.shows, Step::Shows::Score);
    EXPECT_EQ(step.scoreLine, u" Test completed.  Score: 0 right, and 0 wrong.  (100%). Perfect Score");
    EXPECT_FALSE(step.optionsShown);
}

TEST_F(Questions, PoolRefillsOnlyWhenEveryLineWasAsked)
{
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,A\r\n";
    for (int i = 1; i <= 5; ++i)
        bytes += "s" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    ASSERT_TRUE(loadFile(files.writeBytes("five.txt", bytes + "\r\nQUESTIONS\r\n1-10 [OBJ]\r\nSCORES\r\n")));
    // Five questions ask the five lines; then every line is unasked again, and the
    // next five ask all five once more.
    for (int round = 0; round < 2; ++round) {
        std::set<Text> asked;
        for (int i = 1; i <= 5; ++i)
            asked.insert(quiz().lineText(static_cast<std::size_t>(answer(0).question.line)));
        EXPECT_EQ(asked.size(), 5u) << round;
    }
}

TEST_F(Questions, OptionsDifferAndHoldTheAnswerAtItsPlace)
{
    ASSERT_TRUE(loadSection({"1-10 [OBJ]", "SCORES"}));
    std::set<int> positions;
    for (int round = 0; round < 10; ++round) {
        const Question asked = answerRight().question;
        // Cuts the caption after its first dot and blank: 10. s7 gives s7, whatever the number's
        // length.
        const Text subject = asked.text.substr(asked.text.find(u". ") + 2);
        const int correct = session.correctOption();
        EXPECT_EQ(asked.correct, correct);
        positions.insert(correct);
        // Options are numbered from 1 but stored from 0. The subject s7 without its first letter
        // gives 7, and with an a in front the value a7 of the default category A.
        EXPECT_EQ(asked.options[correct - 1], u"a" + subject.substr(1));
        const std::set<Text> captions(asked.options.begin(), asked.options.end());
        EXPECT_EQ(captions.size(), 4u) << Show(asked.text);
    }
    EXPECT_GT(positions.size(), 1u);
}

TEST_F(Questions, SameValueEverywhereFillsEveryOptionWithIt)
{
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,A\r\n";
    for (int i = 1; i <= 20; ++i)
        bytes += "s" + std::to_string(i) + ",same\r\n";
    ASSERT_TRUE(loadFile(files.writeBytes("same.txt", bytes + "\r\nQUESTIONS\r\n1 [OBJ]\r\nSCORES\r\n")));
    for (const auto& option : answer(0).question.options)
        EXPECT_EQ(option, u"same");
}

struct FewValuesCase {
    const char* name;
    std::vector<std::string> values;  // the column's value of each data line
    std::size_t different;            // different captions on every question
};

class FewValues : public Questions, public testing::WithParamInterface<FewValuesCase> {};

// The right answer shows once, at its place, unless every line holds it; wrong
// values repeat only when there are not three of them.
TEST_P(FewValues, NeverShowTheRightAnswerTwice)
{
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,A\r\n";
    for (std::size_t i = 0; i < GetParam().values.size(); ++i)
        bytes += "s" + std::to_string(i) + "," + GetParam().values[i] + "\r\n";
    ASSERT_TRUE(loadFile(files.writeBytes("few.txt", bytes + "\r\nQUESTIONS\r\n1-200 [OBJ]\r\nSCORES\r\n")));
    const bool allSame = GetParam().different == 1;
    for (int round = 0; round < 200; ++round) {
        const Question asked = answer(0).question;
        // From here to the end of the round this name hides the fixture's answer method, so the
        // press has to come first.
        const Text answer = asked.options[asked.correct - 1];
        std::set<Text> captions;
        int shown = 0;
        for (const auto& option : asked.options) {
            captions.insert(option);
            shown += option == answer;
        }
        // With yes, no, no there are two captions: one option holds the right one and the three
        // others repeat the wrong one. Values that differ only in blanks before them count as the
        // same, so red and red with a blank are one caption.
        ASSERT_EQ(captions.size(), GetParam().different) << round;
        ASSERT_EQ(shown, allSame ? 4 : 1) << round;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Columns, FewValues, testing::Values(
    FewValuesCase{"FourValues", {"red", "red", "green", "blue", "white", "white"}, 4},
    FewValuesCase{"FourValuesOneOfThemRare", {"red", "red", "red", "red", "red", "red", "red", "green", "blue", "white"}, 4},
    FewValuesCase{"FiveValuesOneOfThemCommon",
                  {"red", "red", "red", "red", "red", "red", "red", "red", "red", "green", "blue", "white", "black"}, 4},
    FewValuesCase{"ThreeValues", {"red", "green", "green", "blue"}, 3},
    FewValuesCase{"TwoValues", {"yes", "no", "no"}, 2},
    FewValuesCase{"OneValue", {"same", "same", "same"}, 1},
    FewValuesCase{"BlanksBeforeAValueDoNotMakeItDifferent", {"red", " red", "green", "  green"}, 2}),
    CaseName());
// clang-format on

TEST_F(Questions, AnOptionShowingTheRightCaptionIsRight)
{
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,A\r\n";
    for (int i = 1; i <= 5; ++i)
        bytes += "s" + std::to_string(i) + ",same\r\n";
    ASSERT_TRUE(loadFile(files.writeBytes("same.txt", bytes + "\r\nQUESTIONS\r\n1-4 [OBJ]\r\nSCORES\r\n")));
    answer(0);
    for (int option = 1; option <= 4; ++option)
        answer(option);
    EXPECT_EQ(rightCount(), 4);
    EXPECT_EQ(wrongCount(), 0);
}

struct NoneCase {
    const char* name;
    const char* flag;
    // Bounds as shares of 2000 questions: 0.35 to 0.45 allows 700 to 900 around the 800 that two
    // in five gives. Where both are 0, the text may not show once.
    double low, high;  // share of questions showing it
};

class NoneOfTheAbove : public Questions, public testing::WithParamInterface<NoneCase> {};

TEST_P(NoneOfTheAbove, ReplacesTheFourthOptionTwoTimesInFive)
{
    // The flag takes the place of DEFAULT=A. For the case without a flag this leaves an empty line
    // above DATA=OBJECT, and the quiz still loads.
    ASSERT_TRUE(loadSection({"1-2000 [OBJ]", "SCORES"}, std::string(GetParam().flag) + "\r\n"));
    int shown = 0;
    int rightWhenShownAtAnswer = 0;
    Step step = answer(0);
    for (int i = 0; i < 2000; ++i) {
        if (step.question.options[3] == u"None of the above") {
            ++shown;
            // The text stands at the right answer's place, so none of the other three holds the
            // right value and picking 4 must count as right.
            if (session.correctOption() == 4) {
                const auto before = rightCount();
                step = answer(4);
                rightWhenShownAtAnswer += rightCount() - before;
                // The press above already brought the next question; answering wrong as well would
                // skip one unseen.
                continue;
            }
        }
        step = answerWrong();
    }
    EXPECT_GE(shown, GetParam().low * 2000);
    EXPECT_LE(shown, GetParam().high * 2000);
    if (shown > 0) {
        EXPECT_GT(rightWhenShownAtAnswer, 0);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Flags, NoneOfTheAbove, testing::Values(
    NoneCase{"CapitalY", "NONEOFABOVE=Y", 0.35, 0.45},
    NoneCase{"SmallY", "NONEOFABOVE=y", 0, 0},
    NoneCase{"Absent", "", 0, 0}),
    CaseName());
// clang-format on

TEST_F(Questions, WithoutADefaultEveryQuestionAsksANamedCategory)
{
    ASSERT_TRUE(loadSection({"1-200 [CAT]", "SCORES"}, ""));
    // None chosen asks as for all, with the All item checked.
    EXPECT_EQ(session.category(), 0);
    std::set<Text> asked;
    Step step = answer(0);
    for (int i = 0; i < 200; ++i) {
        const Text& question = step.question.text;
        // The caption starts with a blank, so the search begins at position 1 and finds the one
        // after the dot: 12. B gives B.
        asked.insert(question.substr(question.find(u' ', 1) + 1));
        EXPECT_NE(step.question.options[0].substr(0, 1), u"s");  // never a subject
        step = answerRight();
    }
    EXPECT_EQ(asked, (std::set<Text>{u"A", u"B", u"C"}));
}

TEST_F(Questions, AllCategoriesDrawsEachNamedColumn)
{
    ASSERT_TRUE(loadSection({"1-300 [CAT]", "SCORES"}, "DEFAULT=all\r\n"));
    std::set<int> columns;
    Step step = answer(0);
    for (int i = 0; i < 300; ++i) {
        // Adding 1 turns the category into its column in the data line, where the subject is
        // column 1: A is category 1 and column 2.
        columns.insert(step.question.category + 1);
        step = answerRight();
    }
    EXPECT_EQ(columns, (std::set<int>{2, 3, 4}));
}

struct FillCase {
    const char* name;
    const char16_t* templ;
    const char16_t* obj;
    const char16_t* cat;
    const char16_t* ans;
    const char16_t* filled;
};

class FillPlaceholdersTest : public testing::TestWithParam<FillCase> {};

TEST_P(FillPlaceholdersTest, FillsPlaceholdersAndEnds)
{
    const auto& c = GetParam();
    // Filling is one step for each placeholder, OBJ before CAT. With [OBJ] as template, [CAT] as
    // object and [OBJ] as category, the text turns to [CAT] and back to [OBJ], and there it stays;
    // repeating until nothing is left would never end.
    EXPECT_EQ(FillPlaceholders(c.templ, c.obj, c.cat, c.ans), Text(c.filled));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Templates, FillPlaceholdersTest, testing::Values(
    FillCase{"NoPlaceholder", u"Plain text.", u"o", u"c", u"a", u"Plain text."},
    FillCase{"EachOnce", u"The [CAT] of [OBJ] is [ANS].", u"Fluorine", u"Atomic number", u"9",
             u"The Atomic number of Fluorine is 9."},
    FillCase{"EveryOccurrenceAnyOrder", u"[ANS][OBJ][ANS] [CAT][OBJ]", u"o", u"c", u"a", u"aoa co"},
    FillCase{"OpenBracketOnly", u"Is [OBJ a thing?", u"o", u"c", u"a", u"Is [OBJ a thing?"},
    FillCase{"ValueHoldsAnotherPlaceholder", u"[OBJ]!", u"x [CAT] y", u"Group", u"a", u"x Group y!"},
    FillCase{"LowerCaseTagIsText", u"[obj] [OBJ]", u"o", u"c", u"a", u"[obj] o"},
    FillCase{"UnknownTagStays", u"[X] [OBJ]", u"o", u"c", u"a", u"[X] o"},
    FillCase{"CloseBeforeOpen", u"a] [OBJ]", u"o", u"c", u"a", u"a] o"},
    FillCase{"NestedOpen", u"[[OBJ]]", u"o", u"c", u"a", u"[o]"},
    FillCase{"ValueBringsItselfBack", u"<[OBJ]>", u"[OBJ]!", u"c", u"a", u"<[OBJ]!>"},
    FillCase{"ValuesBringEachOtherBack", u"[OBJ]", u"[CAT]", u"[OBJ]", u"a", u"[OBJ]"},
    FillCase{"EmptyValues", u"[OBJ][CAT][ANS]", u"", u"", u"", u""}),
    CaseName());
// clang-format on

TEST(FillPlaceholders, ExplosiveValuesStopAtTheLongestText)
{
    Text many;
    // Makes 1000 placeholders of five characters. Each is to be replaced by 1000 letters and these
    // 5000 characters, 6000 in all, so the whole text would come to six million.
    for (int i = 0; i < 1000; ++i)
        many += u"[CAT]";
    const Text filled = FillPlaceholders(many, u"", Text(1000, u'x') + many, u"");
    EXPECT_EQ(filled.size(), 32767u);
}

struct QuizLanguageCase {
    const char* name;
    const char* line;       // the header's LANGUAGE= line, empty for none
    const char* interface;  // the interface's language
    const char16_t* none;
    const char16_t* scoreStart;
};
class QuizOwnTexts : public Questions, public testing::WithParamInterface<QuizLanguageCase> {};

// The texts the session puts among the quiz's own follow the quiz's language, and
// without one (or with one it has no catalog for) the interface's.
TEST_P(QuizOwnTexts, FollowTheQuizsLanguage)
{
    const QuizLanguageCase& c = GetParam();
    SetInterfaceLanguage(LanguageFor(c.interface));
    const std::string header = std::string("NONEOFABOVE=Y\r\n") + (*c.line ? std::string(c.line) + "\r\n" : "");
    const bool loaded = loadSection({"1-40 [OBJ]", "SCORES"}, header);
    Text none;
    Text score;
    if (loaded) {
        Step step = answer(0);
        for (int i = 0; i < 40 && step.shows == Step::Shows::Question; ++i) {
            if (step.question.noneOfTheAbove)
                none = step.question.options[3];
            step = answerWrong();
        }
        score = step.scoreLine;
    }
    // Comes before the first ASSERT, which returns from the test on failure and would leave the
    // changed language to the tests after it.
    SetInterfaceLanguage(English());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(none, c.none);
    EXPECT_TRUE(score.starts_with(c.scoreStart)) << ToUtf8(score);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Headers, QuizOwnTexts, testing::Values(
    QuizLanguageCase{"GermanQuizEnglishInterface", "LANGUAGE=de", "en", u"Keine der genannten", u" Test beendet."},
    QuizLanguageCase{"RegionOfAGermanQuiz", "LANGUAGE=de_CH", "en", u"Keine der genannten", u" Test beendet."},
    QuizLanguageCase{"EnglishQuizFrenchInterface", "LANGUAGE=en", "fr", u"None of the above", u" Test completed."},
    QuizLanguageCase{"NoLineFollowsTheInterface", "", "pl", u"\u017badna z powy\u017cszych", u" Test zako\u0144czony."},
    QuizLanguageCase{"UnknownCodeFollowsTheInterface", "LANGUAGE=xx", "nl", u"Geen van deze", u" Toets klaar."}),
    CaseName());
// clang-format on

}  // namespace
}  // namespace kestrelon
