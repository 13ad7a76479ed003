/*
 * Writes small quiz files, loads them and compares the resulting quiz, header and chosen category
 * with the rules of the format. Tests take one of two paths: load and loadFile go through the
 * fixture's session, after which session, quiz() and report hold the outcome, while read and
 * ReadQuiz return a QuizReading to inspect by itself. Rules with many variants are tables of named
 * cases run through one parameterised test. The order of lines in a file matters throughout: a
 * late delimiter, a second data block or a repeated DEFAULT= line each has its own expected
 * effect.
 */
#include "namedcases.h"
#include "quizfixture.h"
#include "utf8.h"

#include <set>
#include <string>
#include <vector>

namespace kestrelon {
namespace {

struct ValidityCase {
    const char* name;
    std::string bytes;
    // Expected both from the load itself and from the session afterwards, so a refused file that
    // still counts as loaded fails its case.
    bool valid;
};

class LoadValidity : public QuizTest, public testing::WithParamInterface<ValidityCase> {};

// The cases show which lines a block takes for itself. An ANSWER block runs through its default
// line, so in AnswerBlockSwallowsQuestions the QUESTIONS line becomes that default and no question
// section follows; a second QUESTIONS line makes the file valid again. The line after QUESTIONS
// must exist and must not be empty, but a single blank is enough, and so is SCORES.
TEST_P(LoadValidity, TellsValidFromInvalid)
{
    EXPECT_EQ(loadFile(files.writeBytes("quiz.txt", GetParam().bytes)), GetParam().valid);
    EXPECT_EQ(session.isLoaded(), GetParam().valid);
}

// Ends with the empty line that closes the data section, so that a case can append QUESTIONS or
// ANSWER directly. It sets no delimiter: these cases judge whether the file loads, not its title
// or categories.
const std::string kData = "DATA=OBJECT\r\nT,A\r\nx,1\r\n\r\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, LoadValidity, testing::Values(
    ValidityCase{"Minimal", "KESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n1 Q\r\n", true},
    ValidityCase{"MagicWithTrailingText", "KESTRELON=VER10 any text\r\n" + kData + "QUESTIONS\r\n1 Q\r\n", true},
    ValidityCase{"CommentsAboveMagic", "'one\r\n'two\r\nKESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n1 Q", true},
    ValidityCase{"QuestionsWithSuffix", "KESTRELON=VER10\r\n" + kData + "QUESTIONS follow\r\n1 Q\r\n", true},
    ValidityCase{"LineFeedsOnly", "KESTRELON=VER10\nDATA=OBJECT\nT,A\nx,1\n\nQUESTIONS\n1 Q\n", true},
    ValidityCase{"CarriageReturnsOnly", "KESTRELON=VER10\rDATA=OBJECT\rT,A\rx,1\r\rQUESTIONS\r1 Q\r", true},
    ValidityCase{"EmptyFile", "", false},
    ValidityCase{"CommentsOnly", "'a\r\n'b\r\n", false},
    ValidityCase{"LowerCaseMagic", "kestrelon=ver10\r\n" + kData + "QUESTIONS\r\n1 Q\r\n", false},
    ValidityCase{"EmptyLineAboveMagic", "\r\nKESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n1 Q\r\n", false},
    ValidityCase{"BlankBeforeMagic", " KESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n1 Q\r\n", false},
    ValidityCase{"ByteOrderMark", "\xEF\xBB\xBFKESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n1 Q\r\n", true},
    ValidityCase{"NoQuestionsLine", "KESTRELON=VER10\r\n" + kData, false},
    ValidityCase{"EndsRightAfterDataLine", "KESTRELON=VER10\r\nDATA=OBJECT\r\n", false},
    ValidityCase{"EndsInsideDataSection", "KESTRELON=VER10\r\nDATA=OBJECT\r\nT,A\r\nx,1\r\ny,2", false},
    ValidityCase{"EmptyLineEndsFileAfterData", "KESTRELON=VER10\r\nDATA=OBJECT\r\nT,A\r\nx,1\r\n\r\n", false},
    ValidityCase{"EndsInsideAnswerBlock", "KESTRELON=VER10\r\n" + kData + "ANSWER\r\nCATEGORY 1 x\r\n", false},
    ValidityCase{"AnswerBlockSwallowsQuestions", "KESTRELON=VER10\r\n" + kData + "ANSWER\r\nQUESTIONS\r\n1 Q\r\n", false},
    ValidityCase{"QuestionsAfterSwallowedOne", "KESTRELON=VER10\r\n" + kData + "ANSWER\r\nQUESTIONS\r\nQUESTIONS\r\n1 Q\r\n", true},
    ValidityCase{"NoDataBlock", "KESTRELON=VER10\r\nQUESTIONS\r\n1 Q\r\n", false},
    ValidityCase{"DataBlockWithoutDataLines", "KESTRELON=VER10\r\nDATA=OBJECT\r\nT,A\r\n\r\nQUESTIONS\r\n1 Q\r\n", false},
    ValidityCase{"OtherDataObjectOnly", "KESTRELON=VER10\r\nDATA=OTHER\r\nT,A\r\nQUESTIONS\r\n1 Q\r\n", false},
    ValidityCase{"NothingAfterQuestions", "KESTRELON=VER10\r\n" + kData + "QUESTIONS", false},
    ValidityCase{"EmptyLineRightAfterQuestions", "KESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n\r\n1 Q\r\n", false},
    ValidityCase{"ScoresRightAfterQuestions", "KESTRELON=VER10\r\n" + kData + "QUESTIONS\r\nSCORES\r\n", true},
    ValidityCase{"BlanksRightAfterQuestions", "KESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n \r\n", true}),
    CaseName());
// clang-format on

TEST_F(QuizTest, MissingFileLeavesTheWindowAlone)
{
    EXPECT_FALSE(loadFile(files.path("missing.txt")));
    // Nothing read: no title or category for the window.
    EXPECT_FALSE(report.header);
    // Equal to a default-built header: the failed load left nothing in the session either.
    EXPECT_EQ(session.header(), QuizHeader());
    // A folder exists, unlike the missing file, but is no quiz file and has to be refused in the
    // same way.
    EXPECT_FALSE(loadFile(files.dirText()));
    EXPECT_FALSE(report.header);
}

TEST_F(QuizTest, ElementsQuizHeader)
{
    // KESTRELON_TEST_DATA has to be a string literal, because it is joined to the file name at
    // compile time.
    ASSERT_TRUE(loadFile(FromUtf8(KESTRELON_TEST_DATA "/elements.txt")));
    // An ASSERT, because the next line dereferences the optional: without a header the test must
    // stop here.
    ASSERT_TRUE(report.header);
    const QuizHeader& header = *report.header;
    EXPECT_EQ(header.title, u"Elements Quiz");
    EXPECT_EQ(quiz().delimiter(), u",");
    EXPECT_TRUE(quiz().noneOfTheAbove());
    EXPECT_EQ(session.categoryName(), u"All");
    EXPECT_EQ(header.categoryCount, 3);
    // All categories, the All item checked.
    EXPECT_EQ(session.category(), 0);
    const auto lines = DataLines(quiz());
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.front(), u"Hydrogen,H,1,Nonmetal");
    // Every line is unasked: six questions ask all six.
    const auto asked = linesAskedAgain(6);
    // Sets drop the order in which the lines were asked. With six draws from six different lines,
    // one line asked twice would leave another out and the sets would differ.
    EXPECT_EQ(std::set<Text>(asked.begin(), asked.end()), std::set<Text>(lines.begin(), lines.end()));
    // The category items show exactly the named categories.
    const std::vector<Text> captions{u"Symbol", u"Atomic number", u"Group"};
    // Category numbers start at 1 and the array at 0, hence i - 1. The condition also keeps the
    // index within the three captions; slots 4 to 10 must be empty.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(header.categories[i - 1], i <= 3 ? captions[i - 1] : Text()) << i;

    EXPECT_EQ(quiz().answerTemplate(1), u"The chemical symbol of [OBJ] is [ANS].");
    EXPECT_EQ(quiz().answerTemplate(2), u"The [CAT] of [OBJ] is [ANS].");
    EXPECT_EQ(quiz().answerTemplate(3), u"The [CAT] of [OBJ] is [ANS].");
    EXPECT_EQ(quiz().answerTemplate(0), u"");
    // This quiz names three categories, so the higher numbers, up to the 20 that a CATEGORY line
    // can set, must have no template.
    for (int k = 4; k <= 20; ++k)
        EXPECT_EQ(quiz().answerTemplate(k), u"") << k;
}

TEST_F(QuizTest, NamesLoseLeadingBlanks)
{
    // Only blanks in front of a name are dropped: "  My Quiz " becomes "My Quiz ", with its
    // trailing blank kept.
    const QuizReading reading = read({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "  My Quiz ,  Alpha", "x,1", "",
                                      "QUESTIONS", "1 Q"});
    ASSERT_TRUE(reading.quiz);
    EXPECT_EQ(reading.quiz->header().title, u"My Quiz ");
    EXPECT_EQ(reading.quiz->header().categories[0], u"Alpha");
}

TEST_F(QuizTest, DelimiterQuotedOrBare)
{
    // The third form is two quotes, the bar and one quote: the quotes need not balance for the bar
    // alone to remain.
    for (const auto* line : {"DELIMITER=\"|\"", "DELIMITER=|", "DELIMITER=\"\"|\""}) {
        const QuizReading reading = read({"KESTRELON=VER10", line, "DATA=OBJECT", "T|A|B", "x|1|2", "", "QUESTIONS",
                                          "1 Q"});
        ASSERT_TRUE(reading.quiz) << line;
        EXPECT_EQ(reading.quiz->delimiter(), u"|") << line;
        // The second category is B only if the title line was really split at the bar, not merely
        // if the delimiter was stored.
        EXPECT_EQ(reading.quiz->header().categories[1], u"B") << line;
    }
}

TEST_F(QuizTest, DelimiterAfterTheDataBlockComesTooLateForTheTitle)
{
    // The title line is split with the delimiter known when it is read. None is set at that point,
    // so title and categories stay empty; the later DELIMITER= line still sets the quiz's
    // delimiter but does not split the title line again.
    const QuizReading reading = read({"KESTRELON=VER10", "DATA=OBJECT", "T,A,B", "x,1,2", "", "DELIMITER=,",
                                      "QUESTIONS", "1 Q"});
    ASSERT_TRUE(reading.quiz);
    EXPECT_EQ(reading.quiz->header().title, u"");
    EXPECT_EQ(reading.quiz->header().categoryCount, 0);
    EXPECT_EQ(reading.quiz->delimiter(), u",");
}

TEST_F(QuizTest, NoneOfAboveTakesOnlyPositionThirteen)
{
    // "NONEOFABOVE=" is 12 characters long, so position 13 is the first one after the equals sign.
    // It must be a capital Y: "Yes" passes, while " Y" has a blank there and an empty value has
    // nothing.
    struct Case {
        const char* line;
        bool on;
    };
    for (const auto& [line, on] : std::vector<Case>{
             {"NONEOFABOVE=Yes", true}, {"NONEOFABOVE=y", false}, {"NONEOFABOVE= Y", false}, {"NONEOFABOVE=", false}}) {
        const QuizReading reading = read({"KESTRELON=VER10", line, "DATA=OBJECT", "T,A", "x,1", "", "QUESTIONS",
                                          "1 Q"});
        ASSERT_TRUE(reading.quiz) << line;
        EXPECT_EQ(reading.quiz->noneOfTheAbove(), on) << line;
    }
}

TEST_F(QuizTest, DataSectionEndsAtABlankLineAndKeepsLinesExactly)
{
    // A line of three blanks ends the section just as an empty one does. Before it, an apostrophe
    // starts no comment and "QUESTIONS,4" starts no question section; leading blanks and tabs stay
    // part of the data.
    const QuizReading reading = read({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A", "  x,1", "'y,2", "\tz,3",
                                      "QUESTIONS,4", "   ", "QUESTIONS", "1 Q"});
    ASSERT_TRUE(reading.quiz);
    EXPECT_EQ(DataLines(*reading.quiz), (std::vector<Text>{u"  x,1", u"'y,2", u"\tz,3", u"QUESTIONS,4"}));
}

// Data lines are kept as byte ranges of the file: each ends before its break,
// whichever kind it is, and asks the same questions.
TEST_F(QuizTest, DataLinesEndBeforeEveryKindOfBreak)
{
    const std::vector<std::string> lines = {
        "KESTRELON=VER10", "DELIMITER=,",  "DATA=OBJECT", "T,A", "a,1", "b,2", "c,3", "d,4", "e,5", "",
        "QUESTIONS",       "1-5 Q [OBJ]?", "SCORES"};
    // Breaks are dealt out in turn by line index. With the mixed list of three, "a,1" at index 4
    // ends in a line feed, "b,2" in both characters and "c,3" in a carriage return. Take care when
    // changing the lines: an empty line ended by a line feed right after a line ended by a
    // carriage return would read as one break, not two.
    const auto askWith = [&](const std::vector<std::string>& breaks) {
        std::string bytes;
        for (std::size_t i = 0; i < lines.size(); ++i)
            bytes += lines[i] + breaks[i % breaks.size()];
        // A fresh source with the same seed for each call, so that the line breaks are the only
        // thing that differs between the runs being compared.
        RandomSource seeded(3);
        QuizSession quiz(seeded);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda has to
        // return one.
        EXPECT_TRUE(quiz.load(files.writeBytes("quiz.txt", bytes)).loaded);
        EXPECT_EQ(DataLines(*quiz.quiz()), (std::vector<Text>{u"a,1", u"b,2", u"c,3", u"d,4", u"e,5"}));
        std::vector<Text> shown;
        // The question line "1-5" provides five questions. Texts and options go into one flat
        // list, so a difference in wording, option order or number of options shows up in a single
        // comparison.
        for (int i = 0; i < 5; ++i) {
            const Step step = quiz.answer(std::nullopt);
            shown.push_back(step.question.text);
            for (const auto& option : step.question.options)
                shown.push_back(option);
        }
        return shown;
    };
    const auto shown = askWith({"\r\n"});
    EXPECT_EQ(shown, askWith({"\n"}));
    EXPECT_EQ(shown, askWith({"\r"}));
    EXPECT_EQ(shown, askWith({"\r", "\n", "\r\n"}));
}

TEST_F(QuizTest, OtherDataObjectConsumesItsRecordOnly)
{
    // The record of DATA=THINGS is the line after it, here the first QUESTIONS; the second one
    // opens the question section. The object data read earlier must survive, so the title stays T
    // with one data line.
    const QuizReading reading = read({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A", "x,1", "", "DATA=THINGS",
                                      "QUESTIONS", "QUESTIONS", "1 Q"});
    ASSERT_TRUE(reading.quiz);
    EXPECT_EQ(reading.quiz->header().title, u"T");
    EXPECT_EQ(reading.quiz->lineCount(), 1u);
}

TEST_F(QuizTest, SecondDataBlockReplacesTheFirst)
{
    // The first block has more categories than the second, so anything left over from it would
    // show: B would remain in the second slot and the count would be 2 instead of 1.
    const QuizReading reading = read({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "First,A,B", "x,1,2", "",
                                      "DATA=OBJECT", "Second,C", "y,3", "z,4", "", "QUESTIONS", "1 Q"});
    ASSERT_TRUE(reading.quiz);
    const QuizHeader& header = reading.quiz->header();
    EXPECT_EQ(header.title, u"Second");
    EXPECT_EQ(DataLines(*reading.quiz), (std::vector<Text>{u"y,3", u"z,4"}));
    EXPECT_EQ(header.categories[0], u"C");
    EXPECT_EQ(header.categories[1], u"");
    EXPECT_EQ(header.categoryCount, 1);
}

TEST_F(QuizTest, AnswerBlockCategoryLines)
{
    // The number fills the two characters after "CATEGORY ", and the text starts right behind
    // them. "1 one" therefore gives "one", "02 two" keeps its blank as " two", and " 3three" gives
    // "three". Numbers outside 0 to 20 and fields that are no number are ignored.
    const QuizReading reading = read({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A,B,C,D,E,F", "x,1,2,3,4,5,6",
                                      "", "ANSWER", "CATEGORY 1 one", "CATEGORY 02 two", "CATEGORY  3three",
                                      "CATEGORY 0 zero", "CATEGORY 20 twenty", "CATEGORY 21 ignored",
                                      "CATEGORY XY ignored", "CATEGORY -1 ignored", "CATEGORY 4", "default [OBJ]",
                                      "QUESTIONS", "1 Q"});
    ASSERT_TRUE(reading.quiz);
    const Quiz& quiz = *reading.quiz;
    EXPECT_EQ(quiz.answerTemplate(1), u"one");
    EXPECT_EQ(quiz.answerTemplate(2), u" two");
    EXPECT_EQ(quiz.answerTemplate(3), u"three");
    EXPECT_EQ(quiz.answerTemplate(0), u"zero");
    EXPECT_EQ(quiz.answerTemplate(20), u" twenty");
    // A category line without text leaves its category to the default line.
    EXPECT_EQ(quiz.answerTemplate(4), u"default [OBJ]");
    // The six named categories fall back to the default line when they have no text of their own;
    // category 7 is not named and gets nothing.
    EXPECT_EQ(quiz.answerTemplate(6), u"default [OBJ]");
    EXPECT_EQ(quiz.answerTemplate(7), u"");
}

TEST_F(QuizTest, AnswerLineMustStandAlone)
{
    // The trailing blank keeps this from being an ANSWER line. Were it one, it would take
    // QUESTIONS as its default line and the file would not load.
    const QuizReading reading = read({"KESTRELON=VER10", "DATA=OBJECT", "T,A", "x,1", "", "ANSWER ", "QUESTIONS",
                                      "1 Q"});
    ASSERT_TRUE(reading.quiz);
    EXPECT_EQ(reading.quiz->answerTemplate(1), u"");
}

// An ANSWER block read before the categories are known still explains those it
// gives no line of their own, from the first read on; a later block replaces it.
struct EarlyAnswerCase {
    const char* name;
    std::vector<std::string> header;         // the lines between the magic line and QUESTIONS
    // Must hold four entries, because the test indexes it with k - 1 for k from 1 to 4. The data
    // names three categories at most, so the fourth entry is empty.
    std::vector<const char16_t*> templates;  // categories 1 to 4
};

class EarlyAnswerBlock : public QuizTest, public testing::WithParamInterface<EarlyAnswerCase> {};

TEST_P(EarlyAnswerBlock, ExplainsTheCategoriesNamedAfterIt)
{
    // The delimiter comes first so that the title lines in each case are split into categories.
    // Each header must also end with its last block closed, by an empty line after data or by the
    // default line of an ANSWER block, or that block would take the QUESTIONS line added below.
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\n";
    for (const std::string& line : GetParam().header)
        bytes += line + "\r\n";
    const QuizReading reading = ReadQuiz(files.writeBytes("early.txt", bytes + "QUESTIONS\r\n1 Q\r\n"));
    ASSERT_TRUE(reading.quiz);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(reading.quiz->answerTemplate(k), GetParam().templates[static_cast<std::size_t>(k - 1)]) << k;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Blocks, EarlyAnswerBlock, testing::Values(
    EarlyAnswerCase{"BeforeTheData", {"ANSWER", "CATEGORY 1 first", "CATEGORY 3", "default", "DATA=OBJECT", "T,A,B,C",
                                      "x,1,2,3", ""},
                    {u"first", u"default", u"default", u""}},
    EarlyAnswerCase{"BetweenTwoDataBlocks", {"DATA=OBJECT", "T,A", "x,1", "", "ANSWER", "CATEGORY 2 second", "default",
                                             "DATA=OBJECT", "T,A,B,C", "x,1,2,3", ""},
                    {u"default", u"second", u"default", u""}},
    EarlyAnswerCase{"ReplacedByOneAfterTheData", {"ANSWER", "CATEGORY 3 early", "early default", "DATA=OBJECT",
                                                  "T,A,B,C", "x,1,2,3", "", "ANSWER", "CATEGORY 1 late", "late default"},
                    {u"late", u"late default", u"late default", u""}},
    EarlyAnswerCase{"TwoBeforeTheData", {"ANSWER", "CATEGORY 3 early", "early default", "ANSWER", "CATEGORY 1 late",
                                         "late default", "DATA=OBJECT", "T,A,B,C", "x,1,2,3", ""},
                    {u"late", u"late default", u"late default", u""}}),
    CaseName());
// clang-format on

TEST_F(QuizTest, ReloadGivesDroppedCategoryLinesTheDefault)
{
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A,B", "x,1,2", "", "ANSWER", "CATEGORY 1 one",
                      "CATEGORY 2 two", "default", "QUESTIONS", "1 Q"}));
    // Makes sure there is an old text to lose; without it the check after the second load would
    // prove little.
    ASSERT_EQ(quiz().answerTemplate(2), u"two");
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A,B", "x,1,2", "", "ANSWER", "CATEGORY 1 one",
                      "default", "QUESTIONS", "1 Q"}));
    EXPECT_EQ(quiz().answerTemplate(2), u"default");
}

struct DefaultCase {
    const char* name;
    std::vector<std::string> lines;  // header lines before the data block
    int category;                    // the category asked and checked; 0: all, the All item checked
};

class DefaultCategory : public QuizTest, public testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultCategory, SelectsAndChecks)
{
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\n";
    for (const auto& line : GetParam().lines)
        bytes += line + "\r\n";
    // Number is the name of both category 2 and category 4, so DEFAULT=Number also shows that the
    // first match wins. A default that matches no name does not stop the load; it leaves category
    // 0.
    bytes += "DATA=OBJECT\r\nT,Symbol,Number,Group,Number\r\nx,1,2,3,4\r\n\r\nQUESTIONS\r\n1 Q\r\n";
    ASSERT_TRUE(loadFile(files.writeBytes("quiz.txt", bytes)));
    EXPECT_EQ(session.category(), GetParam().category);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Defaults, DefaultCategory, testing::Values(
    DefaultCase{"NamesCategoryTwo", {"DEFAULT=Number"}, 2},
    DefaultCase{"SmallAll", {"DEFAULT=all"}, 0},
    DefaultCase{"CapitalAll", {"DEFAULT=ALL"}, 0},
    DefaultCase{"FirstDefaultCounts", {"DEFAULT=Group", "DEFAULT=Symbol"}, 3},
    DefaultCase{"BlankBeforeNameSelectsNothing", {"DEFAULT= Symbol"}, 0},
    DefaultCase{"UnknownNameSelectsNothing", {"DEFAULT=Colour"}, 0},
    DefaultCase{"NoDefaultSelectsNothing", {}, 0},
    DefaultCase{"EmptyDefaultLetsALaterOneCount", {"DEFAULT=", "DEFAULT=Group"}, 3}),
    CaseName());
// clang-format on

TEST_F(QuizTest, ChooseCategoryMatchesAllInAnyCaseAndNamesExactly)
{
    // The first category is itself called "all" and the next two are both B, so a choice can be
    // checked against a clashing name and against a duplicate.
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,all,B,B", "x,1,2,3", "", "QUESTIONS",
                      "1 Q"}));
    struct Choice {
        const char16_t* name;
        int category;
    };
    // The order matters, since a name that matches nothing keeps the previous choice. " all"
    // therefore appears twice: after All it leaves 0, after B it leaves 2. "aLL" gives 0, not
    // category 1, so the word for all categories wins over a caption.
    for (const auto& [name, expected] : std::vector<Choice>{{u"B", 2},
                                                            {u"aLL", 0},
                                                            {u"B", 2},
                                                            {u"All", 0},
                                                            {u" all", 0},
                                                            {u"B", 2},
                                                            {u" all", 2},
                                                            {u"b", 2},
                                                            {u"", 2},
                                                            {u"nothing", 2}}) {
        session.chooseCategory(name);
        EXPECT_EQ(session.category(), expected) << Show(name);
    }
}

TEST_F(QuizTest, ChooseCategoryWithBlankBeforeAllLooksUpCaptions)
{
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=|", "DATA=OBJECT", "T|A| all", "x|1|2", "", "QUESTIONS", "1 Q"}));
    // Captions lose their leading blanks, so " all" names no item and no mode.
    session.chooseCategory(u"A");
    session.chooseCategory(u" all");
    // Still the choice of A. A result of 0 would mean the blank was ignored for the All mode, and
    // 2 that it was ignored for the caption.
    EXPECT_EQ(session.category(), 1);
}

TEST_F(QuizTest, FailureKeepsWhatWasReadBeforeIt)
{
    // The file ends inside its data section, so the load fails after the title line has been read.
    // Unlike a missing file, it still reports a header.
    EXPECT_FALSE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "Broken,A,B", "x,1,2", "y,3,4"}));
    ASSERT_TRUE(report.header);
    EXPECT_EQ(report.header->title, u"Broken");
    EXPECT_EQ(report.header->categories[1], u"B");
    EXPECT_EQ(report.header->categoryCount, 2);
    EXPECT_EQ(session.header(), *report.header);
}

TEST_F(QuizTest, LoadingTwiceIsLikeLoadingOnce)
{
    const Text path = FromUtf8(KESTRELON_TEST_DATA "/elements.txt");
    ASSERT_TRUE(loadFile(path));
    // A copy, because the second load replaces report.
    const LoadReport before = report;
    const auto lines = DataLines(quiz());
    ASSERT_TRUE(loadFile(path));
    // Needed before the comparison: two empty optionals would compare equal and hide a load
    // without a header.
    ASSERT_TRUE(report.header);
    EXPECT_EQ(report.header, before.header);
    EXPECT_EQ(session.category(), 0);
    // Lines added to the old ones instead of replacing them would show here as a longer list.
    EXPECT_EQ(DataLines(quiz()), lines);
    // Every line is unasked once: six questions ask all six.
    const auto asked = linesAskedAgain(6);
    EXPECT_EQ(std::set<Text>(asked.begin(), asked.end()), std::set<Text>(lines.begin(), lines.end()));
    EXPECT_EQ(report.header->categoryCount, 3);
}

TEST_F(QuizTest, TheLongestLinesAreReadWhole)
{
    const std::string longValue(32765, 'v');  // with "x," as long as a line may be
    // The joined string is a temporary that lives until the call has returned, so the pointer from
    // c_str() is valid for as long as load runs.
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A", ("x," + longValue).c_str(), "",
                      "QUESTIONS", "1 [ANS][ANS]"}));
    // Two [ANS] marks of 32,765 characters each would fill the question to 65,530. The text is cut
    // at 32,767, and the 4 characters added to that in the check are the question number " 1. " in
    // front.
    const Step step = answer(0);
    EXPECT_EQ(step.question.options[0].size(), 32765u);
    // The filled question stops at the longest text the format knows.
    EXPECT_EQ(step.question.text.size(), 4u + 32767u);
}

TEST_F(QuizTest, MostDataLinesTheFormatAllows)
{
    // Left without the empty line that closes the data, so that both files can grow from it: one
    // closes after 32,767 lines and loads, the other adds a line to make 32,768 and is refused.
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,A\r\n";
    for (int i = 0; i < 32767; ++i)
        bytes += "s" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    ASSERT_TRUE(loadFile(files.writeBytes("largest.txt", bytes + "\r\nQUESTIONS\r\n1 [OBJ]\r\n")));
    EXPECT_EQ(quiz().lineCount(), 32767u);
    EXPECT_EQ(Caption(answer(0)).substr(0, 4), u" 1. ");

    // One line more is not a quiz this program can count.
    EXPECT_FALSE(loadFile(files.writeBytes("toolarge.txt", bytes + "one,more\r\n\r\nQUESTIONS\r\n1 Q\r\n")));
}

// LANGUAGE= names the language of the quiz's texts: the quiz keeps its code, and
// the line changes nothing else, as it changed nothing for a player that ignored it.
struct LanguageCase {
    const char* name;
    std::vector<std::string> lines;  // header lines before the data block
    // The code without surrounding blanks, or an empty text when no line sets one. A later line
    // replaces an earlier one, the reverse of DEFAULT=, where the first name counts.
    const char16_t* language;
};

class QuizLanguage : public QuizTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(QuizLanguage, IsKeptAndChangesNothingElse)
{
    // Shared by both files, so that the lines of the case are their only difference.
    const std::string rest =
        "DATA=OBJECT\r\nT,Symbol\r\nx,1\r\ny,2\r\n\r\nANSWER\r\nThe [CAT].\r\nQUESTIONS\r\n1 Q\r\n";
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\n";
    for (const auto& line : GetParam().lines)
        bytes += line + "\r\n";
    const QuizReading with = ReadQuiz(files.writeBytes("with.txt", bytes + rest));
    const QuizReading without = ReadQuiz(files.writeBytes("without.txt", "KESTRELON=VER10\r\nDELIMITER=,\r\n" + rest));
    // Both readings are dereferenced below, so both must hold a quiz. This also shows that the
    // small-letter "language=fr" does not stop a file from loading.
    ASSERT_TRUE(with.quiz && without.quiz);
    EXPECT_EQ(with.quiz->language(), GetParam().language);
    EXPECT_EQ(with.quiz->header(), without.quiz->header());
    EXPECT_EQ(with.quiz->lineCount(), without.quiz->lineCount());
    EXPECT_EQ(with.quiz->answerTemplate(1), without.quiz->answerTemplate(1));
    EXPECT_EQ(with.quiz->delimiter(), without.quiz->delimiter());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, QuizLanguage, testing::Values(
    LanguageCase{"French", {"LANGUAGE=fr"}, u"fr"},
    LanguageCase{"BlanksAroundTheCode", {"LANGUAGE= pt_BR "}, u"pt_BR"},
    LanguageCase{"TheLastLineCounts", {"LANGUAGE=de", "LANGUAGE=pl"}, u"pl"},
    LanguageCase{"SmallLettersAreNoKey", {"language=fr"}, u""},
    LanguageCase{"None", {}, u""}),
    CaseName());
// clang-format on

}  // namespace
}  // namespace kestrelon
