#include "namedcases.h"
#include "quizfixture.h"

#include <string>
#include <vector>

namespace kestrelon {
namespace {

struct ValidityCase {
    const char* name;
    std::string bytes;
    bool valid;
};

class LoadValidity : public QuizTest, public testing::WithParamInterface<ValidityCase> {};

TEST_P(LoadValidity, TellsValidFromInvalid)
{
    window.currentFile = files.writeBytes("quiz.txt", GetParam().bytes);
    EXPECT_EQ(quiz->load(window.currentFile), GetParam().valid);
    EXPECT_EQ(quiz->isLoaded(), GetParam().valid);
}

const std::string kData = "DATA=OBJECT\r\nT,A\r\nx,1\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(Files, LoadValidity, testing::Values(
    ValidityCase{"Minimal", "KESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n", true},
    ValidityCase{"MagicWithTrailingText", "KESTRELON=VER10 any text\r\n" + kData + "QUESTIONS\r\n", true},
    ValidityCase{"CommentsAboveMagic", "'one\r\n'two\r\nKESTRELON=VER10\r\n" + kData + "QUESTIONS", true},
    ValidityCase{"QuestionsWithSuffix", "KESTRELON=VER10\r\n" + kData + "QUESTIONS follow\r\n", true},
    ValidityCase{"LineFeedsOnly", "KESTRELON=VER10\nDATA=OBJECT\nT,A\nx,1\n\nQUESTIONS\n", true},
    ValidityCase{"CarriageReturnsOnly", "KESTRELON=VER10\rDATA=OBJECT\rT,A\rx,1\r\rQUESTIONS\r", true},
    ValidityCase{"EmptyFile", "", false},
    ValidityCase{"CommentsOnly", "'a\r\n'b\r\n", false},
    ValidityCase{"LowerCaseMagic", "kestrelon=ver10\r\n" + kData + "QUESTIONS\r\n", false},
    ValidityCase{"EmptyLineAboveMagic", "\r\nKESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n", false},
    ValidityCase{"BlankBeforeMagic", " KESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n", false},
    ValidityCase{"ByteOrderMark", "\xEF\xBB\xBFKESTRELON=VER10\r\n" + kData + "QUESTIONS\r\n", true},
    ValidityCase{"NoQuestionsLine", "KESTRELON=VER10\r\n" + kData, false},
    ValidityCase{"EndsRightAfterDataLine", "KESTRELON=VER10\r\nDATA=OBJECT\r\n", false},
    ValidityCase{"EndsInsideDataSection", "KESTRELON=VER10\r\nDATA=OBJECT\r\nT,A\r\nx,1\r\ny,2", false},
    ValidityCase{"EmptyLineEndsFileAfterData", "KESTRELON=VER10\r\nDATA=OBJECT\r\nT,A\r\nx,1\r\n\r\n", false},
    ValidityCase{"EndsInsideAnswerBlock", "KESTRELON=VER10\r\n" + kData + "ANSWER\r\nCATEGORY 1 x\r\n", false},
    ValidityCase{"AnswerBlockSwallowsQuestions", "KESTRELON=VER10\r\n" + kData + "ANSWER\r\nQUESTIONS\r\n", false},
    ValidityCase{"QuestionsAfterSwallowedOne", "KESTRELON=VER10\r\n" + kData + "ANSWER\r\nQUESTIONS\r\nQUESTIONS\r\n", true},
    ValidityCase{"NoDataBlock", "KESTRELON=VER10\r\nQUESTIONS\r\n", false},
    ValidityCase{"DataBlockWithoutDataLines", "KESTRELON=VER10\r\nDATA=OBJECT\r\nT,A\r\n\r\nQUESTIONS\r\n", false},
    ValidityCase{"OtherDataObjectOnly", "KESTRELON=VER10\r\nDATA=OTHER\r\nT,A\r\nQUESTIONS\r\n", false}),
    CaseName());

TEST_F(QuizTest, MissingFileLeavesTheWindowAlone)
{
    EXPECT_FALSE(quiz->load(files.path("missing.txt")));
    EXPECT_EQ(window.title, u"Kestrelon");
    EXPECT_FALSE(quiz->load(files.dirText()));
}

TEST_F(QuizTest, ElementsQuizHeader)
{
    ASSERT_TRUE(loadFile(FromUtf8(KESTRELON_TEST_DATA "/elements.txt")));
    EXPECT_EQ(window.title, u"Elements Quiz");
    EXPECT_EQ(quiz->delimiter(), u",");
    EXPECT_EQ(quiz->noneOfAbove(), u"Y");
    EXPECT_EQ(quiz->vDefault, u"All");
    EXPECT_EQ(quiz->catCount(), 3);
    EXPECT_EQ(quiz->catLocation(), 1);
    EXPECT_EQ(quiz->allLines().size(), 6u);
    EXPECT_EQ(quiz->allLines().front(), u"Hydrogen,H,1,Nonmetal");
    EXPECT_EQ(quiz->unaskedLines(), quiz->allLines());
    const std::vector<Text> captions{u"Symbol", u"Atomic number", u"Group"};
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(window.categories[i - 1].caption, i <= 3 ? captions[i - 1] : Text()) << i;
        EXPECT_EQ(window.categories[i - 1].visible, i <= 3) << i;
        EXPECT_FALSE(window.categories[i - 1].checked) << i;
    }
    EXPECT_TRUE(window.all.visible);
    EXPECT_TRUE(window.all.checked);
    EXPECT_TRUE(window.separator);

    EXPECT_EQ(quiz->answerTemplate(1), u"The chemical symbol of [OBJ] is [ANS].");
    EXPECT_EQ(quiz->answerTemplate(2), u"The [CAT] of [OBJ] is [ANS].");
    EXPECT_EQ(quiz->answerTemplate(3), u"The [CAT] of [OBJ] is [ANS].");
    EXPECT_EQ(quiz->answerTemplate(0), u"");
    for (int k = 4; k <= 20; ++k)
        EXPECT_EQ(quiz->answerTemplate(k), u"") << k;
}

struct MenuCase {
    const char* name;
    const char* record;
    int catCount;
    std::vector<bool> visible;
    bool all;
    bool separator;
};

class CategoryMenu : public QuizTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(CategoryMenu, ShowsNamedCategoriesOnly)
{
    const auto& c = GetParam();
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", c.record, "x,1,2,3,4,5,6,7,8,9,10", "",
                      "QUESTIONS"}));
    EXPECT_EQ(quiz->catCount(), c.catCount);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(window.categories[i].visible, i < int(c.visible.size()) && c.visible[i]) << i + 1;
    EXPECT_EQ(window.all.visible, c.all);
    EXPECT_EQ(window.separator, c.separator);
}

INSTANTIATE_TEST_SUITE_P(Records, CategoryMenu, testing::Values(
    MenuCase{"None", "Title", 0, {}, false, false},
    MenuCase{"One", "Title,A", 1, {true}, false, true},
    MenuCase{"Three", "Title,A,B,C", 3, {true, true, true}, true, true},
    MenuCase{"GapInTheMiddle", "Title,A,,C", 3, {true, false, true}, true, true},
    MenuCase{"SecondAndFourthFields", "Title,A,,C,", 3, {true, false, true}, true, true},
    MenuCase{"BlankNameIsEmpty", "Title,A,   ,C", 3, {true, false, true}, true, true},
    MenuCase{"Ten", "T,1,2,3,4,5,6,7,8,9,10", 10, std::vector<bool>(10, true), true, true},
    MenuCase{"FieldsPastElevenIgnored", "T,1,2,3,4,5,6,7,8,9,10,11,12", 10, std::vector<bool>(10, true), true, true}),
    CaseName());

TEST_F(QuizTest, NamesLoseLeadingBlanks)
{
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "  My Quiz ,  Alpha", "x,1", "", "QUESTIONS"}));
    EXPECT_EQ(window.title, u"My Quiz ");
    EXPECT_EQ(window.categories[0].caption, u"Alpha");
}

TEST_F(QuizTest, DelimiterQuotedOrBare)
{
    for (const auto* line : {"DELIMITER=\"|\"", "DELIMITER=|", "DELIMITER=\"\"|\""}) {
        ASSERT_TRUE(load({"KESTRELON=VER10", line, "DATA=OBJECT", "T|A|B", "x|1|2", "", "QUESTIONS"}));
        EXPECT_EQ(quiz->delimiter(), u"|") << line;
        EXPECT_EQ(window.categories[1].caption, u"B") << line;
    }
}

TEST_F(QuizTest, DelimiterAfterTheDataBlockComesTooLateForTheTitle)
{
    ASSERT_TRUE(load({"KESTRELON=VER10", "DATA=OBJECT", "T,A,B", "x,1,2", "", "DELIMITER=,", "QUESTIONS"}));
    EXPECT_EQ(window.title, u"");
    EXPECT_EQ(quiz->catCount(), 0);
    EXPECT_EQ(quiz->delimiter(), u",");
}

TEST_F(QuizTest, NoneOfAboveTakesOnlyPositionThirteen)
{
    struct Case { const char* line; const char16_t* flag; };
    for (const auto& [line, flag] : std::vector<Case>{
             {"NONEOFABOVE=Yes", u"Y"}, {"NONEOFABOVE=y", u"y"}, {"NONEOFABOVE= Y", u" "}, {"NONEOFABOVE=", u""}}) {
        ASSERT_TRUE(load({"KESTRELON=VER10", line, "DATA=OBJECT", "T,A", "x,1", "", "QUESTIONS"}));
        EXPECT_EQ(quiz->noneOfAbove(), Text(flag)) << line;
    }
}

TEST_F(QuizTest, DataSectionEndsAtABlankLineAndKeepsLinesExactly)
{
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A", "  x,1", "'y,2", "\tz,3",
                      "QUESTIONS,4", "   ", "QUESTIONS"}));
    EXPECT_EQ(quiz->allLines(), (std::vector<Text>{u"  x,1", u"'y,2", u"\tz,3", u"QUESTIONS,4"}));
}

// Data lines are kept as byte ranges of the file: each ends before its break,
// whichever kind it is, and asks the same questions.
TEST_F(QuizTest, DataLinesEndBeforeEveryKindOfBreak)
{
    const std::vector<std::string> lines = {"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A", "a,1", "b,2",
                                            "c,3", "d,4", "e,5", "", "QUESTIONS", "1-5 Q [OBJ]?", "SCORES"};
    const auto askWith = [&](const std::vector<std::string>& breaks) {
        std::string bytes;
        for (std::size_t i = 0; i < lines.size(); ++i)
            bytes += lines[i] + breaks[i % breaks.size()];
        RandomSource seeded(3);
        Build quiz(window, seeded);
        window.currentFile = files.writeBytes("quiz.txt", bytes);
        EXPECT_TRUE(quiz.load(window.currentFile));
        EXPECT_EQ(quiz.allLines(), (std::vector<Text>{u"a,1", u"b,2", u"c,3", u"d,4", u"e,5"}));
        std::vector<Text> shown;
        for (int i = 0; i < 5; ++i) {
            quiz.DisplayQuestion(false);
            shown.push_back(window.question);
            for (const auto& answer : window.answers)
                shown.push_back(answer.caption);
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
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A", "x,1", "", "DATA=THINGS",
                      "QUESTIONS", "QUESTIONS"}));
    EXPECT_EQ(window.title, u"T");
    EXPECT_EQ(quiz->allLines().size(), 1u);
}

TEST_F(QuizTest, SecondDataBlockReplacesTheFirst)
{
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "First,A,B", "x,1,2", "",
                      "DATA=OBJECT", "Second,C", "y,3", "z,4", "", "QUESTIONS"}));
    EXPECT_EQ(window.title, u"Second");
    EXPECT_EQ(quiz->allLines(), (std::vector<Text>{u"y,3", u"z,4"}));
    EXPECT_EQ(window.categories[0].caption, u"C");
    EXPECT_FALSE(window.categories[1].visible);
    EXPECT_EQ(quiz->catCount(), 1);
}

TEST_F(QuizTest, AnswerBlockCategoryLines)
{
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A,B,C,D,E,F", "x,1,2,3,4,5,6", "",
                      "ANSWER", "CATEGORY 1 one", "CATEGORY 02 two", "CATEGORY  3three", "CATEGORY 0 zero",
                      "CATEGORY 20 twenty", "CATEGORY 21 ignored", "CATEGORY XY ignored", "CATEGORY -1 ignored",
                      "CATEGORY 4", "default [OBJ]", "QUESTIONS"}));
    EXPECT_EQ(quiz->answerTemplate(1), u"one");
    EXPECT_EQ(quiz->answerTemplate(2), u" two");
    EXPECT_EQ(quiz->answerTemplate(3), u"three");
    EXPECT_EQ(quiz->answerTemplate(0), u"zero");
    EXPECT_EQ(quiz->answerTemplate(20), u" twenty");
    // A category line without text leaves its category to the default line.
    EXPECT_EQ(quiz->answerTemplate(4), u"default [OBJ]");
    EXPECT_EQ(quiz->answerTemplate(6), u"default [OBJ]");
    EXPECT_EQ(quiz->answerTemplate(7), u"");
}

TEST_F(QuizTest, AnswerLineMustStandAlone)
{
    ASSERT_TRUE(load({"KESTRELON=VER10", "DATA=OBJECT", "T,A", "x,1", "", "ANSWER ", "QUESTIONS"}));
    EXPECT_EQ(quiz->answerTemplate(1), u"");
}

TEST_F(QuizTest, AnswerBlockBeforeDataDefaultsNothingOnANewObject)
{
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "ANSWER", "CATEGORY 1 first", "default", "DATA=OBJECT",
                      "T,A,B", "x,1,2", "", "QUESTIONS"}));
    EXPECT_EQ(quiz->answerTemplate(1), u"first");
    EXPECT_EQ(quiz->answerTemplate(2), u"");
}

TEST_F(QuizTest, ReloadGivesDroppedCategoryLinesTheDefault)
{
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A,B", "x,1,2", "", "ANSWER",
                      "CATEGORY 1 one", "CATEGORY 2 two", "default", "QUESTIONS"}));
    ASSERT_EQ(quiz->answerTemplate(2), u"two");
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A,B", "x,1,2", "", "ANSWER",
                      "CATEGORY 1 one", "default", "QUESTIONS"}));
    EXPECT_EQ(quiz->answerTemplate(2), u"default");
}

struct DefaultCase {
    const char* name;
    std::vector<std::string> lines;  // header lines before the data block
    int catLocation;
    int checkedItem;  // 0: All
};

class DefaultCategory : public QuizTest, public testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultCategory, SelectsAndChecks)
{
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\n";
    for (const auto& line : GetParam().lines)
        bytes += line + "\r\n";
    bytes += "DATA=OBJECT\r\nT,Symbol,Number,Group,Number\r\nx,1,2,3,4\r\n\r\nQUESTIONS\r\n";
    ASSERT_TRUE(loadFile(files.writeBytes("quiz.txt", bytes)));
    EXPECT_EQ(quiz->catLocation(), GetParam().catLocation);
    EXPECT_EQ(window.all.checked, GetParam().checkedItem == 0);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(window.categories[i - 1].checked, GetParam().checkedItem == i) << i;
}

INSTANTIATE_TEST_SUITE_P(Defaults, DefaultCategory, testing::Values(
    DefaultCase{"NamesCategoryTwo", {"DEFAULT=Number"}, 3, 2},
    DefaultCase{"SmallAll", {"DEFAULT=all"}, 1, 0},
    DefaultCase{"CapitalAll", {"DEFAULT=ALL"}, 1, 0},
    DefaultCase{"FirstDefaultCounts", {"DEFAULT=Group", "DEFAULT=Symbol"}, 4, 3},
    DefaultCase{"BlankBeforeNameSelectsNothing", {"DEFAULT= Symbol"}, 0, 0},
    DefaultCase{"UnknownNameSelectsNothing", {"DEFAULT=Colour"}, 0, 0},
    DefaultCase{"NoDefaultSelectsNothing", {}, 0, 0},
    DefaultCase{"EmptyDefaultLetsALaterOneCount", {"DEFAULT=", "DEFAULT=Group"}, 4, 3}),
    CaseName());

TEST_F(QuizTest, SetCatLocMatchesAllInAnyCaseAndNamesExactly)
{
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,all,B,B", "x,1,2,3", "", "QUESTIONS"}));
    struct Step { const char16_t* name; int catLocation; };
    for (const auto& [name, expected] : std::vector<Step>{
             {u"B", 3}, {u"aLL", 1}, {u"B", 3}, {u"All", 1}, {u" all", 1}, {u"B", 3}, {u" all", 3},
             {u"b", 3}, {u"", 3}, {u"nothing", 3}}) {
        quiz->SetCatLoc(name);
        EXPECT_EQ(quiz->catLocation(), expected) << Show(name);
    }
}

TEST_F(QuizTest, SetCatLocWithBlankBeforeAllLooksUpCaptions)
{
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=|", "DATA=OBJECT", "T|A| all", "x|1|2", "", "QUESTIONS"}));
    // Captions lose their leading blanks, so " all" names no item and no mode.
    quiz->SetCatLoc(u"A");
    quiz->SetCatLoc(u" all");
    EXPECT_EQ(quiz->catLocation(), 2);
}

TEST_F(QuizTest, FailureKeepsWhatWasReadBeforeIt)
{
    EXPECT_FALSE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "Broken,A,B", "x,1,2", "y,3,4"}));
    EXPECT_EQ(window.title, u"Broken");
    EXPECT_TRUE(window.categories[1].visible);
    EXPECT_EQ(quiz->catCount(), 2);
}

TEST_F(QuizTest, LoadingTwiceIsLikeLoadingOnce)
{
    ASSERT_TRUE(loadFile(FromUtf8(KESTRELON_TEST_DATA "/elements.txt")));
    const auto before = window;
    const auto lines = quiz->allLines();
    ASSERT_TRUE(quiz->load(window.currentFile));
    EXPECT_EQ(window.title, before.title);
    EXPECT_EQ(window.all.checked, before.all.checked);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(window.categories[i].caption, before.categories[i].caption);
        EXPECT_EQ(window.categories[i].visible, before.categories[i].visible);
    }
    EXPECT_EQ(quiz->allLines(), lines);
    EXPECT_EQ(quiz->unaskedLines(), lines);
    EXPECT_EQ(quiz->catCount(), 3);
}

TEST_F(QuizTest, TheLongestLinesAreReadWhole)
{
    const std::string longValue(32765, 'v');  // with "x," as long as a line may be
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A", ("x," + longValue).c_str(), "",
                      "QUESTIONS", "1 [ANS][ANS]"}));
    quiz->DisplayQuestion(false);
    EXPECT_EQ(window.answers[0].caption.size(), 32765u);
    // The filled question stops at the longest text the format knows.
    EXPECT_EQ(window.question.size(), 4u + 32767u);
}

TEST_F(QuizTest, MostDataLinesTheFormatAllows)
{
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,A\r\n";
    for (int i = 0; i < 32767; ++i)
        bytes += "s" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    ASSERT_TRUE(loadFile(files.writeBytes("largest.txt", bytes + "\r\nQUESTIONS\r\n1 [OBJ]\r\n")));
    EXPECT_EQ(quiz->allLines().size(), 32767u);
    quiz->DisplayQuestion(false);
    EXPECT_EQ(window.question.substr(0, 4), u" 1. ");

    // One line more is not a quiz this program can count.
    EXPECT_FALSE(loadFile(files.writeBytes("toolarge.txt", bytes + "one,more\r\n\r\nQUESTIONS\r\n")));
}

}  // namespace
}  // namespace kestrelon
