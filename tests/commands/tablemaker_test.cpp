// The maker window's model: the table as read, the choices, the sample questions
// drawn from the quiz as it would be saved, and the checker window's table
// commands.

#include "layout.h"
#include "paths.h"
#include "quizcheck.h"
#include "quizfiles.h"
#include "tablemaker.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kestrelon {
namespace {

Text TableData(const char* name)
{
    return FromUtf8(std::string(KESTRELON_TEST_DATA) + "/table/" + name);
}

// The part must lie within a single line; text that runs over two lines is not found.
bool Holds(const std::vector<Text>& lines, TextView part)
{
    return std::any_of(lines.begin(), lines.end(), [&](const Text& line) { return line.find(part) != Text::npos; });
}

// Binary mode keeps each \r\n as it is on every platform, so line ends can be compared too. A file
// that can't be opened gives an empty string.
std::string Bytes(const Text& path)
{
    std::ifstream in(*ToPath(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(TableMaker, ShowsTheTableAndQuestionsTheEngineDraws)
{
    TableMaker maker;
    // This must be an ASSERT: without a table, `front()` below could be called on an empty list.
    ASSERT_TRUE(maker.openFile(TableData("calc-comma.csv"))) << ToUtf8(maker.error());
    EXPECT_EQ(maker.tableLines().front(), u"1: Country | Capital | Currency | Language");
    EXPECT_TRUE(Holds(maker.tableLines(), u"Note: row 5: a line break inside a cell"));
    EXPECT_EQ(maker.columnNames(), (std::vector<Text>{u"1: Country", u"2: Capital", u"3: Currency", u"4: Language"}));
    // The first column is the subject, so it is missing here, and the names come without their
    // column numbers.
    EXPECT_EQ(maker.categoryNames(), (std::vector<Text>{u"Capital", u"Currency", u"Language"}));
    EXPECT_TRUE(maker.canSave());
    EXPECT_TRUE(Holds(maker.sampleLines(), u"What is the "));
    EXPECT_TRUE(Holds(maker.sampleLines(), u"(right)"));
    EXPECT_TRUE(Holds(maker.sampleLines(), u"The quiz holds 6 rows, in Windows-1252."));
}

TEST(TableMaker, SamplesFollowEveryEdit)
{
    TableMaker maker;
    ASSERT_TRUE(maker.openFile(TableData("calc-comma.csv")));
    // `setCategory` counts columns from 0, so 2 and 3 are Currency and Language, which leaves
    // Capital.
    maker.setCategory(2, false);
    maker.setCategory(3, false);
    EXPECT_EQ(maker.categoryNames(), std::vector<Text>{u"Capital"});
    maker.setQuestion(u"Which city governs [OBJ]?");
    maker.setExplanation(u"[ANS] is the seat of [OBJ].");
    // The placeholders are filled in the samples, so only the fixed words around them can be
    // looked for.
    EXPECT_TRUE(Holds(maker.sampleLines(), u"Which city governs "));
    EXPECT_TRUE(Holds(maker.sampleLines(), u" is the seat of "));
    maker.setCategory(3, true);
    // The edited category keeps its templates; the new one has the defaults.
    EXPECT_EQ(maker.question(), u"Which city governs [OBJ]?");
    // This index counts the chosen categories, not the columns: with Capital and Language chosen,
    // 1 is Language.
    maker.setEditedCategory(1);
    EXPECT_EQ(maker.question(), u"What is the [CAT] of [OBJ]?");
    maker.setCategory(0, true);  // the subject is no category
    EXPECT_EQ(maker.categoryNames(), (std::vector<Text>{u"Capital", u"Language"}));
    // With the last two categories gone there is nothing to ask, and the sample lines give the
    // reason instead of questions.
    maker.setCategory(1, false);
    maker.setCategory(3, false);
    EXPECT_FALSE(maker.canSave());
    EXPECT_TRUE(Holds(maker.sampleLines(), u"No quiz can be made yet: pick at least one column"));
}

TEST(TableMaker, FirstRowAsDataAndThePlanAsSaved)
{
    TableMaker maker;
    ASSERT_TRUE(maker.openPasted(u"Oslo\tNorway\r\nLima\tPeru\r\nRome\tItaly\r\nBern\tSwitzerland\r\n"));
    // Oslo and Norway become a data row, and the columns are named by position, counted from 1.
    maker.setFirstRowNames(false);
    EXPECT_EQ(maker.categoryNames(), std::vector<Text>{u"Column 2"});
    maker.setTitle(u"Capitals");
    maker.setNoneOfTheAbove(true);
    maker.setDefaultCategory(1);
    maker.setPassLength(3);
    QuizFiles files;
    const Text path = files.path("capitals.txt");
    // A true result means failure, so ASSERT_FALSE is the check for success here and for the table
    // commands below.
    ASSERT_FALSE(maker.save(path));
    // Each choice shows in the bytes: the title heads the subject column, the pass length of 3
    // gives "1-3", and the untouched templates are written as their defaults.
    EXPECT_EQ(Bytes(path), "KESTRELON=VER10\r\nDELIMITER=\",\"\r\nNONEOFABOVE=Y\r\nDEFAULT=Column 2\r\nDATA=OBJECT\r\n"
                           "Capitals,Column 2\r\nOslo,Norway\r\nLima,Peru\r\nRome,Italy\r\nBern,Switzerland\r\n\r\n"
                           "ANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\nQUESTIONS\r\n1-3 What is the [CAT] of [OBJ]?\r\n"
                           "SCORES\r\n");
    EXPECT_TRUE(CheckQuiz(path, layout::textRoom()).findings.empty());
}

TEST(TableMaker, TablesThatAreNoneSayWhy)
{
    TableMaker maker;
    // The pasted text has line ends and a tab but no cell with text, so it counts as no table.
    EXPECT_FALSE(maker.openPasted(u"\r\n\t\r\n"));
    EXPECT_FALSE(maker.error().empty());
    EXPECT_FALSE(maker.openFile(TableData("missing.csv")));
    EXPECT_FALSE(maker.error().empty());
    EXPECT_FALSE(maker.hasTable());
}

TEST(TableCommandsFiles, CsvOutAndBackIn)
{
    QuizFiles files;
    const Text quiz = files.write("q.txt", {"' a note", "KESTRELON=VER10", "DELIMITER=;", "DATA=OBJECT", "T;Capital",
                                            "Oslo;Norway", "Lima;Peru", "", "QUESTIONS", "1 [OBJ]?", "SCORES"});
    const std::string before = Bytes(quiz);
    const Text csv = files.path("q.csv");
    ASSERT_FALSE(SaveQuizTableAsCsv(quiz, csv));
    // The CSV starts with a UTF-8 byte order mark and uses commas, though the quiz separates its
    // cells with semicolons.
    EXPECT_EQ(Bytes(csv), "\xEF\xBB\xBFT,Capital\r\nOslo,Norway\r\nLima,Peru\r\n");
    // Starting at 99 shows that the 0 expected below was written by the call.
    std::size_t changed = 99;
    ASSERT_FALSE(ReplaceQuizTable(quiz, csv, &changed));
    EXPECT_EQ(changed, 0u);
    // Putting back an unchanged table must leave the quiz the same to the byte, its note and
    // delimiter included.
    EXPECT_EQ(Bytes(quiz), before);
    files.writeBytes("q.csv", "T,Capital\r\nOslo,Norway\r\nLima,Peru\r\nRome,Italy\r\n");
    ASSERT_FALSE(ReplaceQuizTable(quiz, csv, &changed));
    EXPECT_EQ(changed, 1u);
    // The new row goes in before the blank line that ends the table, with the quiz's own
    // semicolon; everything around the table stays.
    EXPECT_EQ(Bytes(quiz), "' a note\r\nKESTRELON=VER10\r\nDELIMITER=;\r\nDATA=OBJECT\r\nT;Capital\r\nOslo;Norway\r\n"
                           "Lima;Peru\r\nRome;Italy\r\n\r\nQUESTIONS\r\n1 [OBJ]?\r\nSCORES\r\n");
    // "Nor;way" contains the quiz's delimiter and would be read back as two cells, so the table is
    // refused. The message counts the heading as row 1, which makes this row 2.
    files.writeBytes("bad.csv", "T,Capital\r\nOslo,Nor;way\r\n");
    const auto refused = ReplaceQuizTable(quiz, files.path("bad.csv"));
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find(u"row 2"), Text::npos) << ToUtf8(*refused);
}

}  // namespace
}  // namespace kestrelon
